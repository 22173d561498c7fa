/*
 * Fills a word from its JSON object. List words get only the text and the coin flag, while grid
 * words also get their span, with both ends included, and their coin positions.
 */
#include "puzzle/WordData.h"

#include "puzzle/LevelData.h"
#include "puzzle/LevelJson.h"

namespace Pelloran {

WordData::WordData(const nlohmann::json& wordObject, LevelType levelType) {
    using namespace LevelJson;
    Word = ReadString(wordObject, "word");
    AwardCoins = ReadBool(wordObject, "awardCoins");
    if (levelType != LevelType::Grid) return;

    IsVerticalOnBoard = ReadBool(wordObject, "vertical");
    BoardRowStartIndex = ReadInt(wordObject, "rowIndex");
    BoardColStartIndex = ReadInt(wordObject, "colIndex");
    // 64-bit arithmetic: a start index near the limit must not overflow.
    const int64_t last = int64_t(Word.size()) - 1;
    auto clamp = [](int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); };
    // Only the end along the word's direction moves: "cat" across from column 2 has last = 2 and
    // ends at column 4.
    BoardRowEndIndex = IsVerticalOnBoard ? clamp(BoardRowStartIndex + last) : BoardRowStartIndex;
    BoardColEndIndex = IsVerticalOnBoard ? BoardColStartIndex : clamp(BoardColStartIndex + last);

    // Creates the list even when there are no coins, so an absent list marks a word not built for
    // a grid.
    CoinIndices.emplace();
    for (const auto& v : ReadArray(wordObject, "coinIndices")) CoinIndices->push_back(ToInt(v));
}

}  // namespace Pelloran
