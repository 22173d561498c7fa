#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen/Blocklist.h"
#include "levelgen/LevelChecker.h"
#include "levelgen/WordFrequency.h"

namespace Pelloran {

// Input of levelgen (assets-src/levelgen.json): the catalogue layout and the difficulty ramp.
struct GeneratorConfig {
    struct Task { std::string color; int32_t levels = 0; };  // "#RRGGBB"
    // `maxRank`: board words of the area are among that many most frequent words (0: boardMaxRank).
    struct Area { int32_t coinsAwarded = 0; std::vector<Task> tasks; int32_t maxRank = 0; };
    // One step of the ramp: `levels` levels (the last step takes the rest) with wheels of
    // `letters` letters and minWords..maxWords board words.
    struct Step { int32_t levels = 0, letters = 3, minWords = 2, maxWords = 3; };

    int32_t boardMaxSize = 35;     // board words come from SCOWL sizes up to this
    int32_t boardMaxRank = 0;      // ... and from the most frequent words up to this rank (0: no limit)
    int32_t commonMaxSize = 20;    // the word that uses every letter comes from sizes up to this
    int32_t wordListMaxSize = 70;  // the word list of valid words
    // British spellings (SCOWL's british-words lists) up to this size are valid words too, never
    // board words: the boards keep one spelling (0: none).
    int32_t britishMaxSize = 0;
    // Plain words the SCOWL lists miss or file as abbreviations ("cafe", "maths"), valid words
    // but never board words.
    std::vector<std::string> extraWords;
    int32_t maxRows = 9, maxCols = 8;
    int32_t listEvery = 5, listOffset = 3;  // level g of the game is a list level when g % listEvery == listOffset
    int32_t coinPercent = 30;               // chance of coins on a level
    std::vector<Step> ramp;
    std::vector<Area> areas;
    // The daily puzzles ("daily" in the file; none when absent): `levels` grid levels with wheels
    // of `letters` letters, minWords..maxWords words and one or two coin cells each.
    Step daily{0, 7, 8, 11};

    // Throws std::runtime_error naming the broken key.
    static GeneratorConfig Parse(const std::string& text);
    static GeneratorConfig Load(const std::filesystem::path& file);
    int32_t TotalLevels() const;
    // The frequency limit of area a (from 1).
    int32_t MaxRankOfArea(int32_t area) const;
};

struct GeneratorResult {
    int32_t levels = 0, gridLevels = 0, listLevels = 0, wordListSize = 0;
    int32_t dailyLevels = 0;  // not counted in `levels`
};

class LevelGenerator {
public:
    static constexpr uint64_t DEFAULT_SEED = 20240611;

    // Writes "Stage/area_{a}/task_{t}.json", "Levels/area_{a}/task_{t}/level_{nn}.json", the daily
    // levels "Levels/Daily/daily_{nnn}.json" and "Words/words.txt" under `outDir`, replacing earlier
    // generated stage and level files. Daily levels follow the task levels and keep the same word
    // rules (as levels of no area); no two levels of either kind share their letters.
    // `frequency` ranks the board words; it is needed when the configuration sets a rank limit.
    // The same inputs and seed give the same files byte for byte. Throws std::runtime_error.
    static GeneratorResult Generate(const GeneratorConfig& config, uint64_t seed, const std::filesystem::path& scowlDir,
                                    const Blocklist& blocklist, const WordFrequency* frequency,
                                    const std::filesystem::path& outDir);

    // The checker options that match a configuration (frequency limits included; the caller
    // points `frequency` at the list).
    static CheckOptions CheckOptionsFor(const GeneratorConfig& config);
};

}  // namespace Pelloran
