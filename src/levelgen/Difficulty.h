#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "levelgen/WordFrequency.h"
#include "puzzle/LevelData.h"

namespace Pelloran {

// How hard a level is to finish: the letters of its board words, each word weighted by how rare it
// is. A word of n letters counts n x (1 + r / RANK_CAP), r its spoken-English frequency rank capped
// at RANK_CAP (a word the list lacks counts as RANK_CAP; without a list every word counts n).
// Two common three-letter words make about 6.5; twelve words of a seven-letter wheel about 70.
namespace Difficulty {
constexpr int32_t RANK_CAP = 10000;

// The rank a word counts with: 1..RANK_CAP (RANK_CAP when the list lacks it, 0 without a list).
int32_t RankOf(const std::string& lowerWord, const WordFrequency* frequency);
double OfWord(const std::string& lowerWord, const WordFrequency* frequency);
double OfLevel(const LevelData& level, const WordFrequency* frequency);

// How far one level may be from the level played before it: at most `percent` % of the easier
// of the two plus `points`.
struct StepRule {
    double percent = 25.0, points = 2.0;
    double Bound(double from, double to) const;
    bool Allows(double from, double to) const;
};

// The difficulty the levels aim at: straight lines through (level index, difficulty) points,
// flat before the first and after the last. Empty: no aim.
struct Curve {
    std::vector<std::pair<int32_t, double>> points;
    bool Empty() const { return points.empty(); }
    double At(int32_t level) const;
};
}  // namespace Difficulty

}  // namespace Pelloran
