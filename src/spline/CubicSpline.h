#pragma once
#include <limits>
#include <span>
#include <vector>

namespace Pelloran {

// A cubic spline through knots (x ascending), fitted by solving for the slope at each knot.
// A NaN end slope leaves that end free (zero second derivative: the natural spline).
class CubicSpline {
public:
    static constexpr float Free = std::numeric_limits<float>::quiet_NaN();

    // Per-interval coefficients of the last fit.
    std::vector<float> a, b;
    // Knots of the last fit.
    std::vector<float> xOrig, yOrig;

    CubicSpline() = default;
    CubicSpline(std::span<const float> x, std::span<const float> y, float startSlope = Free, float endSlope = Free,
                bool debug = false) {
        Fit(x, y, startSlope, endSlope, debug);
    }

    // Throws std::invalid_argument for infinite slopes, fewer than two knots, x and y of different
    // lengths, or knots that are not strictly ascending.
    void Fit(std::span<const float> x, std::span<const float> y, float startSlope = Free, float endSlope = Free,
             bool debug = false);

    // Values (or slopes dy/dx) at ascending query points; beyond the last knot the last interval
    // is extended.
    std::vector<float> Eval(std::span<const float> x, bool debug = false);
    std::vector<float> EvalSlope(std::span<const float> x, bool debug = false);

    std::vector<float> FitAndEval(std::span<const float> x, std::span<const float> y, std::span<const float> xs,
                                  float startSlope = Free, float endSlope = Free, bool debug = false);

    static std::vector<float> Compute(std::span<const float> x, std::span<const float> y,
                                      std::span<const float> xs, float startSlope = Free, float endSlope = Free,
                                      bool debug = false);

    // Resamples the curve through the points (x[i], y[i]) at `nOutputPoints` equal steps of chord
    // length. End directions are normalised; a NaN component leaves that end free. Repeated points
    // are passed over; with a single distinct point every sample is that point.
    static void FitParametric(std::span<const float> x, std::span<const float> y, int nOutputPoints,
                              std::vector<float>& xs, std::vector<float>& ys, float firstDx = Free,
                              float firstDy = Free, float lastDx = Free, float lastDy = Free);

private:
    void CheckFitted() const;
    // Advances the cursor to the interval that holds x; returns t within it.
    float Locate(float x);

    int _lastIndex = 0;
};

}  // namespace Pelloran
