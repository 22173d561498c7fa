#include "popups/HelpPopup.h"

#include <algorithm>
#include <string>

#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "puzzle/GameController.h"
#include "screens/PopupManager.h"

namespace Pelloran {

void HelpPopup::Awake() {
    if (auto* b = previousButton.Get()) b->onClick.AddListener(this, [this] { Turn(-1); });
    if (auto* b = nextButton.Get()) b->onClick.AddListener(this, [this] { Turn(+1); });
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, [this] { Hide(false); });
    // The arrow keys turn the pages; Tab alone goes round the buttons.
    Focus()->arrowsMove = false;
}

void HelpPopup::OnShowing(const Quarnell::PopupData&) {
    // The prices the game charges now.
    if (const GameController* gc = GameController::Instance()) {
        multiHintPrice = gc->CoinCostPerMultiHint();
        multiHintLetters = gc->numToShowForMultiHint;
        targetHintPrice = gc->CoinCostPerTargetHint();
    }
    if (auto* t = multiHintPriceText.Get()) t->text = std::to_string(multiHintPrice);
    if (auto* t = targetHintPriceText.Get()) t->text = std::to_string(targetHintPrice);
    ShowPage(0);
}

void HelpPopup::ShowPage(int index) {
    if (pages.empty()) return;
    _page = std::clamp(index, 0, PageCount() - 1);
    for (int i = 0; i < PageCount(); ++i)
        if (auto* g = pages[size_t(i)].picture.Get()) g->SetActive(i == _page);
    if (auto* t = titleText.Get()) t->text = pages[size_t(_page)].title;
    if (auto* t = bodyText.Get())
        t->text = Mivaro::StringManager::FormatArgs(pages[size_t(_page)].body,
                                                    {std::to_string(multiHintPrice), std::to_string(multiHintLetters),
                                                     std::to_string(targetHintPrice)});
    if (auto* t = pageText.Get())
        t->text = Mivaro::StringManager::FormatArgs(Mivaro::StringManager::Find("ui_help_page"),
                                                    {std::to_string(_page + 1), std::to_string(PageCount())});
    // The ends have no page beyond them: their arrow cannot be pressed (and takes no focus).
    if (auto* b = previousButton.Get()) b->interactable = _page > 0;
    if (auto* b = nextButton.Get()) b->interactable = _page < PageCount() - 1;
}

void HelpPopup::Update() {
    if (!isShowing) return;
    // Only while it is the window on top (the popup manager has taken the keys for it already).
    auto* popups = Quarnell::PopupManager::Instance();
    if (!popups || popups->TopPopup() != this) return;
    for (const Engine::InputEvent& e : Engine::Input::Events()) {
        if (e.type != Engine::InputEvent::Type::KeyDown || e.ctrl || e.alt) continue;
        if (e.key == Engine::Key::Left || e.key == Engine::Key::Up) Turn(-1);
        if (e.key == Engine::Key::Right || e.key == Engine::Key::Down) Turn(+1);
    }
}

}  // namespace Pelloran
