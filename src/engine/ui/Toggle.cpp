/*
 * Flips an on/off state on a press and shows it, by activating a graphic and, for ToggleSlider, by
 * sliding a knob and blending the track's colour. State changes go through OnStateChanged, whose
 * argument tells whether to animate. The slider's _t runs from 0 (off) to 1 (on): Update moves it
 * towards the state, and Place turns it into knob position and colour.
 */
#include "engine/ui/Toggle.h"

#include "engine/FrameRequest.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace Engine {

void Toggle::Start() { OnStateChanged(false); }

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    OnStateChanged(true);
    // Comes last, so listeners find the new state already shown.
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    OnStateChanged(false);
}

void Toggle::OnStateChanged(bool) {
    if (Graphic* g = graphic.Get()) g->gameObject()->SetActive(_isOn);
}

void Toggle::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyTint();
}

void Toggle::OnPointerUp(PointerEventData&) {
    // Not tied to IsInteractable, so a toggle disabled while held does not stay pressed.
    _pressed = false;
    ApplyTint();
}

void Toggle::OnPointerClick(PointerEventData&) { Press(); }

void Toggle::Press() {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void ToggleSlider::Start() {
    if (!track) track = GetComponent<Image>();
    Toggle::Start();
}

void ToggleSlider::Set(bool on, bool notify) {
    bool changed = on != _isOn;
    _isOn = on;
    // Jumps without animation, and refreshes the visuals even when the state is the same.
    OnStateChanged(false);
    if (changed && notify) onValueChanged.Invoke(_isOn);
}

void ToggleSlider::OnStateChanged(bool animate) {
    Toggle::OnStateChanged(animate);
    if (!animate || duration <= 0) {
        _t = _isOn ? 1.0f : 0.0f;
        _animating = false;
    } else {
        _animating = true;
        FrameRequest::Next();
    }
    Place();
}

void ToggleSlider::Update() {
    if (!_animating) return;
    float target = _isOn ? 1.0f : 0.0f;
    float step = Time::unscaledDeltaTime() / duration;
    // A full slide takes duration seconds: at 0.2 and frames of 0.05, four steps of 0.25. The min
    // and max land exactly on the target, which the comparison below needs.
    _t = _t < target ? std::min(target, _t + step) : std::max(target, _t - step);
    if (_t == target) _animating = false;
    else FrameRequest::Next();
    Place();
}

void ToggleSlider::Place() {
    // Ease out: quick start, soft arrival.
    float e = 1 - (1 - _t) * (1 - _t);
    // Going off, _t falls from 1, so squaring it gives the same ease: halfway in time, the knob
    // has covered three quarters either way.
    if (_isOn == false) e = _t * _t;
    if (Image* t = track.Get()) t->color = _t >= 1 ? onColor : _t <= 0 ? offColor : Color::Lerp(offColor, onColor, _t);
    RectTransform* k = knob.Get();
    RectTransform* self = rectTransform();
    if (!k || !self) return;
    Rect r = self->rect();
    float kw = k->rect().width;
    // The limits for the knob's centre: a track from 0 to 100, inset 4 and knob 40 give 24 and 76.
    float left = r.xMin() + knobInset + kw * 0.5f, right = r.xMax() - knobInset - kw * 0.5f;
    // The knob is centred on a point of the track, whatever its anchors.
    k->anchorMin = k->anchorMax = {0.5f, 0.5f};
    k->pivot = {0.5f, 0.5f};
    k->anchoredPosition = {Mathf::LerpUnclamped(left, right, e) - r.center().x, 0};
}

}  // namespace Engine
