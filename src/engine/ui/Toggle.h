#pragma once
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Engine {

// An on/off choice flipped by a click; `graphic` (a check mark) shows while on.
class Toggle : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // Flips as if tapped (when interactable).
    void Press() override;

protected:
    void Start() override;
    virtual void OnStateChanged(bool animate);
    bool _isOn = false;
};

// An on/off switch: a knob that slides between the two ends of a track whose colour follows the
// state. Clicks animate; Set moves at once.
class ToggleSlider : public Toggle {
public:
    Ref<RectTransform> knob;
    Ref<Image> track;                 // default: the Image on this object
    Color onColor = Color::Hex("#27AE60");
    Color offColor = Color::Hex("#BDC3C7");
    float knobInset = 6;              // gap between knob and track ends
    float duration = 0.15f;           // seconds, unscaled

    // Sets the state without animation; notifies unless asked not to.
    void Set(bool on, bool notify = true);
    bool animating() const { return _animating; }
    float knobPosition() const { return _t; }  // 0 off … 1 on

protected:
    void Start() override;
    void Update() override;
    void OnStateChanged(bool animate) override;

private:
    void Place();
    float _t = 0;
    bool _animating = false;
};

}  // namespace Engine
