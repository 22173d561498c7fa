#pragma once
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Engine {

// A horizontal value from 0 to 1 (left to right): the fill image (Type Filled) shows it, an
// optional handle sits at it, and pressing or dragging inside sets it.
class Slider : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    Ref<Image> fillImage;
    Ref<RectTransform> handleRect;  // optional; placed along the slider's width
    bool draggable = true;          // false: display only
    Event<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 canvasPoint);
    void UpdateVisuals();
    float _value = 0;
};

}  // namespace Engine
