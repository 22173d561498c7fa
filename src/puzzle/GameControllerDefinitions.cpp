// The definition cards of GameController: which found word a tapped cell belongs to, and its card.
#include <algorithm>

#include "core/PopupId.h"
#include "puzzle/GameController.h"

namespace Pelloran {

std::string GameController::FoundWordAt(int row, int col) const {
    if (!_currentActiveLevel) return {};
    const LevelData& data = *_currentActiveLevel->levelData;
    const auto& found = _currentActiveLevel->levelSaveData->foundWords;
    auto isFound = [&](const std::string& w) { return std::find(found.begin(), found.end(), w) != found.end(); };
    if (data.LevelType() == LevelType::List) {
        const auto& words = data.Words();
        if (row < 0 || row >= int(words.size())) return {};
        const WordData& word = words[size_t(row)];
        return col >= 0 && col < int(word.Word.size()) && isFound(word.Word) ? word.Word : std::string();
    }
    if (data.LevelType() == LevelType::Grid) {
        for (bool vertical : {false, true})
            if (auto word = data.GetLevelWordData(vertical, row, col); word && isFound(word->Word)) return word->Word;
    }
    return {};
}

void GameController::ShowDefinition(const std::string& word) {
    if (word.empty()) return;
    WordCard card = definitionsFile.empty() ? WordCard{} : _definitions.Card(word);
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::DefinitionCard),
                   std::vector<std::any>{std::any(word), std::any(std::move(card.senses)), std::any(std::move(card.japanese))},
                   Engine::Action<bool, const std::vector<std::any>&>{});
}

}  // namespace Pelloran
