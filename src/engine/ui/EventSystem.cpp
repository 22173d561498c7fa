/*
 * Turns a frame's input events into calls on the UI objects under the pointer. Down, Move and Up
 * convert window pixels to canvas space, raycast for the top-most target and let FindHandler climb
 * from there to a component that takes the event. What a press found is kept per pointer id in
 * _pointers until Up erases it, held as handles because a handler may destroy objects between
 * events. Hover runs apart from this: Process only records where the mouse is, and UpdateHover
 * works out what lies there.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace detail {
// A disabled or destroyed component does not count as a handler, so FindHandler goes on to the
// next component or the parent.
bool HandlerLive(Component* c) { return c && !c->IsDestroyed() && c->isActiveAndEnabled(); }
}  // namespace detail

EventSystem& EventSystem::Get() {
    static EventSystem system;
    return system;
}

void EventSystem::Reset() {
    _pointers.clear();
    _hovered.Reset();
    _mouseSeen = false;
}

void EventSystem::UpdateHover() {
    GameObject* over = nullptr;
    if (_mouseSeen && enabled) {
        if (GameObject* hit = Raycast(UISystem::WindowToCanvas(_mouseWindow))) {
            GameObject* owner = nullptr;
            Selectable* s = FindHandler<Selectable>(hit, &owner);
            // The nearest Selectable decides: when it is not interactable nothing is hovered, even
            // if a parent has a usable one.
            if (s && s->IsInteractable()) over = owner;
        }
    }
    _hovered = over;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 p) const {
    auto targets = UISystem::RaycastTargets();
    std::vector<Graphic*> hits;
    // Targets come in draw order, so walking backwards meets the top-most first.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Raycast(p)) hits.push_back(it->graphic);
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 p) const {
    auto targets = UISystem::RaycastTargets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Raycast(p)) return it->graphic->gameObject();
    }
    return nullptr;
}

// An entry that Move made for a pointer not yet pressed has no raycast result, so a mouse that
// only hovers gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& [id, p] : _pointers)
        if ((pointerId < 0 || id == pointerId) && p.data.pointerCurrentRaycast) return true;
    return false;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.down;
}

void EventSystem::Process(const std::vector<InputEvent>& events) {
    if (!enabled) return;
    for (const InputEvent& e : events) {
        // Touches have ids from 1 up and must not move the point that hover is tested at.
        if (e.pointerId == 0 && (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
                                 e.type == InputEvent::Type::PointerUp || e.type == InputEvent::Type::Wheel)) {
            _mouseSeen = true;
            _mouseWindow = e.position;
        }
        // Nothing is under a mouse outside the window: the hover ends now, not at its next move.
        if (e.type == InputEvent::Type::PointerLeave && e.pointerId == 0) _mouseSeen = false;
        switch (e.type) {
            case InputEvent::Type::PointerDown: Down(e.pointerId, e.position); break;
            case InputEvent::Type::PointerMove: Move(e.pointerId, e.position); break;
            case InputEvent::Type::PointerUp: Up(e.pointerId, e.position); break;
            case InputEvent::Type::Wheel: Wheel(e.position, e.wheel); break;
            default: break;
        }
    }
}

// Objects the data points at must be alive during the call; they are refreshed from handles.
void EventSystem::Refresh(Pointer& p) {
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerPressRaycast = p.pressRaycast.Get();
}

void EventSystem::Down(int id, Vector2 window) {
    Pointer& p = _pointers[id];
    if (p.down) Up(id, p.lastWindow);  // a lost release
    // Up erases the entry, which leaves `p` dangling, so the pointer is looked up again (and
    // created when absent).
    Pointer& ptr = _pointers[id];
    // Starting from a fresh state keeps an earlier press's dragging flag, or a drag threshold its
    // handler switched off, out of this one.
    ptr = Pointer{};
    ptr.down = true;
    ptr.windowPress = ptr.lastWindow = window;
    Vector2 pos = UISystem::WindowToCanvas(window);
    PointerEventData& d = ptr.data;
    d.pointerId = id;
    d.position = d.pressPosition = pos;
    GameObject* hit = Raycast(pos);
    d.pointerCurrentRaycast = hit;
    ptr.pressRaycast = hit;
    // A press on nothing still counts as down but has no targets, so releasing it over a button
    // does not click.
    if (!hit) return;
    GameObject* downOwner = nullptr;
    GameObject* clickOwner = nullptr;
    GameObject* dragOwner = nullptr;
    // The three searches climb separately: a press on a row can find its click handler on the row
    // and its drag handler on a list around it.
    auto* downHandler = FindHandler<IPointerDownHandler>(hit, &downOwner);
    FindHandler<IPointerClickHandler>(hit, &clickOwner);
    FindHandler<IDragHandler>(hit, &dragOwner);
    ptr.click = clickOwner;
    // Like the usual engines: with no down handler the click handler counts as pressed.
    ptr.press = downOwner ? downOwner : clickOwner;
    ptr.drag = dragOwner;
    Refresh(ptr);
    // Sent before any movement is measured, so the handler can clear useDragThreshold in time for
    // the first move.
    if (dragOwner)
        if (auto* h = FindHandler<IInitializePotentialDragHandler>(dragOwner); h) h->OnInitializePotentialDrag(d);
    if (downHandler) downHandler->OnPointerDown(d);
}

void EventSystem::Move(int id, Vector2 window) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) {
        // Hover only: remember what is under the mouse.
        Pointer& p = _pointers[id];
        p.data.pointerId = id;
        p.lastWindow = window;
        p.data.position = UISystem::WindowToCanvas(window);
        return;
    }
    Pointer& p = it->second;
    Vector2 pos = UISystem::WindowToCanvas(window);
    PointerEventData& d = p.data;
    d.delta = pos - d.position;
    d.position = pos;
    p.lastWindow = window;
    if (!p.down) return;
    Refresh(p);
    GameObject* dragObj = p.drag.Get();
    if (!dragObj) return;
    if (!d.dragging) {
        // Measured from the press, not from the last event. With a threshold of 10, an offset of
        // (6, 0) is too short, while (6, 8) has length 10 and starts the drag.
        float moved = (window - p.windowPress).Magnitude();
        if (d.useDragThreshold && moved < pixelDragThreshold) return;
        d.dragging = true;
        if (auto* h = FindHandler<IBeginDragHandler>(dragObj)) h->OnBeginDrag(d);
        Refresh(p);
        // A drag cancels the press: no click follows.
        if (p.press.Get() != p.drag.Get()) {
            // The pressed object gets its release now, and the reset keeps Up from sending a
            // second one. When press and drag are the same object, its release waits for Up.
            if (GameObject* press = p.press.Get())
                if (auto* up = FindHandler<IPointerUpHandler>(press)) up->OnPointerUp(d);
            p.press.Reset();
        }
        p.click.Reset();
        Refresh(p);
    }
    // The move that starts a drag also sends the first OnDrag; the object is fetched again because
    // OnBeginDrag may have destroyed it.
    if (GameObject* g = p.drag.Get())
        if (auto* h = FindHandler<IDragHandler>(g)) h->OnDrag(d);
}

void EventSystem::Up(int id, Vector2 window) {
    auto it = _pointers.find(id);
    if (it == _pointers.end() || !it->second.down) return;
    // A release away from the last known position is first played as a move, so a quick flick of
    // 40 pixels with no move event between still becomes a drag.
    if (window.x != it->second.lastWindow.x || window.y != it->second.lastWindow.y) Move(id, window);
    it = _pointers.find(id);
    if (it == _pointers.end()) return;
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    d.position = UISystem::WindowToCanvas(window);
    GameObject* hit = Raycast(d.position);
    d.pointerCurrentRaycast = hit;
    Refresh(p);
    if (GameObject* press = p.press.Get())
        if (auto* up = FindHandler<IPointerUpHandler>(press)) up->OnPointerUp(d);
    Refresh(p);
    // Dragging is set only when a drag target exists, so without one a press may wander any
    // distance and still click if it ends on the same click owner.
    if (!d.dragging && hit) {
        GameObject* clickOwner = nullptr;
        auto* click = FindHandler<IPointerClickHandler>(hit, &clickOwner);
        if (click && clickOwner && clickOwner == p.click.Get()) click->OnPointerClick(d);
    }
    // A handler may have called Reset, which empties the map, so the entry is looked up again.
    it = _pointers.find(id);
    if (it == _pointers.end()) return;
    Pointer& q = it->second;
    Refresh(q);
    if (q.data.dragging)
        if (GameObject* g = q.drag.Get())
            if (auto* h = FindHandler<IEndDragHandler>(g)) h->OnEndDrag(q.data);
    // Erasing by id is harmless if OnEndDrag already removed the entry; an iterator would be
    // stale.
    _pointers.erase(id);
}

void EventSystem::Wheel(Vector2 window, Vector2 delta) {
    Vector2 pos = UISystem::WindowToCanvas(window);
    GameObject* hit = Raycast(pos);
    if (!hit) return;
    // The wheel uses its own event data, so a press in progress is left untouched.
    PointerEventData d;
    d.position = pos;
    d.scrollDelta = delta;
    d.pointerCurrentRaycast = hit;
    if (auto* h = FindHandler<IScrollHandler>(hit)) h->OnScroll(d);
}

}  // namespace Engine
