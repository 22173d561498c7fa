#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "spline/CubicSpline.h"

using Pelloran::CubicSpline;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The natural spline in its textbook form: second derivatives M at the knots from
// h[i-1]·M[i-1] + 2(h[i-1]+h[i])·M[i] + h[i]·M[i+1] = 6(Δ[i] − Δ[i-1]), M at the ends zero,
// solved by plain Gaussian elimination in double.
struct ReferenceSpline {
    std::vector<double> x, y, M;
    ReferenceSpline(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys)) {
        const size_t n = x.size();
        M.assign(n, 0.0);
        if (n < 3) return;
        const size_t k = n - 2;
        std::vector<std::vector<double>> m(k, std::vector<double>(k + 1, 0.0));
        for (size_t r = 0; r < k; ++r) {
            const size_t i = r + 1;
            const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
            if (r > 0) m[r][r - 1] = h0;
            m[r][r] = 2 * (h0 + h1);
            if (r + 1 < k) m[r][r + 1] = h1;
            m[r][k] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
        }
        for (size_t c = 0; c < k; ++c)
            for (size_t r = c + 1; r < k; ++r) {
                const double f = m[r][c] / m[c][c];
                for (size_t j = c; j <= k; ++j) m[r][j] -= f * m[c][j];
            }
        for (size_t r = k; r-- > 0;) {
            double s = m[r][k];
            for (size_t j = r + 1; j < k; ++j) s -= m[r][j] * M[j + 1];
            M[r + 1] = s / m[r][r];
        }
    }
    size_t Interval(double q) const {
        size_t i = 0;
        while (i + 2 < x.size() && q > x[i + 1]) ++i;
        return i;
    }
    double Value(double q) const {
        const size_t i = Interval(q);
        const double h = x[i + 1] - x[i], A = (x[i + 1] - q) / h, B = (q - x[i]) / h;
        return A * y[i] + B * y[i + 1] + ((A * A * A - A) * M[i] + (B * B * B - B) * M[i + 1]) * h * h / 6;
    }
    double Slope(double q) const {
        const size_t i = Interval(q);
        const double h = x[i + 1] - x[i], A = (x[i + 1] - q) / h, B = (q - x[i]) / h;
        return (y[i + 1] - y[i]) / h - (3 * A * A - 1) / 6 * h * M[i] + (3 * B * B - 1) / 6 * h * M[i + 1];
    }
};

}  // namespace

// Worked by hand: through (0,0), (1,1), (2,0) the natural spline is −x³/2 + 3x/2 on [0,1] and its
// mirror image on [1,2]; past the last knot the last interval's cubic carries on.
TEST(CubicSplineTest, NaturalSplineMatchesHandWorkedValues) {
    const std::vector<float> x{0, 1, 2}, y{0, 1, 0};
    struct Case {
        float q, value, slope;
    };
    const std::vector<Case> cases{
        {0.0f, 0.0f, 1.5f},    {0.25f, 0.3671875f, 1.40625f}, {0.5f, 0.6875f, 1.125f}, {1.0f, 1.0f, 0.0f},
        {1.5f, 0.6875f, -1.125f}, {2.0f, 0.0f, -1.5f},       {3.0f, -1.0f, 0.0f},
    };
    CubicSpline spline;
    spline.Fit(x, y);
    for (const Case& c : cases) {
        const float q[] = {c.q};
        EXPECT_NEAR(spline.Eval(q)[0], c.value, 1e-5f) << "x = " << c.q;
        EXPECT_NEAR(spline.EvalSlope(q)[0], c.slope, 1e-5f) << "x = " << c.q;
    }
}

