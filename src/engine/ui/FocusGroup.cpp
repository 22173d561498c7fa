#include "engine/ui/FocusGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Engine {

namespace {
constexpr const char* RING_NAME = "FocusRing";
}

std::vector<Button*> FocusGroup::Buttons() const {
    std::vector<Button*> all, usable;
    gameObject()->GetComponentsInChildren<Button>(all);
    for (Button* b : all)
        if (b->IsInteractable()) usable.push_back(b);
    return usable;
}

Button* FocusGroup::Focused() const {
    Button* b = _focused.Get();
    return b && b->IsInteractable() && b->transform()->IsChildOf(transform()) ? b : nullptr;
}

bool FocusGroup::RingShown() const { return _ringShown && _ring && _ring->activeSelf(); }

void FocusGroup::Open() {
    // The default keeps the focus even while it cannot be pressed yet (a button that appears
    // after the window's own animation): Enter then waits for it.
    _focused = defaultButton;
    if (!_focused) {
        const std::vector<Button*> buttons = Buttons();
        _focused = buttons.empty() ? nullptr : buttons.front();
    }
    ShowRing(false);
}

bool FocusGroup::HandleKey(Key key) {
    switch (key) {
        case Key::Escape: return false;
        case Key::Return:
            // A focus on a button that went away goes back to the default first.
            if (!_focused) Open();
            if (Button* b = Focused()) b->Press();
            return true;
        case Key::Tab:
        case Key::Right:
        case Key::Down: Move(+1); return true;
        case Key::Left:
        case Key::Up: Move(-1); return true;
        default: return true;  // Space and letters: nothing, and nothing below the window either
    }
}

void FocusGroup::Move(int step) {
    const std::vector<Button*> buttons = Buttons();
    if (buttons.empty()) return;
    const auto at = std::find(buttons.begin(), buttons.end(), Focused());
    // The first key only shows where the focus is.
    if (at == buttons.end() || !_ringShown) {
        if (at == buttons.end()) _focused = buttons.front();
    } else {
        const int n = int(buttons.size());
        _focused = buttons[size_t(((at - buttons.begin()) + step + n) % n)];
    }
    ShowRing(true);
}

void FocusGroup::ShowRing(bool shown) {
    _ringShown = shown;
    Button* on = Focused();
    if (shown && on) {
        PlaceRing(on);
    } else if (GameObject* ring = _ring.Get()) {
        ring->SetActive(false);
    }
}

void FocusGroup::PlaceRing(Button* on) {
    GameObject* ring = _ring.Get();
    if (!ring) {
        ring = GameObject::CreateUI(RING_NAME, on->transform(), false);
        auto* image = ring->AddComponent<Image>();
        image->raycastTarget = false;
        _ring = ring;
    }
    if (ring->transform()->parent() != on->transform()) ring->transform()->SetParent(on->transform(), false);
    ring->transform()->SetAsLastSibling();
    RectTransform* rt = ring->rectTransform();
    rt->Stretch();
    rt->sizeDelta = {2 * ringGap, 2 * ringGap};
    auto* image = ring->GetComponent<Image>();
    image->SetRounded(ringRadius + ringGap);
    image->color = ringColor;
    image->outline.enabled = true;
    image->outline.only = true;
    image->outline.color = ringColor;
    image->outline.width = ringWidth;
    ring->SetActive(true);
}

void FocusGroup::LateUpdate() {
    if (!_ringShown) return;
    // The pointer took over: the ring goes until the keyboard is used again.
    for (const InputEvent& e : Input::Events())
        if (e.type == InputEvent::Type::PointerDown) {
            ShowRing(false);
            return;
        }
    // The focused button went away (hidden, switched off): the ring goes with it.
    if (!Focused()) ShowRing(false);
}

void FocusGroup::OnDisable() { ShowRing(false); }

}  // namespace Engine
