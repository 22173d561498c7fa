#pragma once
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/ActiveLevel.h"

namespace Pelloran {

// What the game controller hands the popup "level_complete" when a level is finished. It travels
// as the popup's array of 11 values, in the order of the fields below.
struct LevelCompleteInput {
    ActiveLevel level;                    // 0: the level just completed
    bool unused = false;                  // 1: always false
    int32_t currentGamePoints = 0;        // 2: points before this level
    int32_t awardedGamePoints = 0;        // 3: points of this level
    int32_t categoryCoinsAwarded = 0;     // 4: the task's award when the task is completed, else 0
    int32_t categoryCoinsAmountFrom = 0;  // 5: balance before that award (0 without one)
    int32_t categoryCoinsAmountTo = 0;    // 6: balance after it (0 without one)
    int32_t extraWordsCoinsAwarded = 0;   // 7: extra words found in the level
    int32_t extraWordsCoinsAmountFrom = 0;  // 8: balance before the extra-word award (0 without one)
    int32_t extraWordsCoinsAmountTo = 0;    // 9: balance after it (0 without one)
    bool isLastLevel = false;             // 10: the last level of the game

    static constexpr size_t SIZE = 11;

    std::vector<std::any> ToPopupData() const;
    // The values back from the array; none, with `error` naming the first wrong entry, when the
    // array is shorter or an entry has another type.
    static std::optional<LevelCompleteInput> FromPopupData(const std::vector<std::any>& data, std::string& error);
};

}  // namespace Pelloran