TEST(CubicSplineTest, NaturalSplineAgreesWithSecondDerivativeForm) {
    const std::vector<float> x{-2.0f, -0.5f, 0.25f, 1.75f, 2.0f, 4.5f, 7.0f};
    const std::vector<float> y{3.0f, -1.0f, 0.5f, 2.25f, 2.0f, -3.5f, 1.0f};
    const ReferenceSpline ref({x.begin(), x.end()}, {y.begin(), y.end()});

    std::vector<float> qs;
    for (float q = -2.0f; q <= 7.0f; q += 0.125f) qs.push_back(q);
    CubicSpline spline;
    const std::vector<float> values = spline.FitAndEval(x, y, qs);
    const std::vector<float> slopes = spline.EvalSlope(qs);
    ASSERT_EQ(values.size(), qs.size());
    ASSERT_EQ(slopes.size(), qs.size());
    for (size_t i = 0; i < qs.size(); ++i) {
        EXPECT_NEAR(values[i], ref.Value(qs[i]), 2e-4) << "x = " << qs[i];
        EXPECT_NEAR(slopes[i], ref.Slope(qs[i]), 2e-3) << "x = " << qs[i];
    }
    // The knots themselves are met exactly enough, and the static form gives the same answer.
    EXPECT_EQ(CubicSpline::Compute(x, y, qs), values);
    const std::vector<float> atKnots = CubicSpline::Compute(x, y, x);
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(atKnots[i], y[i], 1e-5f);
}

TEST(CubicSplineTest, GivenEndSlopesAreHonoured) {
    // From (0,0) to (1,0) leaving and arriving with slope 1: the Hermite cubic 2x³ − 3x² + x.
    const std::vector<float> x{0, 1}, y{0, 0}, qs{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    CubicSpline spline;
    spline.Fit(x, y, 1.0f, 1.0f);
    const std::vector<float> v = spline.Eval(qs);
    const std::vector<float> s = spline.EvalSlope(qs);
    for (size_t i = 0; i < qs.size(); ++i) {
        const float t = qs[i];
        EXPECT_NEAR(v[i], 2 * t * t * t - 3 * t * t + t, 1e-6f);
        EXPECT_NEAR(s[i], 6 * t * t - 6 * t + 1, 1e-5f);
    }
    // One end given, the other free: the given end keeps its slope, the free end is natural.
    const std::vector<float> x3{0, 1, 3}, y3{1, 2, 0}, ends{0.0f, 3.0f};
    spline.Fit(x3, y3, -2.0f, NaN);
    EXPECT_NEAR(spline.EvalSlope(ends)[0], -2.0f, 1e-5f);
    const std::vector<float> nearEnd{2.999f, 3.0f};
    const std::vector<float> sl = spline.EvalSlope(nearEnd);
    EXPECT_NEAR((sl[1] - sl[0]) / 0.001f, 0.0f, 1e-2f);  // second derivative vanishes at the free end
}

TEST(CubicSplineTest, TwoFreeKnotsGiveAStraightLine) {
    const std::vector<float> x{1, 3}, y{2, 6}, qs{1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
    const std::vector<float> v = CubicSpline::Compute(x, y, qs);
    for (size_t i = 0; i < qs.size(); ++i) EXPECT_NEAR(v[i], 2 * qs[i], 1e-5f);
}

TEST(CubicSplineTest, FailuresCarryTheirTexts) {
    const std::vector<float> x{0, 1, 2}, y{0, 1, 0};
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string text;
    };
    const std::vector<Case> cases{
        {"start +inf", [&] { CubicSpline().Fit(x, y, Inf, NaN); }, "startSlope and endSlope cannot be infinity."},
        {"end -inf", [&] { CubicSpline().Fit(x, y, 0.0f, -Inf); }, "startSlope and endSlope cannot be infinity."},
        {"compute inf", [&] { CubicSpline::Compute(x, y, x, NaN, Inf); }, "startSlope and endSlope cannot be infinity."},
        {"eval unfitted", [&] { CubicSpline().Eval(x); }, "Fit must be called before you can evaluate."},
        {"slope unfitted", [&] { CubicSpline().EvalSlope(x); }, "Fit must be called before you can evaluate."},
        // 1.5 moves the cursor to the knot 1; 0.9 lies below it.
        {"unsorted", [&] { CubicSpline(x, y).Eval(std::vector<float>{0.5f, 1.5f, 0.9f}); },
         "The X values to evaluate must be sorted."},
        {"slope unsorted", [&] { CubicSpline(x, y).EvalSlope(std::vector<float>{1.5f, 0.5f}); },
         "The X values to evaluate must be sorted."},
        {"below first knot", [&] { CubicSpline(x, y).Eval(std::vector<float>{-0.1f}); },
         "The X values to evaluate must be sorted."},
        {"zero start direction",
         [] {
             std::vector<float> xs, ys;
             CubicSpline::FitParametric(std::vector<float>{0, 1, 2}, std::vector<float>{0, 1, 0}, 5, xs, ys, 0.0f,
                                        0.0f);
         },
         "The input vector is too small to be normalized."},
        {"zero end direction",
         [] {
             std::vector<float> xs, ys;
             CubicSpline::FitParametric(std::vector<float>{0, 1, 2}, std::vector<float>{0, 1, 0}, 5, xs, ys, NaN,
                                        NaN, 0.0f, 0.0f);
         },
         "The input vector is too small to be normalized."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.text) << c.name;
        }
    }
}

