#pragma once
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace Engine {

class Graphic;

// One pointer's state as handlers see it. Positions are in canvas space.
struct PointerEventData {
    int pointerId = 0;            // mouse 0, touch 1 + finger
    Vector2 position;             // canvas space
    Vector2 delta;                // canvas units since the last event
    Vector2 pressPosition;        // where the press began, canvas space
    Vector2 scrollDelta;          // wheel steps (y > 0: away from the user)
    bool dragging = false;
    bool useDragThreshold = true; // a potential-drag handler may turn it off
    GameObject* pointerPress = nullptr;         // the object that got the down (or handles the click)
    GameObject* pointerDrag = nullptr;          // the object that gets the drag
    GameObject* pointerCurrentRaycast = nullptr;  // what is under the pointer now
    GameObject* pointerPressRaycast = nullptr;  // what was under the pointer at the press
    // The press target, the usual name.
    GameObject* pressTarget() const { return pointerPress; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

// Sends pointer events to the top-most raycast target under the pointer (in draw order), bubbling
// each to the nearest object at or above it that handles it. A press becomes a drag once the
// pointer moved `pixelDragThreshold` window pixels; a click is a down and up on the same handler
// with no drag in between. Keys stay with Engine::Input (Escape is the back key).
class EventSystem {
public:
    static EventSystem& Get();

    float pixelDragThreshold = 10;  // window pixels
    bool enabled = true;

    // Handles this frame's input events (positions in window pixels).
    void Process(const std::vector<InputEvent>& events);
    // Raycast targets under a canvas point, top-most first.
    std::vector<Graphic*> RaycastAll(Vector2 canvasPoint) const;
    // The top-most raycast target's object, or nullptr.
    GameObject* Raycast(Vector2 canvasPoint) const;
    // Whether a pressed pointer (any when id < 0) is over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    bool IsPointerDown(int pointerId) const;
    // The interactable widget (Selectable) under the mouse, or nullptr; kept up to date by
    // UpdateHover from the mouse's last position (none once the mouse has left the window).
    GameObject* Hovered() const { return _hovered.Get(); }
    // Looks again at what is under the mouse (the screen under a still pointer may change).
    void UpdateHover();
    // Forgets every pointer (ends drags without events). For tests and scene switches.
    void Reset();

    // The nearest object at or above `object` with a live, enabled component of type T.
    template <class T>
    static T* FindHandler(GameObject* object, GameObject** owner = nullptr);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, drag, click, pressRaycast;
        Vector2 windowPress;
        bool down = false;
        Vector2 lastWindow;
    };
    void Down(int id, Vector2 window);
    void Move(int id, Vector2 window);
    void Up(int id, Vector2 window);
    void Wheel(Vector2 window, Vector2 delta);
    void Refresh(Pointer& p);
    std::map<int, Pointer> _pointers;
    Ref<GameObject> _hovered;
    bool _mouseSeen = false;
    Vector2 _mouseWindow;
};

namespace detail {
bool HandlerLive(Component* c);
}

template <class T>
T* EventSystem::FindHandler(GameObject* object, GameObject** owner) {
    for (GameObject* g = object; g;) {
        for (auto& c : g->components()) {
            if (auto* h = dynamic_cast<T*>(c.get()); h && detail::HandlerLive(c.get())) {
                if (owner) *owner = g;
                return h;
            }
        }
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

}  // namespace Engine
