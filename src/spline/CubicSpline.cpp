/*
 * Interpolates points with a smooth piecewise cubic. Fit solves a tri-diagonal system for the
 * slope at each knot and keeps two coefficients per segment; Eval and EvalSlope then walk the
 * segments from left to right. Fit must come first, and the positions to evaluate must be
 * ascending. The walk keeps its place in `_lastIndex`, so evaluating changes the object.
 * FitParametric handles curves that may turn back in x by fitting x and y separately over the
 * distance along the points.
 */
#include "spline/CubicSpline.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "spline/NumberFormat.h"
#include "spline/TriDiagonalMatrixF.h"

namespace Pelloran {

// A NaN slope leaves that end free, with zero curvature; a number fixes the slope there. Every
// argument check runs before the members are touched, so rejected input leaves an earlier fit
// usable.
void CubicSpline::Fit(std::span<const float> x, std::span<const float> y, float startSlope, float endSlope,
                      bool debug) {
    if (std::isinf(startSlope) || std::isinf(endSlope))
        throw std::invalid_argument("startSlope and endSlope cannot be infinity.");
    if (x.size() != y.size()) throw std::invalid_argument("The x and y knots must have the same length.");
    if (x.size() < 2) throw std::invalid_argument("At least two knots are needed to fit a spline.");
    // The negated comparison also rejects NaN knots, and equal knots would give a zero width to
    // divide by.
    for (size_t i = 1; i < x.size(); ++i)
        if (!(x[i] > x[i - 1])) throw std::invalid_argument("The X knots must be strictly ascending.");

    const size_t n = x.size();
    TriDiagonalMatrixF m{int(n)};
    std::vector<float> r(n);

    if (std::isnan(startSlope)) {
        const float dx1 = x[1] - x[0];
        m.C[0] = 1.0f / dx1;
        m.B[0] = 2.0f * m.C[0];
        r[0] = 3.0f * (y[1] - y[0]) / (dx1 * dx1);
    } else {
        // The row then reads k[0] = startSlope, which relies on C[0] being zero from the matrix's
        // construction.
        m.B[0] = 1.0f;
        r[0] = startSlope;
    }
    // Each inner row makes the second derivatives of the two neighbouring segments agree at knot
    // i. With two knots there are no inner rows and the loop does not run.
    for (size_t i = 1; i + 1 < n; ++i) {
        const float dx1 = x[i] - x[i - 1];
        const float dx2 = x[i + 1] - x[i];
        m.A[i] = 1.0f / dx1;
        m.C[i] = 1.0f / dx2;
        m.B[i] = 2.0f * (m.A[i] + m.C[i]);
        r[i] = 3.0f * ((y[i] - y[i - 1]) / (dx1 * dx1) + (y[i + 1] - y[i]) / (dx2 * dx2));
    }
    if (std::isnan(endSlope)) {
        const float dx1 = x[n - 1] - x[n - 2];
        m.A[n - 1] = 1.0f / dx1;
        m.B[n - 1] = 2.0f * m.A[n - 1];
        r[n - 1] = 3.0f * (y[n - 1] - y[n - 2]) / (dx1 * dx1);
    } else {
        m.B[n - 1] = 1.0f;
        r[n - 1] = endSlope;
    }
    if (debug) std::cout << "Tri-diagonal matrix:\n" << m.ToDisplayString(":0.0000", "  ");

    const std::vector<float> k = m.Solve(r);
    a.assign(n - 1, 0.0f);
    b.assign(n - 1, 0.0f);
    // Turns the knot slopes into each segment's deviation from a straight line. For knots (0,0),
    // (1,1), (2,0) with free ends the slopes are 1.5, 0, -1.5, so the first segment gets a = 0.5
    // and b = 1.
    for (size_t i = 1; i < n; ++i) {
        const float dx = x[i] - x[i - 1];
        const float dy = y[i] - y[i - 1];
        a[i - 1] = k[i - 1] * dx - dy;
        b[i - 1] = -k[i] * dx + dy;
    }
    // The knots are copied, so the caller's spans need not outlive the call.
    xOrig.assign(x.begin(), x.end());
    yOrig.assign(y.begin(), y.end());
}

void CubicSpline::CheckFitted() const {
    if (a.empty() || xOrig.size() != a.size() + 1 || yOrig.size() != xOrig.size() || b.size() != a.size())
        throw std::logic_error("Fit must be called before you can evaluate.");
}

// Moves `_lastIndex` forward to the segment holding x and returns the position within it, 0 at its
// left knot and 1 at its right. A value on an inner knot stays in the segment to its left. Values
// before the first knot throw; values past the last one stay in the final segment with t above 1,
// which extrapolates its cubic.
float CubicSpline::Locate(float x) {
    const int n = int(xOrig.size());
    if (x < xOrig[size_t(_lastIndex)]) throw std::invalid_argument("The X values to evaluate must be sorted.");
    while (_lastIndex < n - 2 && x > xOrig[size_t(_lastIndex + 1)]) ++_lastIndex;
    const size_t j = size_t(_lastIndex);
    return (x - xOrig[j]) / (xOrig[j + 1] - xOrig[j]);
}

std::vector<float> CubicSpline::Eval(std::span<const float> x, bool debug) {
    CheckFitted();
    std::vector<float> y(x.size());
    // Each evaluation starts again at the first segment, whatever an earlier call left behind.
    _lastIndex = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const float t = Locate(x[i]);
        const size_t j = size_t(_lastIndex);
        // The last term vanishes at t = 0 and t = 1, so the curve passes through the knots. With a
        // = 0.5 and b = 1 between (0,0) and (1,1), t = 0.5 gives 0.5 + 0.25 * 0.75 = 0.6875.
        y[i] = (1 - t) * yOrig[j] + t * yOrig[j + 1] + t * (1 - t) * (a[j] * (1 - t) + b[j] * t);
        if (debug)
            std::cout << "xs = " << FormatNumber(x[i], "") << ", j = " << j << ", t = " << FormatNumber(t, "")
                      << '\n';
    }
    return y;
}

