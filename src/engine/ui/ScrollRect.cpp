/*
 * Turns drags, wheel steps and direct calls into a new anchoredPosition for the content, and keeps
 * it moving afterwards. Each path works out a wanted position, corrects it with Offset where the
 * movement type asks for it, and hands it to SetContentPosition, the one place that writes the
 * position and fires the event. During a drag OnBeginDrag fixes the reference points, OnDrag
 * places the content from them, and LateUpdate samples the speed. Once the drag ends, LateUpdate
 * uses that speed to coast, or springs the content back to its edge.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/FrameRequest.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

namespace {
// Critically damped approach of `target` (the usual smooth-damp spring).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Reaching or passing the target ends the motion there. From 0 towards 10, a result of 10.5
    // makes both sides true, so it snaps to 10 with no speed left.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// The bounds of `rect` in `space`'s local coordinates.
Rect BoundsIn(RectTransform* rect, Transform* space) {
    Vector2 c[4];
    rect->GetWorldCorners(c);
    // The corners go through world space, so a rotated or scaled rect yields the box that encloses
    // it.
    Matrix2D inv = space->WorldMatrix().Inverse();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vector2 l = inv.Apply(p);
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

void ScrollRect::Awake() {
    RectTransform* v = View();
    if (v && !v->gameObject()->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
    // The whole view takes the wheel and drags, also between its rows: a see-through backing.
    if (v && !v->gameObject()->GetComponent<Graphic>()) {
        auto* backing = v->gameObject()->AddComponent<Image>();
        backing->color = Color{0, 0, 0, 0};
    }
}

void ScrollRect::ScrollIntoView(RectTransform* item) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || !item) return;
    // Both rects are in the view's local space, so their difference is the shift to make. With a
    // view from 0 to 100 and an item from -30 to -10, d.y is 30 and the content moves up.
    const Rect view = v->rect();
    const Rect b = BoundsIn(item, v);
    Vector2 d;
    if (vertical) {
        if (b.yMax() > view.yMax()) d.y = view.yMax() - b.yMax();
        else if (b.yMin() < view.yMin()) d.y = view.yMin() - b.yMin();
    }
    if (horizontal) {
        if (b.xMin() < view.xMin()) d.x = view.xMin() - b.xMin();
        else if (b.xMax() > view.xMax()) d.x = view.xMax() - b.xMax();
    }
    if (d == Vector2{}) return;
    Vector2 pos = c->anchoredPosition + d;
    // Near an end the full shift could pull the content off its edge; the correction takes that
    // part back.
    if (movementType != MovementType::Unrestricted) pos += Offset(pos - c->anchoredPosition);
    // Left-over speed would carry the item out of view again in LateUpdate.
    _velocity = {};
    SetContentPosition(pos);
}

// Dampens an overshoot: it grows ever more slowly and stays below viewSize, keeping its sign. An
// overshoot of 100 in a view of 200 gives (1 - 1/1.275) * 200, about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// The result is the correction to add, so its sign is opposite to the overshoot. With a view from
// 0 to 100 and a content top at 100, a delta of -20 leaves the top at 80 and returns +20.
Vector2 ScrollRect::Offset(Vector2 delta) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect view = v->rect();
    Rect b = BoundsIn(c, v);
    // Content smaller than the view counts as view-sized, placed by its pivot.
    auto fit = [](float& pos, float& size, float viewSize, float pivot) {
        float excess = viewSize - size;
        // A content from 40 to 100 with pivot 1 in a view of 100 becomes 0 to 100: its top stays
        // put and counts as aligned. Without this, short content would always show a gap on one
        // side.
        if (excess > 0) {
            pos -= excess * pivot;
            size = viewSize;
        }
    };
    fit(b.x, b.width, view.width, c->pivot.x);
    fit(b.y, b.height, view.height, c->pivot.y);
    Vector2 off;
    if (movementType == MovementType::Unrestricted) return off;
    if (horizontal) {
        float mn = b.xMin() + delta.x, mx = b.xMax() + delta.x;
        if (mn > view.xMin()) off.x = view.xMin() - mn;
        else if (mx < view.xMax()) off.x = view.xMax() - mx;
    }
    if (vertical) {
        float mn = b.yMin() + delta.y, mx = b.yMax() + delta.y;
        if (mx < view.yMax()) off.y = view.yMax() - mx;
        else if (mn > view.yMin()) off.y = view.yMin() - mn;
    }
    return off;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present value, so callers may pass a position with both axes
    // changed.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // No event without movement; LateUpdate may ask for the same position again.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Rect view = v->rect();
    Rect b = BoundsIn(c, v);
    auto norm = [](float viewMin, float contentMin, float contentSize, float viewSize) {
        // Content that fits has no scroll range, so this also avoids dividing by zero. Otherwise,
        // content from -300 to 100 in a view from 0 to 100 gives 300 / 300 = 1, the top end.
        if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {norm(view.xMin(), b.xMin(), b.width, view.width), norm(view.yMin(), b.yMin(), b.height, view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect view = v->rect();
    Rect b = BoundsIn(c, v);
    Vector2 pos = c->anchoredPosition;
    // The inverse of normalizedPosition: the wanted lower edge minus the present one is the shift.
    // An axis whose content fits stays as it is, and p is not clamped to 0..1.
    if (b.width > view.width) pos.x += view.xMin() - p.x * (b.width - view.width) - b.xMin();
    if (b.height > view.height) pos.y += view.yMin() - p.y * (b.height - view.height) - b.yMin();
    _velocity = {};
    SetContentPosition(pos);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    // The parent's space stands still while the content moves, so pointer positions taken in it
    // stay comparable.
    Transform* space = c->parent() ? c->parent() : c;
    // From the press, so the content stays under the finger.
    _startPointer = space->InverseTransformPoint(data.pressPosition);
    _startContent = c->anchoredPosition;
    // The first speed sample in LateUpdate measures from here.
    _prevPosition = c->anchoredPosition;
    _velocity = {};
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!_dragging || !c) return;
    Transform* space = c->parent() ? c->parent() : c;
    Vector2 pointer = space->InverseTransformPoint(data.position);
    // Measured from the start of the drag rather than step by step, so the rubber correction below
    // does not pile up.
    Vector2 pos = _startContent + (pointer - _startPointer);
    Vector2 off = Offset(pos - c->anchoredPosition);
    Rect view = View()->rect();
    if (movementType == MovementType::Elastic) {
        // Adding off alone would land on the edge; taking away the damped part leaves that much
        // overshoot. With off -100 and a view of 200, the content ends about 43 past the edge.
        if (off.x != 0) pos.x += off.x - RubberDelta(off.x, view.width);
        if (off.y != 0) pos.y += off.y - RubberDelta(off.y, view.height);
    } else if (movementType == MovementType::Clamped) {
        pos += off;
    }
    SetContentPosition(pos);
}

// The velocity stays, for LateUpdate to coast with.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    Vector2 d = data.scrollDelta;
    // Wheel up moves the content down, which brings its upper part into view.
    d.y = -d.y;
    if (vertical && !horizontal) {
        // With one axis free, the stronger wheel component drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vector2 pos = c->anchoredPosition + d * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) pos += Offset(pos - c->anchoredPosition);
    _velocity = {};
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // The speed sample below divides by dt.
    if (dt <= 0) return;
    Vector2 off = Offset({});
    if (!_dragging && (off.x != 0 || off.y != 0 || _velocity.x != 0 || _velocity.y != 0)) {
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            float o = axis == 0 ? off.x : off.y;
            if (movementType == MovementType::Elastic && o != 0) {
                // The target p + o is the position with the edge aligned; v carries over from the
                // drag, so a fling past the end turns back smoothly.
                p = SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, a speed of
                // 1000 is 135 after one second. Below 1 unit per second it stops, so coasting
                // ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // The move may have passed an end: it is cut back there, and only the axis that hit loses
        // its speed.
        if (movementType == MovementType::Clamped) {
            Vector2 o = Offset(pos - c->anchoredPosition);
            pos += o;
            if (o.x != 0) _velocity.x = 0;
            if (o.y != 0) _velocity.y = 0;
        }
        SetContentPosition(pos);
        // Coasting or springing back: the next frame moves it again.
        if (_velocity.x != 0 || _velocity.y != 0 || !(Offset({}) == Vector2{})) FrameRequest::Next();
    }
    if (_dragging && inertia) {
        Vector2 nv = (c->anchoredPosition - _prevPosition) / dt;
        // Blends over about a tenth of a second, so one jerky frame does not decide the fling, and
        // a finger held still before release lets the speed fade.
        _velocity = Vector2::Lerp(_velocity, nv, std::min(1.0f, dt * 10));
    }
    _prevPosition = c->anchoredPosition;
}

}  // namespace Engine
