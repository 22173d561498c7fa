/*
 * Stores keys sorted by time with at most one key per time, and evaluates the curve between them.
 * Every insertion, from the constructors and factories too, goes through AddKey, which keeps that
 * order; the binary search in Evaluate depends on it.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

int AnimationCurve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one, which is both the only possible duplicate
    // and the insertion point.
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = _keys.insert(it, key);
    }
    return int(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && size_t(index) < _keys.size()) _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // NaN fails both range tests below, and the search would then return end(), leaving no key to
    // read as b.
    if (std::isnan(time)) return _keys.front().value;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The segment [a, b] with a.time <= time < b.time.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    if (!(dt > 0)) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. EaseInOut(0,
    // 0, 1, 10) at 0.25 gives h01 = 0.15625 and so 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the end value wins.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v1)};
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v1)};
    return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, value)};
    return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

}  // namespace Engine
