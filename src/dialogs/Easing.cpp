/*
 * Derives the easing families from one curve each: OutOf mirrors an In curve, and InOutOf joins
 * two half-size copies of it. The curve is a template argument, so the macro can stamp out the
 * three methods of a family from a single function.
 */
#include "dialogs/Easing.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Mivaro {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float QuadraticIn(float t) { return t * t; }
float CubicIn(float t) { return t * t * t; }
float QuarticIn(float t) { return t * t * t * t; }
float SineIn(float t) { return 1 + std::sin((t - 1) * kPi / 2); }
// Beyond t = 1 the root's argument turns negative and the result is NaN.
float CircleIn(float t) { return 1 - std::sqrt(1 - t * t); }
float ExponentialIn(float t) {
    // At t = 0 the power would give 2^-10, about 0.001, so zero is returned as it is and the curve
    // starts exactly there.
    return t <= std::numeric_limits<float>::denorm_min() ? t : std::exp2(10 * (t - 1));
}
float ElasticIn(float t) { return std::sin(6.5f * kPi * t) * std::exp2(10 * (t - 1)); }
// Dips below zero on the way: t = 0.5 gives 0.125 - 0.5 = -0.375.
float BackIn(float t) { return t * t * t - t * std::sin(kPi * t); }

// The four arcs of a ball coming to rest.
float BounceOut(float t) {
    // Neighbouring arcs meet at 1, the floor. At t = 4/11 this one gives 1, and the next gives 1.2
    // - 3.6 + 3.4 = 1.
    if (t < 4.0f / 11.0f) return 121.0f / 16.0f * t * t;
    if (t < 8.0f / 11.0f) return 363.0f / 40.0f * t * t - 99.0f / 10.0f * t + 17.0f / 5.0f;
    if (t < 9.0f / 10.0f) return 4356.0f / 361.0f * t * t - 35442.0f / 1805.0f * t + 16061.0f / 1805.0f;
    return 54.0f / 5.0f * t * t - 513.0f / 25.0f * t + 268.0f / 25.0f;
}
float BounceIn(float t) { return 1 - BounceOut(1 - t); }

template <float (*In)(float)>
float OutOf(float t) {
    return 1 - In(1 - t);
}
template <float (*In)(float)>
float InOutOf(float t) {
    // With QuadraticIn, t = 0.75 gives 1 - In(0.5) / 2 = 0.875.
    return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

}  // namespace

#define MIVARO_EASING_DEFINE(Family, InFunction)                                   \
    float Easing::Family::In(float t) { return InFunction(t); }                    \
    float Easing::Family::Out(float t) { return OutOf<InFunction>(t); }            \
    float Easing::Family::InOut(float t) { return InOutOf<InFunction>(t); }

MIVARO_EASING_DEFINE(Quadratic, QuadraticIn)
MIVARO_EASING_DEFINE(Cubic, CubicIn)
MIVARO_EASING_DEFINE(Quartic, QuarticIn)
MIVARO_EASING_DEFINE(Sine, SineIn)
MIVARO_EASING_DEFINE(Circle, CircleIn)
MIVARO_EASING_DEFINE(Exponential, ExponentialIn)
MIVARO_EASING_DEFINE(Elastic, ElasticIn)
MIVARO_EASING_DEFINE(Back, BackIn)
#undef MIVARO_EASING_DEFINE

float Easing::Bounce::In(float t) { return BounceIn(t); }
// Bounce stays out of the macro because its Out is the curve written in full and its In is the
// mirror.
float Easing::Bounce::Out(float t) { return BounceOut(t); }
float Easing::Bounce::InOut(float t) { return InOutOf<BounceIn>(t); }

}  // namespace Mivaro
