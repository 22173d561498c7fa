#pragma once
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Base of the interactive widgets: interactable (together with the canvas groups above), and a
// colour tint of a target graphic by state (the graphic on the same object by default).
class Selectable : public UIBehaviour {
public:
    bool interactable = true;
    // Whether the keyboard's focus stops here (FocusGroup); board cells stop only where a key
    // does something.
    bool focusable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    // Under the mouse: a slight brightening (colours saturate at white).
    Color highlightedColor{1.06f, 1.06f, 1.06f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable itself and under its canvas groups.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }
    // Whether the mouse is over it (and it is interactable).
    bool isHovered() const;
    // The tint under the mouse: highlightedColor, or for white art (which cannot brighten) the
    // same step darker.
    Color HoverTint(const Graphic& g) const;
    Graphic* target() const;
    // What a tap does, for the keyboard (when interactable).
    virtual void Press() {}

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyTint();
    bool _pressed = false;
};

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // Clicks as if tapped (when interactable).
    void Press() override;
};

}  // namespace Engine
