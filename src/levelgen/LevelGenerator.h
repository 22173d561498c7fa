#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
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
    // `longWordsPercent`: at least that share of the area's board words have five or more letters
    // (the generator then puts longer words first). `startRank`: the frequency limit of the area's
    // first level, rising level by level to `maxRank` (0: the limit of the area before, or half
    // of `maxRank` for the first area).
    struct Area {
        int32_t coinsAwarded = 0;
        std::vector<Task> tasks;
        int32_t maxRank = 0;
        int32_t longWordsPercent = 0;
        int32_t startRank = 0;
    };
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
    // "weekdays" of "daily": seven entries, Monday first, each with the wheel and board size, the
    // frequency limit of its words and the difficulty it aims at; daily level i is played on
    // weekday i % 7. Empty: every daily level takes `daily`.
    struct DailyDay { Step step; int32_t maxRank = 0; double difficulty = 0; };
    std::vector<DailyDay> dailyWeekdays;
    // No board word comes back within this many consecutive days, the cycle's end and start
    // included ("noRepeatDays"; 0: no rule).
    int32_t dailyNoRepeatDays = 0;
    // The difficulty the task levels aim at ("curve": {"points": [[level, difficulty], ...],
    // "tolerancePercent", "stepPercent", "stepPoints"}; none when absent: boards then take up to
    // maxWords words). A level is kept when within tolerancePercent of the curve, or the closest of
    // the first candidates; never one that breaks the step rule.
    Difficulty::Curve curve;
    double tolerancePercent = 12.0;
    Difficulty::StepRule step;
    // The ladder of levels after the island ("ladder" in the file; none when absent): `levels`
    // levels of `shape`, aiming at `curve` (points by ladder level, from 0) under the step rule
    // above, its first level held to it from the last task level too; grids and lists as the task
    // levels mix them (ladder level i is a list when i % listEvery == listOffset). No board word
    // comes back within `noRepeatLevels` consecutive levels, and no wheel shares all but one of
    // its letters with another within `wheelWindow` consecutive levels. Wheels may take letters
    // other levels use (the reviewed words hold fewer wheels than the ladder has levels), those
    // used least first. `coinsAwarded`: what a solved ladder level pays.
    struct Ladder {
        int32_t levels = 0, coinsAwarded = 0;
        Step shape{0, 7, 8, 13};
        Difficulty::Curve curve;
        int32_t noRepeatLevels = 0, wheelWindow = 0;
        int32_t longWordsPercent = 0;  // as an area's, on the grids
        // Boards take the words that count most first (longer, rarer), not the commoner ones.
        bool hardestFirst = false;
        // A level is kept at once when within this of its aim (else the closest of the first
        // candidates); below 0: the configuration's "tolerancePercent".
        double tolerancePercent = -1;
    };
    Ladder ladder;

    // Throws std::runtime_error naming the broken key.
    static GeneratorConfig Parse(const std::string& text);
    static GeneratorConfig Load(const std::filesystem::path& file);
    int32_t TotalLevels() const;
    // The frequency limit of area a (from 1).
    int32_t MaxRankOfArea(int32_t area) const;
    // The frequency limit of level i (from 0) of an area of n levels.
    int32_t MaxRankOfLevel(int32_t area, int32_t i, int32_t n) const;
    // The ramp step of the task level at index g (from 0) in play order.
    const Step& StepOfLevel(int32_t g) const;
};

struct GeneratorResult {
    int32_t levels = 0, gridLevels = 0, listLevels = 0, wordListSize = 0;
    int32_t dailyLevels = 0;  // not counted in `levels`
    int32_t ladderLevels = 0;  // not counted in `levels`
};

class LevelGenerator {
public:
    static constexpr uint64_t DEFAULT_SEED = 20240611;

    // Writes "Stage/area_{a}/task_{t}.json", "Levels/area_{a}/task_{t}/level_{nn}.json", the daily
    // levels "Levels/Daily/daily_{nnn}.json", the ladder "Levels/Ladder/ladder_{nnnn}.json" with
    // "Levels/Ladder/ladder.json" and "Words/words.txt" under `outDir`, replacing earlier
    // generated stage and level files. Daily levels follow the task levels and keep the same word
    // rules (as levels of no area); no two levels of either kind share their letters. The ladder
    // follows them (same word rules; it may reuse letters, see GeneratorConfig::Ladder).
    // `frequency` ranks the board words; it is needed when the configuration sets a rank limit.
    // The same inputs and seed give the same files byte for byte. Throws std::runtime_error.
    // `reviewed`, when given: board words are taken only from these (the words whose cards were read).
    // `ladderOnly`, when given: words only the ladder's boards take.
    static GeneratorResult Generate(const GeneratorConfig& config, uint64_t seed, const std::filesystem::path& scowlDir,
                                    const Blocklist& blocklist, const WordFrequency* frequency,
                                    const std::filesystem::path& outDir, const std::set<std::string>* reviewed = nullptr,
                                    const std::set<std::string>* ladderOnly = nullptr);

    // The checker options that match a configuration (frequency limits included; the caller
    // points `frequency` at the list).
    static CheckOptions CheckOptionsFor(const GeneratorConfig& config);
};

}  // namespace Pelloran
