/*
 * Converts a finished level's result to and from the untyped array a popup receives. Writer and
 * reader share one fixed order, so index i in ToPopupData must hold the field that the read call
 * for i fills. FromPopupData checks the length, then the type of each entry, then that the level
 * has its category info.
 */
#include "puzzle/LevelCompleteInput.h"

namespace Pelloran {

std::vector<std::any> LevelCompleteInput::ToPopupData() const {
    return {std::any(level),
            std::any(unused),
            std::any(currentGamePoints),
            std::any(awardedGamePoints),
            std::any(categoryCoinsAwarded),
            std::any(categoryCoinsAmountFrom),
            std::any(categoryCoinsAmountTo),
            std::any(extraWordsCoinsAwarded),
            std::any(extraWordsCoinsAmountFrom),
            std::any(extraWordsCoinsAmountTo),
            std::any(isLastLevel)};
}

std::optional<LevelCompleteInput> LevelCompleteInput::FromPopupData(const std::vector<std::any>& data,
                                                                    std::string& error) {
    // Only a shorter array is refused here; entries past the first SIZE are ignored.
    if (data.size() < SIZE) {
        error = "level_complete needs " + std::to_string(SIZE) + " values, got " + std::to_string(data.size());
        return std::nullopt;
    }
    LevelCompleteInput in;
    bool ok = true;
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the exact type: a value stored as int64_t or as unsigned is refused for an int32_t field.
    // After the first failure the later calls return at once, so `error` keeps the lowest wrong
    // index.
    auto read = [&](size_t i, auto& field, const char* type) {
        using T = std::remove_reference_t<decltype(field)>;
        if (!ok) return;
        if (const T* v = std::any_cast<T>(&data[i])) {
            field = *v;
            return;
        }
        error = "level_complete value " + std::to_string(i) + " is not " + type;
        ok = false;
    };
    read(0, in.level, "an ActiveLevel");
    read(1, in.unused, "a bool");
    read(2, in.currentGamePoints, "an int");
    read(3, in.awardedGamePoints, "an int");
    read(4, in.categoryCoinsAwarded, "an int");
    read(5, in.categoryCoinsAmountFrom, "an int");
    read(6, in.categoryCoinsAmountTo, "an int");
    read(7, in.extraWordsCoinsAwarded, "an int");
    read(8, in.extraWordsCoinsAmountFrom, "an int");
    read(9, in.extraWordsCoinsAmountTo, "an int");
    read(10, in.isLastLevel, "a bool");
    if (ok && !in.level.categoryInfo) {
        error = "level_complete value 0 holds no task";
        ok = false;
    }
    if (!ok) return std::nullopt;
    return in;
}

}  // namespace Pelloran
