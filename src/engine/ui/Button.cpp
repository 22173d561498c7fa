/*
 * Tints a widget's graphic by its state and turns pointer clicks into onClick. LateUpdate works
 * the tint out afresh, so a change of hover or canvas group shows without any notice, while
 * presses, releases and disabling apply it at once.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InheritedInteractable(gameObject());
}

bool Selectable::isHovered() const { return IsInteractable() && EventSystem::Get().Hovered() == gameObject(); }

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A release may never arrive once disabled, and the widget would come back looking pressed.
    _pressed = false;
    ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = target();
    if (!g) return;
    if (!IsInteractable())
        g->SetTint(disabledColor);
    else
        g->SetTint(_pressed ? pressedColor : isHovered() ? HoverTint(*g) : normalColor);
}

Color Selectable::HoverTint(const Graphic& g) const {
    // White art cannot get brighter: it takes the same small step the other way, so a white pill
    // still shows the pointer is on it.
    const Color& c = g.color;
    const bool white = c.r >= 0.95f && c.g >= 0.95f && c.b >= 0.95f;
    if (!white || highlightedColor.r <= 1.0f) return highlightedColor;
    // The default 1.06 gives 2 - 1.06 = 0.94, a grey taken from red alone.
    const float step = 2.0f - highlightedColor.r;
    return {step, step, step, highlightedColor.a};
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // No interactable check here: a widget switched off while held must still let go.
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
