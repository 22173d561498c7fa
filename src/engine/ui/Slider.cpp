/*
 * Keeps a value between 0 and 1 and maps pointer positions onto it. Presses and drags go through
 * SetFromPointer to Set, which clamps, updates the fill and handle, and then notifies listeners.
 * LateUpdate reapplies the visuals, so values written to the fill amount or the handle's
 * horizontal anchors from elsewhere do not last.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"

namespace Engine {

void Slider::Start() { UpdateVisuals(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    // Compared after clamping, so asking for 1.5 when the value is already 1 raises no event.
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    if (Image* fill = fillImage.Get()) {
        fill->type = Image::Type::Filled;
        fill->fillAmount = _value;
    }
    RectTransform* handle = handleRect.Get();
    RectTransform* self = rectTransform();
    if (handle && self && handle->parent()) {
        // The handle's anchors follow the value along its parent's width.
        handle->anchorMin.x = handle->anchorMax.x = _value;
        handle->anchoredPosition.x = 0;
    }
}

void Slider::SetFromPointer(Vector2 canvasPoint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Vector2 local = rt->InverseTransformPoint(canvasPoint);
    Rect r = rt->rect();
    if (r.width <= 0) return;
    // With a rect from -100 to 100, a local x of 50 gives 0.75. Points outside the rect give
    // values beyond 0 to 1, which Set clamps to the nearer end.
    SetValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable() || !draggable) return;
    _pressed = true;
    ApplyTint();
    SetFromPointer(data.position);
}

void Slider::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable() || !draggable) return;
    SetFromPointer(data.position);
}

}  // namespace Engine
