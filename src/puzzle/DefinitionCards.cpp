/*
 * Resolves a board cell to its found word by layout type, then packs a word's card into an untyped
 * argument list.
 */
#include "puzzle/DefinitionCards.h"

#include <algorithm>

namespace Pelloran {

std::string DefinitionCards::FoundWordAt(const ActiveLevel& level, int row, int col) {
    const LevelData& data = *level.levelData;
    const auto& found = level.levelSaveData->foundWords;
    auto isFound = [&](const std::string& w) { return std::find(found.begin(), found.end(), w) != found.end(); };
    if (data.LevelType() == LevelType::List) {
        const auto& words = data.Words();
        if (row < 0 || row >= int(words.size())) return {};
        const WordData& word = words[size_t(row)];
        // With "CAT" found, columns 0 to 2 give the word and column 3 gives an empty string.
        return col >= 0 && col < int(word.Word.size()) && isFound(word.Word) ? word.Word : std::string();
    }
    if (data.LevelType() == LevelType::Grid) {
        // An unfound across word falls through, so a crossing cell can still yield its found down
        // word.
        for (bool vertical : {false, true})
            if (auto word = data.GetLevelWordData(vertical, row, col); word && isFound(word->Word)) return word->Word;
    }
    return {};
}

std::vector<std::any> DefinitionCards::CardFor(const std::string& word, bool lookUp) {
    // Card can block up to LOOKUP_WAIT (500 ms) during loading; a false lookUp skips that.
    WordCard card = lookUp ? _library.Card(word) : WordCard{};
    return {std::any(word), std::any(std::move(card.senses)), std::any(std::move(card.japanese))};
}

}  // namespace Pelloran
