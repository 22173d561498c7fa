// The definition cards of GameController: a found word's card, by DefinitionCards.
#include "core/PopupId.h"
#include "puzzle/GameController.h"

namespace Pelloran {

void GameController::ShowDefinition(const std::string& word) {
    if (word.empty()) return;
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::DefinitionCard),
                   _cards.CardFor(word, !definitionsFile.empty()), Engine::Action<bool, const std::vector<std::any>&>{});
}

}  // namespace Pelloran