// Knots the slope system cannot take (too few, mismatched, not ascending) are refused instead of
// reading past the arrays or dividing by zero.
TEST(CubicSplineTest, UnusableKnotsAreRefused) {
    const std::vector<std::pair<std::vector<float>, std::vector<float>>> cases{
        {{}, {}}, {{1}, {2}}, {{0, 1, 2}, {0, 1}}, {{0, 1, 1, 2}, {0, 1, 2, 3}}, {{0, 2, 1}, {0, 1, 2}},
        {{0, NaN, 2}, {0, 1, 2}},
    };
    for (const auto& [x, y] : cases) {
        CubicSpline spline;
        EXPECT_THROW(spline.Fit(x, y), std::invalid_argument) << x.size() << " knots";
        EXPECT_THROW(spline.Eval(std::vector<float>{0.0f}), std::logic_error);
    }
}

TEST(CubicSplineTest, EvaluationRestartsItsCursorOnEachCall) {
    CubicSpline spline(std::vector<float>{0, 1, 2, 3}, std::vector<float>{0, 1, 0, 1});
    const float late = spline.Eval(std::vector<float>{2.5f})[0];
    // A new call may start low again; within one call equal queries are allowed.
    const std::vector<float> again = spline.Eval(std::vector<float>{0.5f, 0.5f, 2.5f});
    EXPECT_EQ(again[0], again[1]);
    EXPECT_EQ(again[2], late);
}

TEST(CubicSplineTest, DebugWritesOneLinePerEvaluation) {
    CubicSpline spline(std::vector<float>{0, 1, 2}, std::vector<float>{0, 1, 0});
    testing::internal::CaptureStdout();
    spline.Eval(std::vector<float>{0.5f, 1.5f}, true);
    spline.EvalSlope(std::vector<float>{0.25f}, true);
    spline.Eval(std::vector<float>{0.5f});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "xs = 0.5, j = 0, t = 0.5\nxs = 1.5, j = 1, t = 0.5\n[0]: xs = 0.25, j = 0, t = 0.25\n");
}

TEST(FitParametricTest, EvenlySpacedSamplesAlongAStraightPath) {
    // Uneven knots on one straight line: the samples fall at equal steps of its length.
    std::vector<float> xs, ys;
    CubicSpline::FitParametric(std::vector<float>{0, 1, 3}, std::vector<float>{0, 1, 3}, 5, xs, ys);
    ASSERT_EQ(xs.size(), 5u);
    ASSERT_EQ(ys.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(xs[size_t(k)], 0.75f * float(k), 1e-4f);
        EXPECT_NEAR(ys[size_t(k)], 0.75f * float(k), 1e-4f);
    }
}

TEST(FitParametricTest, CurveRunsThroughItsPoints) {
    // Four points on a square's corners; with the chord parameter, 3k+1 samples hit each knot.
    const std::vector<float> x{0, 100, 100, 0}, y{0, 0, 100, 100};
    std::vector<float> xs, ys;
    CubicSpline::FitParametric(x, y, 10, xs, ys);
    ASSERT_EQ(xs.size(), 10u);
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(xs[3 * i], x[i], 1e-3f) << i;
        EXPECT_NEAR(ys[3 * i], y[i], 1e-3f) << i;
    }
    // Each coordinate is the natural spline of that coordinate against chord length.
    const std::vector<float> s{0, 100, 200, 300};
    std::vector<float> t;
    for (int j = 0; j < 10; ++j) t.push_back(float(j) * 300.0f / 9.0f);
    const std::vector<float> refX = CubicSpline::Compute(s, x, t), refY = CubicSpline::Compute(s, y, t);
    for (size_t j = 0; j < t.size(); ++j) {
        EXPECT_NEAR(xs[j], refX[j], 1e-3f);
        EXPECT_NEAR(ys[j], refY[j], 1e-3f);
    }
}

