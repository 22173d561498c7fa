#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levelgen/Blocklist.h"
#include "levelgen/WordFrequency.h"
#include "puzzle/LevelData.h"

namespace Pelloran {

// The content rules of the shipped levels, on top of LevelValidator's rules that every level
// file keeps: common, family-friendly words; a real crossword on a board that fits the screen;
// no two levels with the same letters; a catalogue of stage assets the game can walk.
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

    int32_t MaxRankFor(int32_t area) const;
};

struct CheckReport {
    std::vector<std::string> problems;  // "file: rule"
    int32_t areas = 0, tasks = 0, levels = 0, gridLevels = 0, listLevels = 0;
    int32_t levelsWithFullWord = 0;  // a word that uses every letter
    int32_t wordListSize = 0;
    int32_t dailyLevels = 0;  // not counted in `levels`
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
