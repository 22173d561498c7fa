#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Engine {

// One key of a curve. Tangents are slopes (value per unit of time); an infinite tangent makes the
// segment on that side a step.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

// A curve through keyframes, cubic Hermite between neighbouring keys and flat outside them.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The value at `time`; the first or last key's value outside the keys, 0 without keys.
    float Evaluate(float time) const;

    // Inserts a key in time order (a key at the same time is replaced); returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    void Clear() { _keys.clear(); }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return int(_keys.size()); }
    bool empty() const { return _keys.empty(); }
    const Keyframe& operator[](int index) const { return _keys[std::size_t(index)]; }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Engine
