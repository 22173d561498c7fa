/*
 * Simulates colour-vision deficiencies and measures colour distance. Both paths first undo the
 * sRGB curve, because the matrices and the Lab conversion work on linear light; the simulation
 * then re-encodes its result, so it can be passed on to ColourDifference.
 */
#include "ui_style/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace Style {

namespace {

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

// Each row gives one output channel from linear red, green and blue. The rows below sum to about
// 1, so greys stay practically unchanged.
struct Matrix {
    float m[3][3];
};

// Machado et al. 2009, severity 1.
constexpr Matrix PROTANOPIA{{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix DEUTERANOPIA{{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix TRITANOPIA{{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

struct Lab {
    float l, a, b;
};

Lab ToLab(Engine::Color c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    // x and z are divided by the white point; the weights of y already sum to 1. White thus gives
    // about l = 100 with a and b near 0.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

Engine::Color SeenWith(ColourVision vision, Engine::Color c) {
    const Matrix* m = vision == ColourVision::Protanopia     ? &PROTANOPIA
                      : vision == ColourVision::Deuteranopia ? &DEUTERANOPIA
                      : vision == ColourVision::Tritanopia   ? &TRITANOPIA
                                                             : nullptr;
    // Typical vision returns the colour untouched, without a round trip through the curves.
    if (!m) return c;
    const float in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    // Sums are clamped before encoding since the matrices can leave the range: pure green under
    // PROTANOPIA gives red 1.05 and blue -0.05, which become 1 and 0.
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = ToSrgb(std::clamp(m->m[i][0] * in[0] + m->m[i][1] * in[1] + m->m[i][2] * in[2], 0.0f, 1.0f));
    return {out[0], out[1], out[2], c.a};
}

// Straight-line distance in Lab, with alpha ignored: 0 for equal colours, about 100 from black to
// white.
float ColourDifference(Engine::Color a, Engine::Color b) {
    const Lab x = ToLab(a), y = ToLab(b);
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

}  // namespace Style