std::vector<float> CubicSpline::EvalSlope(std::span<const float> x, bool debug) {
    CheckFitted();
    std::vector<float> qPrime(x.size());
    _lastIndex = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const float t = Locate(x[i]);
        const size_t j = size_t(_lastIndex);
        const float dx = xOrig[j + 1] - xOrig[j];
        const float dy = yOrig[j + 1] - yOrig[j];
        // d/dx of the value expression, through dt/dx = 1/dx.
        qPrime[i] = dy / dx + (1 - 2 * t) * (a[j] * (1 - t) + b[j] * t) / dx + t * (1 - t) * (b[j] - a[j]) / dx;
        if (debug)
            std::cout << '[' << i << "]: xs = " << FormatNumber(x[i], "") << ", j = " << j
                      << ", t = " << FormatNumber(t, "") << '\n';
    }
    return qPrime;
}

std::vector<float> CubicSpline::FitAndEval(std::span<const float> x, std::span<const float> y,
                                           std::span<const float> xs, float startSlope, float endSlope,
                                           bool debug) {
    Fit(x, y, startSlope, endSlope, debug);
    return Eval(xs, debug);
}

// One-shot form for callers that do not need the fitted spline afterwards.
std::vector<float> CubicSpline::Compute(std::span<const float> x, std::span<const float> y,
                                        std::span<const float> xs, float startSlope, float endSlope,
                                        bool debug) {
    CubicSpline spline;
    return spline.FitAndEval(x, y, xs, startSlope, endSlope, debug);
}

namespace {

// The end direction as a unit vector. A NaN component, given or made by the division (an
// infinite component divided by an infinite length), frees both.
void NormalizeDirection(float& dx, float& dy) {
    // The division is skipped only when both components are NaN. (3, 4) becomes (0.6, 0.8), while
    // (0, 0) throws: a free end is requested with NaN, not with a zero vector.
    if (!std::isnan(dx) || !std::isnan(dy)) {
        const float len = std::hypot(dx, dy);
        if (len <= std::numeric_limits<float>::denorm_min())
            throw std::invalid_argument("The input vector is too small to be normalized.");
        dx /= len;
        dy /= len;
    }
    if (std::isnan(dx) || std::isnan(dy)) dx = dy = CubicSpline::Free;
}

}  // namespace

void CubicSpline::FitParametric(std::span<const float> x, std::span<const float> y, int nOutputPoints,
                                std::vector<float>& xs, std::vector<float>& ys, float firstDx, float firstDy,
                                float lastDx, float lastDy) {
    if (x.size() != y.size()) throw std::invalid_argument("The x and y points must have the same length.");
    // Directions are checked before the early return, so an unusable one throws even when there
    // are no points.
    NormalizeDirection(firstDx, firstDy);
    NormalizeDirection(lastDx, lastDy);
    xs.clear();
    ys.clear();
    if (x.empty() || nOutputPoints <= 0) return;

    // Cumulative chord length. Points that add no length (repeats, or steps too small for float
    // precision, or non-finite) are passed over: the knots stay strictly ascending and finite.
    std::vector<float> dists{0.0f}, px{x[0]}, py{y[0]};
    for (size_t i = 1; i < x.size(); ++i) {
        // Measured from the last point kept, not the previous input point, so several tiny steps
        // can add up to one that counts.
        const float step = std::hypot(x[i] - px.back(), y[i] - py.back());
        const float s = dists.back() + step;
        if (!(s > dists.back()) || !std::isfinite(s) || step < std::numeric_limits<float>::epsilon() * std::max(1.0f, s)) continue;
        dists.push_back(s);
        px.push_back(x[i]);
        py.push_back(y[i]);
    }
    // A single knot cannot be fitted, and a single output point would make the step below divide
    // by zero; both cases return copies of the first point.
    if (dists.size() < 2 || nOutputPoints == 1) {
        xs.assign(size_t(nOutputPoints), px[0]);
        ys.assign(size_t(nOutputPoints), py[0]);
        return;
    }

    // Both ends count as outputs: a length of 10 with 5 points gives steps of 2.5, at 0, 2.5, 5,
    // 7.5 and 10.
    const float dt = dists.back() / float(nOutputPoints - 1);
    std::vector<float> times(static_cast<size_t>(nOutputPoints));
    times[0] = 0.0f;
    // Rounding in the running sum may put the last time slightly past the last knot; Locate
    // accepts that and stays in the final segment.
    for (size_t j = 1; j < times.size(); ++j) times[j] = times[j - 1] + dt;

    CubicSpline xSpline;
    // A free direction is NaN and stays NaN through the division, so Fit still sees a free end.
    // Both splines share the same knots and times, which keeps the entries of `xs` and `ys`
    // paired.
    xs = xSpline.FitAndEval(dists, px, times, firstDx / dt, lastDx / dt);
    CubicSpline ySpline;
    ys = ySpline.FitAndEval(dists, py, times, firstDy / dt, lastDy / dt);
}

}  // namespace Pelloran
