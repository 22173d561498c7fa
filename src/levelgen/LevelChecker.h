#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levelgen/Blocklist.h"
#include "levelgen/Difficulty.h"
#include "levelgen/WordFrequency.h"
#include "puzzle/LevelData.h"

namespace Pelloran {

// The content rules of the shipped levels, on top of LevelValidator's rules that every level
// file keeps: common, family-friendly words; a real crossword on a board that fits the screen;
// no two levels with the same letters; a catalogue of stage assets the game can walk.
// The ladder's files: "Levels/Ladder/ladder_0000" ... (ids "ladder_0000" ...) and
// "Levels/Ladder/ladder" ({"count": N, "coinsAwarded": C}), resource paths.
namespace LadderFiles {
constexpr const char* INFO_PATH = "Levels/Ladder/ladder";
constexpr int32_t MIN_LEVELS = 1000;  // the fewest levels a shipped ladder has
std::string LevelId(int32_t index);
std::string LevelPath(int32_t index);
// Two boards of the same letters that are one puzzle again: three quarters or more of the words
// of the smaller one in common (the ladder's wheels come back, its puzzles do not).
bool SamePuzzle(const std::set<std::string>& a, const std::set<std::string>& b);
}  // namespace LadderFiles

// The wheel and board size a level of the ramp has.
struct LevelShape { int32_t letters = 0, minWords = 0, maxWords = 0; };

struct CheckOptions {
    int32_t minLevelsPerTask = 6;
    int32_t maxLevelsPerTask = 12;
    // Tasks of area 1, 2, ...; empty accepts any number of areas and tasks.
    std::vector<int32_t> tasksPerArea;
    int32_t minLetters = 3;
    int32_t maxLetters = 7;
    int32_t minWordLength = 3;  // board words and the words of the word list
    int32_t maxGridRows = 9;
    int32_t maxGridCols = 8;
    int32_t maxListWords = 15;
    // Daily levels "Levels/Daily/daily_000" ... expected (0: none, and none may be there): grid
    // levels of dailyLetters letters with the id of their file and minCoinCells..maxCoinCells
    // coin cells. They keep the content rules above, and no level shares their ids or letters.
    int32_t dailyLevels = 0;
    int32_t dailyLetters = 7;
    // Per weekday, Monday first (daily level i is played on weekday i % 7): the wheel and board
    // size and the frequency limit of its words (0: maxRank). Given, they replace dailyLetters,
    // and the levels' mean difficulty must rise from Monday to Sunday.
    std::vector<LevelShape> dailyShapes;
    std::vector<int32_t> dailyMaxRanks;
    // No board word on two daily levels fewer than this many days apart, round the cycle (0: none).
    int32_t dailyNoRepeatDays = 0;
    // The ladder (LadderFiles; 0 levels: none, and none may be there): ladder.json's count is
    // ladderLevels and at least ladderMinLevels, it pays ladderCoins; each level keeps the content
    // rules above, has the id of its file and ladderShape, takes a step from the level before it
    // (level 0: from the last task level) within `step`, repeats no board word of the
    // ladderNoRepeatLevels - 1 levels before it, and its wheel shares at most all but two of its
    // letters with the wheels of the ladderWheelWindow - 1 levels before it (0: no such rules).
    // Its wheels may take other levels' letters. ladderCurve is its aim (reported).
    int32_t ladderLevels = 0;
    int32_t ladderMinLevels = LadderFiles::MIN_LEVELS;
    int32_t ladderCoins = 0;
    LevelShape ladderShape{7, 1, 99};
    Difficulty::Curve ladderCurve;
    int32_t ladderNoRepeatLevels = 0, ladderWheelWindow = 0;
    int32_t minCoinCells = 1;
    int32_t maxCoinCells = 2;
    // When given, every board word must be one of these.
    const std::set<std::string>* boardWords = nullptr;
    // When given, a board word of area a must be among the maxRankPerArea[a - 1] most frequent
    // words of this list (areas past the list, and levels of no area: maxRank); 0 sets no limit.
    const WordFrequency* frequency = nullptr;
    int32_t maxRank = 0;
    std::vector<int32_t> maxRankPerArea;
    Blocklist blocklist;
    // The task levels in play order: each one's letters and number of board words (empty: any;
    // levels past the list keep the last entry).
    std::vector<LevelShape> shapes;
    // The difficulty the task levels aim at (reported) and the step from one level to the next
    // that none may exceed (checked when the curve is given).
    Difficulty::Curve curve;
    Difficulty::StepRule step;
    // Per area: the least share, in percent, of its board words with five or more letters.
    std::vector<int32_t> longWordsPercentPerArea;

    int32_t MaxRankFor(int32_t area) const;
};

// Figures of a run of levels: wheels, boards, word ranks and difficulty, level by level.
struct LevelFigures {
    int32_t levels = 0, minLetters = 0, maxLetters = 0, minWords = 0, maxWords = 0, words = 0;
    int32_t shortWords = 0;                // board words of three or four letters
    std::vector<int32_t> ranks;            // of every board word (Difficulty::RankOf)
    std::vector<int32_t> hardestRank;      // per level: its rarest word's rank
    std::vector<double> difficulty;        // per level
    std::vector<double> meanRank;          // per level

    void Add(const LevelData& level, const WordFrequency* frequency);
    double MeanWords() const { return levels ? double(words) / levels : 0.0; }
    int32_t MedianRank() const;
    double MeanHardestRank() const;
    // Pearson correlation of the level's place in the run with its difficulty / mean word rank.
    double DifficultyTrend() const;
    double RankTrend() const;
};

struct CheckReport {
    std::vector<std::string> problems;  // "file: rule"
    int32_t areas = 0, tasks = 0, levels = 0, gridLevels = 0, listLevels = 0;
    int32_t levelsWithFullWord = 0;  // a word that uses every letter
    int32_t wordListSize = 0;
    int32_t dailyLevels = 0;  // not counted in `levels`
    std::vector<LevelFigures> areaFigures;  // area 1, 2, ...
    LevelFigures dailyFigures;
    std::vector<LevelFigures> weekdayFigures;  // the daily levels by weekday, Monday first
    LevelFigures allFigures;  // the task levels in play order
    int32_t ladderLevels = 0;  // not counted in `levels`
    LevelFigures ladderFigures;  // the ladder in play order
    std::vector<LevelFigures> ladderSegments;  // its levels by LADDER_SEGMENT
    static constexpr int32_t LADDER_SEGMENT = 100;
    double ladderLargestStep = 0, ladderLargestDeviationPercent = 0;
    size_t ladderWheels = 0;  // distinct letter sets among its wheels
    // The largest level-to-level step in units of the step rule's bound (over 1: refused), and
    // the largest distance from the curve in percent of it.
    double largestStep = 0, largestDeviationPercent = 0;
    bool Ok() const { return problems.empty(); }
};

class LevelChecker {
public:
    // Content rules of one level that already keeps LevelValidator's rules; `area` (from 1, 0 for
    // none) picks the frequency limit.
    static std::vector<std::string> CheckLevel(const LevelData& level, const CheckOptions& options, int32_t area = 0);
    // Every stage asset, level file and daily level (of no area) under an asset root, and the word
    // list "Words/words.txt".
    static CheckReport CheckAssets(const std::filesystem::path& assetRoot, const CheckOptions& options);
};

}  // namespace Pelloran
