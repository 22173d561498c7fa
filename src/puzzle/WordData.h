#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Pelloran {

enum class LevelType : int32_t;

// One board word of a level.
class WordData {
public:
    WordData() = default;
    // Builds the word from one element of a level file's "words" array.
    WordData(const nlohmann::json& wordObject, LevelType levelType);

    std::string Word;
    bool AwardCoins = false;
    bool IsVerticalOnBoard = false;
    int32_t BoardRowStartIndex = 0;
    int32_t BoardColStartIndex = 0;
    int32_t BoardRowEndIndex = 0;
    int32_t BoardColEndIndex = 0;
    // Grid levels only; absent for list levels.
    std::optional<std::vector<int32_t>> CoinIndices;

    // Whether the word's span covers (row, col).
    bool Covers(int32_t row, int32_t col) const {
        return BoardRowStartIndex <= row && row <= BoardRowEndIndex && BoardColStartIndex <= col &&
               col <= BoardColEndIndex;
    }
    // Board cell of letter i (grid levels).
    int32_t RowOf(int32_t i) const { return BoardRowStartIndex + (IsVerticalOnBoard ? i : 0); }
    int32_t ColOf(int32_t i) const { return BoardColStartIndex + (IsVerticalOnBoard ? 0 : i); }
};

}  // namespace Pelloran
