/*
 * Checks the easing curves as pure functions from time to progress, with no engine or fixture
 * involved. The first test compares single points with values derived by hand, chosen to reach the
 * separate pieces of the piecewise curves. The second runs over all 27 curves and checks only what
 * they share: start at 0, end at 1, and for the InOut forms a middle of one half. A wrong shape is
 * caught by the first and a broken end or join by the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/Easing.h"

using Mivaro::Easing;

namespace {

// Expected values worked out from the curves' definitions by hand (fractions, surds and powers of
// two), not by calling the code under test.
TEST(Easing, CurvesMatchTheirDefinitions) {
    // These are the exact sines and cosines at the sampled angles: half of sqrt2 for a quarter of
    // pi, half of sqrt3 for the circle at 0.5. They are kept in double, so the expected side adds
    // almost no rounding.
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float t;
        double expected;
    };
    // Most rows follow from two mirrors: Out(t) = 1 - In(1 - t), and InOut runs In at double speed
    // and half height, then Out. For Back, In(0.5) = -0.375 gives Out(0.5) = 1.375, InOut(0.25) =
    // -0.1875 and InOut(0.75) = (1 + 1.375) / 2 = 1.1875. Exponential.In(0) has its own row
    // because 2^(10(t - 1)) alone would give 1/1024 there. The Bounce.Out samples 0.2, 0.5, 0.8
    // and 0.95 fall one in each arc, whose limits are about 0.364, 0.727 and 0.9.
    const std::vector<Case> cases = {
        {"Quadratic.In(0.5) = 1/4", Easing::Quadratic::In, 0.5f, 0.25},
        {"Quadratic.Out(0.5) = 1 - 1/4", Easing::Quadratic::Out, 0.5f, 0.75},
        {"Quadratic.Out(0.25) = 1 - 9/16", Easing::Quadratic::Out, 0.25f, 7.0 / 16},
        {"Quadratic.InOut(0.25) = (1/2)^2 / 2", Easing::Quadratic::InOut, 0.25f, 0.125},
        {"Quadratic.InOut(0.75) = 1 - (1/2)^2 / 2", Easing::Quadratic::InOut, 0.75f, 0.875},
        {"Cubic.In(0.5) = 1/8", Easing::Cubic::In, 0.5f, 0.125},
        {"Cubic.Out(0.5) = 7/8", Easing::Cubic::Out, 0.5f, 0.875},
        {"Cubic.InOut(0.25) = 1/16", Easing::Cubic::InOut, 0.25f, 1.0 / 16},
        {"Cubic.InOut(0.75) = 15/16", Easing::Cubic::InOut, 0.75f, 15.0 / 16},
        {"Quartic.In(0.5) = 1/16", Easing::Quartic::In, 0.5f, 1.0 / 16},
        {"Quartic.Out(0.5) = 15/16", Easing::Quartic::Out, 0.5f, 15.0 / 16},
        {"Quartic.InOut(0.25) = 1/32", Easing::Quartic::InOut, 0.25f, 1.0 / 32},
        {"Sine.In(0.5) = 1 - sqrt2/2", Easing::Sine::In, 0.5f, 1 - r2 / 2},
        {"Sine.Out(0.5) = sqrt2/2", Easing::Sine::Out, 0.5f, r2 / 2},
        {"Sine.InOut(0.25) = (1 - cos(pi/4)) / 2", Easing::Sine::InOut, 0.25f, (1 - r2 / 2) / 2},
        {"Sine.InOut(0.5) = 1/2", Easing::Sine::InOut, 0.5f, 0.5},
        {"Circle.In(0.5) = 1 - sqrt3/2", Easing::Circle::In, 0.5f, 1 - r3 / 2},
        {"Circle.Out(0.5) = sqrt3/2", Easing::Circle::Out, 0.5f, r3 / 2},
        {"Circle.InOut(0.25) = (1 - sqrt3/2) / 2", Easing::Circle::InOut, 0.25f, (1 - r3 / 2) / 2},
        {"Exponential.In(0) = 0", Easing::Exponential::In, 0.0f, 0},
        {"Exponential.In(0.5) = 2^-5", Easing::Exponential::In, 0.5f, 1.0 / 32},
        {"Exponential.In(1) = 1", Easing::Exponential::In, 1.0f, 1},
        {"Exponential.Out(0.5) = 1 - 2^-5", Easing::Exponential::Out, 0.5f, 31.0 / 32},
        {"Exponential.Out(1) = 1", Easing::Exponential::Out, 1.0f, 1},
        {"Exponential.InOut(0.25) = 2^-5 / 2", Easing::Exponential::InOut, 0.25f, 1.0 / 64},
        {"Exponential.InOut(0.75) = 1 - 2^-5 / 2", Easing::Exponential::InOut, 0.75f, 63.0 / 64},
        {"Elastic.In(0.5) = sin(3.25 pi) 2^-5 = -sqrt2/64", Easing::Elastic::In, 0.5f, -r2 / 64},
        {"Elastic.In(1) = sin(6.5 pi) = 1", Easing::Elastic::In, 1.0f, 1},
        {"Elastic.Out(0.5) = 1 + sqrt2/64", Easing::Elastic::Out, 0.5f, 1 + r2 / 64},
        {"Elastic.InOut(0.25) = -sqrt2/128", Easing::Elastic::InOut, 0.25f, -r2 / 128},
        {"Back.In(0.5) = 1/8 - 1/2", Easing::Back::In, 0.5f, -0.375},
        {"Back.In(1) = 1", Easing::Back::In, 1.0f, 1},
        {"Back.Out(0.5) = 1 + 3/8", Easing::Back::Out, 0.5f, 1.375},
        {"Back.InOut(0.25) = -3/16", Easing::Back::InOut, 0.25f, -0.1875},
        {"Back.InOut(0.75) = 1 + 3/16", Easing::Back::InOut, 0.75f, 1.1875},
        // Bounce arcs: 121/16 t^2 below 4/11; 363/40 t^2 - 99/10 t + 17/5 below 8/11;
        // 4356/361 t^2 - 35442/1805 t + 16061/1805 below 9/10; 54/5 t^2 - 513/25 t + 268/25 above.
        {"Bounce.Out(0.2) = 121/16 * 1/25", Easing::Bounce::Out, 0.2f, 121.0 / 400},
        {"Bounce.Out(0.5) = 363/160 - 99/20 + 17/5", Easing::Bounce::Out, 0.5f, 363.0 / 160 - 99.0 / 20 + 17.0 / 5},
        {"Bounce.Out(0.8)", Easing::Bounce::Out, 0.8f, 4356.0 / 361 * 0.64 - 35442.0 / 1805 * 0.8 + 16061.0 / 1805},
        {"Bounce.Out(0.95)", Easing::Bounce::Out, 0.95f, 54.0 / 5 * 0.9025 - 513.0 / 25 * 0.95 + 268.0 / 25},
        {"Bounce.Out(1) = 54/5 - 513/25 + 268/25 = 1", Easing::Bounce::Out, 1.0f, 1},
        {"Bounce.In(0.5) = 1 - Out(0.5)", Easing::Bounce::In, 0.5f, 1 - (363.0 / 160 - 99.0 / 20 + 17.0 / 5)},
        {"Bounce.In(0.8) = 1 - 121/16 * 1/25", Easing::Bounce::In, 0.8f, 1 - 121.0 / 400},
        {"Bounce.InOut(0.25) = In(0.5) / 2", Easing::Bounce::InOut, 0.25f, (1 - (363.0 / 160 - 99.0 / 20 + 17.0 / 5)) / 2},
        {"Bounce.InOut(0.9) = 1 - In(0.2) / 2", Easing::Bounce::InOut, 0.9f,
         1 - (1 - (4356.0 / 361 * 0.64 - 35442.0 / 1805 * 0.8 + 16061.0 / 1805)) / 2},
    };
    // The curves work in float, and the last bounce arc cancels terms of about 20 down to 1, which
    // costs a few millionths. The tolerance covers that and is still far below the 1/1024 a
    // missing end case would leave. The name identifies the failing row, and the loop goes on to
    // the rest.
    for (const Case& c : cases) EXPECT_NEAR(c.f(c.t), c.expected, 2e-5) << c.name;
}

// Back and Elastic leave the range 0 to 1 on the way, so only the ends are checked here, not the
// values between them.
TEST(Easing, EveryCurveRunsFromZeroToOne) {
    struct Curve {
        const char* name;
        // A plain function pointer is enough, as the curves carry no state. It also requires each
        // one to keep the exact signature float(float).
        float (*f)(float);
    };
    const std::vector<Curve> curves = {
        {"Quadratic.In", Easing::Quadratic::In},     {"Quadratic.Out", Easing::Quadratic::Out},
        {"Quadratic.InOut", Easing::Quadratic::InOut}, {"Cubic.In", Easing::Cubic::In},
        {"Cubic.Out", Easing::Cubic::Out},           {"Cubic.InOut", Easing::Cubic::InOut},
        {"Quartic.In", Easing::Quartic::In},         {"Quartic.Out", Easing::Quartic::Out},
        {"Quartic.InOut", Easing::Quartic::InOut},   {"Sine.In", Easing::Sine::In},
        {"Sine.Out", Easing::Sine::Out},             {"Sine.InOut", Easing::Sine::InOut},
        {"Circle.In", Easing::Circle::In},           {"Circle.Out", Easing::Circle::Out},
        {"Circle.InOut", Easing::Circle::InOut},     {"Exponential.In", Easing::Exponential::In},
        {"Exponential.Out", Easing::Exponential::Out}, {"Exponential.InOut", Easing::Exponential::InOut},
        {"Elastic.In", Easing::Elastic::In},         {"Elastic.Out", Easing::Elastic::Out},
        {"Elastic.InOut", Easing::Elastic::InOut},   {"Back.In", Easing::Back::In},
        {"Back.Out", Easing::Back::Out},             {"Back.InOut", Easing::Back::InOut},
        {"Bounce.In", Easing::Bounce::In},           {"Bounce.Out", Easing::Bounce::Out},
        {"Bounce.InOut", Easing::Bounce::InOut},
    };
    // Nine families with three forms each make 27. The count guards the table against a lost row,
    // which would otherwise just go untested.
    ASSERT_EQ(curves.size(), 27u);
    for (const Curve& c : curves) {
        // Callers that ease between two values rely on these ends: an offset at 0 shows as a jump
        // at the start, and one at 1 leaves the motion short of its target.
        EXPECT_NEAR(c.f(0), 0, 2e-5) << c.name;
        EXPECT_NEAR(c.f(1), 1, 2e-5) << c.name;
        // InOut curves pass through the middle.
        if (std::string(c.name).ends_with("InOut")) {
            // The two halves of an InOut curve meet here, so a wrong scale or offset in the half
            // that is used at 0.5 shows up as a value other than one half.
            EXPECT_NEAR(c.f(0.5f), 0.5, 2e-5) << c.name;
        }
    }
}

}  // namespace
