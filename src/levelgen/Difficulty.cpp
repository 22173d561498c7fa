/*
 * Scores words and levels by length and rarity, and supplies the step limit and target curve that
 * such scores can be held against.
 */
#include "levelgen/Difficulty.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Pelloran::Difficulty {

int32_t RankOf(const std::string& lowerWord, const WordFrequency* frequency) {
    if (!frequency) return 0;
    const int32_t rank = frequency->RankOf(lowerWord);
    return rank <= 0 ? RANK_CAP : std::min(rank, RANK_CAP);
}

double OfWord(const std::string& lowerWord, const WordFrequency* frequency) {
    // Three letters at rank 5000 give 3 x 1.5 = 4.5; at the cap a word counts double.
    return double(lowerWord.size()) * (1.0 + double(RankOf(lowerWord, frequency)) / RANK_CAP);
}

double OfLevel(const LevelData& level, const WordFrequency* frequency) {
    double d = 0;
    for (const auto& w : level.Words()) {
        std::string lower = w.Word;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        d += OfWord(lower, frequency);
    }
    return d;
}

double StepRule::Bound(double from, double to) const { return std::min(from, to) * percent / 100.0 + points; }

// From 10 to 14 the bound is 4.5 and the step passes; the tiny margin absorbs rounding.
bool StepRule::Allows(double from, double to) const { return std::abs(to - from) <= Bound(from, to) + 1e-9; }

double Curve::At(int32_t level) const {
    if (points.empty()) return 0;
    if (level <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i)
        if (level <= points[i].first) {
            const auto& [x0, y0] = points[i - 1];
            const auto& [x1, y1] = points[i];
            // The tests before guarantee x0 < level <= x1, so the divisor is never zero.
            return y0 + (y1 - y0) * double(level - x0) / double(x1 - x0);
        }
    return points.back().second;
}

}  // namespace Pelloran::Difficulty
