#include "menus/ClickableListItem.h"

#include "engine/GameObject.h"

namespace Pelloran {

void ClickableListItem::Awake() {
    if (!uiButton.Get()) uiButton = GetComponent<Engine::Button>();
}

void ClickableListItem::Start() {
    // Pooled rows start once; the listener stays for every later use of the row.
    if (_listening) return;
    if (auto* b = uiButton.Get()) {
        b->onClick.AddListener(this, [this] { OnButtonClicked(); });
        _listening = true;
    }
}

void ClickableListItem::OnButtonClicked() { Engine::Invoke(OnListItemClicked, Index, Data); }

bool ClickableListItem::Tappable() const {
    const auto* b = uiButton.Get();
    return b && b->interactable;
}

}  // namespace Pelloran
