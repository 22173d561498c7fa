#include "engine/ui/FocusGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

namespace {
constexpr const char* RING_NAME = "FocusRing";

bool Takes(const Selectable* s) { return s->focusable && s->IsInteractable(); }

// A focused row of a scrolled list is scrolled into the list's view.
void ScrollIntoView(Selectable* on) {
    for (Transform* t = on->transform()->parent(); t; t = t->parent()) {
        auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
        if (!scroll) continue;
        scroll->ScrollIntoView(on->gameObject()->rectTransform());
        return;
    }
}
// Reading order: rows from the top down, each from left to right. A button belongs to the row of
// the button above it when it overlaps that row's height (buttons of one row need not line up
// exactly). Canvas y grows upwards.
void SortInReadingOrder(std::vector<Selectable*>& buttons) {
    struct Place {
        Selectable* button;
        Rect rect;
    };
    std::vector<Place> places;
    places.reserve(buttons.size());
    for (Selectable* s : buttons) places.push_back({s, s->gameObject()->rectTransform()->WorldRect()});
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.rect.yMax() > b.rect.yMax(); });
    buttons.clear();
    for (size_t row = 0; row < places.size();) {
        const float bottom = places[row].rect.yMin();
        size_t end = row + 1;
        while (end < places.size() && places[end].rect.center().y > bottom) ++end;
        std::stable_sort(places.begin() + long(row), places.begin() + long(end),
                         [](const Place& a, const Place& b) { return a.rect.xMin() < b.rect.xMin(); });
        for (size_t i = row; i < end; ++i) buttons.push_back(places[i].button);
        row = end;
    }
}
}  // namespace

void FocusGroup::Collect(Transform* root, std::vector<Selectable*>& out) const {
    std::vector<Selectable*> all;
    root->gameObject()->GetComponentsInChildren<Selectable>(all);
    for (Selectable* s : all)
        if (Takes(s) && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

std::vector<Selectable*> FocusGroup::Buttons() const {
    std::vector<Selectable*> usable;
    Collect(transform(), usable);
    for (const Ref<Transform>& extra : extraRoots)
        if (Transform* t = extra.Get()) Collect(t, usable);
    if (readingOrder) SortInReadingOrder(usable);
    return usable;
}

Selectable* FocusGroup::Focused() const {
    Selectable* s = _focused.Get();
    if (!s || !Takes(s)) return nullptr;
    if (s->transform()->IsChildOf(transform())) return s;
    for (const Ref<Transform>& extra : extraRoots)
        if (Transform* t = extra.Get(); t && s->transform()->IsChildOf(t)) return s;
    return nullptr;
}

bool FocusGroup::RingShown() const { return _ringShown && _ring && _ring->activeSelf(); }

void FocusGroup::Open() {
    // The default keeps the focus even while it cannot be pressed yet (a button that appears
    // after the window's own animation): Enter then waits for it.
    _focused = defaultButton;
    if (!_focused) {
        const std::vector<Selectable*> buttons = Buttons();
        _focused = buttons.empty() ? nullptr : buttons.front();
    }
    ShowRing(false);
}

bool FocusGroup::HandleKey(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    return HandleKey(e);
}

bool FocusGroup::HandleKey(const InputEvent& e) {
    // Keys with Control or Alt are the game's own (quit, mute, full screen).
    if (e.ctrl || e.alt) return false;
    switch (e.key) {
        case Key::Escape: return false;
        case Key::Return:
        case Key::Space:
            if (sharedKeys && !RingShown()) return false;
            // Space presses only what the ring shows; Enter also the default.
            if (e.key == Key::Space && !RingShown()) return true;
            // A focus on a button that went away goes back to the default first.
            if (!Focused()) Open();
            if (Selectable* s = Focused()) s->Press();
            return true;
        case Key::Tab: Move(e.shift ? -1 : +1); return true;
        case Key::Right:
        case Key::Down:
            if (arrowsMove) Move(+1);
            return !sharedKeys || arrowsMove;
        case Key::Left:
        case Key::Up:
            if (arrowsMove) Move(-1);
            return !sharedKeys || arrowsMove;
        default: return !sharedKeys;  // letters: nothing, and nothing below the window either
    }
}

void FocusGroup::Move(int step) {
    const std::vector<Selectable*> buttons = Buttons();
    if (buttons.empty()) return;
    const auto at = std::find(buttons.begin(), buttons.end(), Focused());
    // The first key only shows where the focus is.
    if (at == buttons.end() || !_ringShown) {
        if (at == buttons.end()) _focused = step > 0 ? buttons.front() : buttons.back();
    } else {
        const int n = int(buttons.size());
        _focused = buttons[size_t(((at - buttons.begin()) + step + n) % n)];
    }
    if (Selectable* s = Focused()) ScrollIntoView(s);
    ShowRing(true);
}

void FocusGroup::ShowRing(bool shown) {
    _ringShown = shown;
    Selectable* on = Focused();
    if (shown && on) {
        PlaceRing(on);
    } else if (GameObject* ring = _ring.Get()) {
        ring->SetActive(false);
    }
}

void FocusGroup::PlaceRing(Selectable* on) {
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
    // The ring follows the button's corners: a round button gets a round ring.
    auto* image = ring->GetComponent<Image>();
    const auto* shape = dynamic_cast<const Image*>(on->target());
    if (shape && shape->shape == Image::Shape::Circle) {
        image->shape = Image::Shape::Circle;
    } else {
        const Vector2 size = on->gameObject()->rectTransform()->rect().size();
        float radius = shape && shape->shape == Image::Shape::RoundedRect ? shape->cornerRadius
                       : shape && shape->shape == Image::Shape::Rect   ? 0.0f
                                                                       : ringRadius;
        radius = std::min(radius, 0.5f * std::min(size.x, size.y));
        image->SetRounded(radius + ringGap);
    }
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
        if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
            e.type == InputEvent::Type::Wheel) {
            ShowRing(false);
            return;
        }
    // The focused button went away (hidden, switched off): the ring goes with it.
    if (!Focused()) ShowRing(false);
}

void FocusGroup::OnDisable() { ShowRing(false); }

}  // namespace Engine
