// The list of the level's extra words, behind the extra-words button.
#include "core/PopupId.h"
#include "puzzle/GameController.h"

namespace Pelloran {

std::vector<std::string> GameController::ExtraWordsFound() const {
    std::vector<std::string> out;
    if (!_currentActiveLevel) return out;
    const LevelData& level = *_currentActiveLevel->levelData;
    // Found words that are not board words are the extra words (a board word is never counted as extra).
    for (const auto& w : _currentActiveLevel->levelSaveData->foundWords)
        if (!level.GetLevelWordData(w)) out.push_back(w);
    return out;
}

void GameController::ShowExtraWords() {
    if (!_currentActiveLevel) return;
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::ExtraWords), std::vector<std::any>{std::any(ExtraWordsFound())},
                   Engine::Action<bool, const std::vector<std::any>&>{});
}

}  // namespace Pelloran