TEST(FitParametricTest, EndDirectionsAreNormalisedAndNaNFreesThem) {
    const std::vector<float> x{0, 100, 100}, y{0, 0, 100};
    std::vector<float> freeX, freeY, aX, aY, bX, bY, cX, cY;
    CubicSpline::FitParametric(x, y, 21, freeX, freeY);
    CubicSpline::FitParametric(x, y, 21, aX, aY, 0.0f, 1.0f, 1.0f, 0.0f);
    CubicSpline::FitParametric(x, y, 21, bX, bY, 0.0f, 7.0f, 3.0f, 0.0f);
    CubicSpline::FitParametric(x, y, 21, cX, cY, NaN, 1.0f, 1.0f, NaN);
    EXPECT_EQ(aX, bX);
    EXPECT_EQ(aY, bY);
    EXPECT_EQ(cX, freeX);
    EXPECT_EQ(cY, freeY);
    // Leaving straight up: the second sample lies above the first and hardly to the side.
    EXPECT_GT(aY[1], 0.0f);
    EXPECT_LT(std::fabs(aX[1]), std::fabs(freeX[1]));
    // An infinite component divided by the infinite length gives NaN: that end is left free,
    // and nothing is thrown.
    struct InfCase {
        float firstDx, firstDy, lastDx, lastDy;
    };
    for (const InfCase& c : {InfCase{Inf, 0.0f, NaN, NaN}, InfCase{NaN, NaN, 0.0f, -Inf},
                             InfCase{Inf, -Inf, NaN, NaN}, InfCase{Inf, 1.0f, 2.0f, Inf}}) {
        std::vector<float> iX, iY;
        ASSERT_NO_THROW(CubicSpline::FitParametric(x, y, 21, iX, iY, c.firstDx, c.firstDy, c.lastDx, c.lastDy))
            << c.firstDx << " " << c.firstDy << " " << c.lastDx << " " << c.lastDy;
        EXPECT_EQ(iX, freeX);
        EXPECT_EQ(iY, freeY);
    }
    // A finite direction at one end still counts beside an infinite one at the other.
    std::vector<float> dX, dY;
    CubicSpline::FitParametric(x, y, 21, dX, dY, 0.0f, 1.0f, Inf, 0.0f);
    std::vector<float> eX, eY;
    CubicSpline::FitParametric(x, y, 21, eX, eY, 0.0f, 1.0f, NaN, NaN);
    EXPECT_EQ(dX, eX);
    EXPECT_EQ(dY, eY);
    EXPECT_NE(dX, freeX);
}

// Degenerate input: never a read past the end or a division by zero.
TEST(FitParametricTest, DegenerateInput) {
    struct Case {
        const char* name;
        std::vector<float> x, y;
        int n;
        std::vector<float> wantX, wantY;
    };
    const std::vector<Case> cases{
        {"empty", {}, {}, 5, {}, {}},
        {"one point", {3}, {4}, 3, {3, 3, 3}, {4, 4, 4}},
        {"one repeated point", {3, 3, 3}, {4, 4, 4}, 2, {3, 3}, {4, 4}},
        {"no samples", {0, 1, 2}, {0, 1, 0}, 0, {}, {}},
        {"negative samples", {0, 1, 2}, {0, 1, 0}, -4, {}, {}},
        {"one sample", {0, 1, 2}, {5, 1, 0}, 1, {0}, {5}},
        {"repeats on a line", {0, 0, 2, 2, 4}, {0, 0, 0, 0, 0}, 5, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<float> xs{99}, ys{99};
        CubicSpline::FitParametric(c.x, c.y, c.n, xs, ys);
        ASSERT_EQ(xs.size(), c.wantX.size()) << c.name;
        ASSERT_EQ(ys.size(), c.wantY.size()) << c.name;
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], c.wantX[i], 1e-4f) << c.name << " [" << i << "]";
            EXPECT_NEAR(ys[i], c.wantY[i], 1e-4f) << c.name << " [" << i << "]";
        }
    }
    std::vector<float> xs, ys;
    EXPECT_THROW(CubicSpline::FitParametric(std::vector<float>{0, 1}, std::vector<float>{0}, 3, xs, ys),
                 std::invalid_argument);
}
