/*
 * Measures how readable a text colour is and darkens fills that are too light for white text.
 * Colours become luminances, two luminances become a ratio, and DeepenForWhiteText() repeats that
 * measurement until the ratio is met.
 */
#include "ui_style/Contrast.h"

#include <algorithm>
#include <cmath>

#include "ui_style/Style.h"

namespace Style {

namespace {
float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float RelativeLuminance(Engine::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(Engine::Color a, Engine::Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Engine::Color Over(Engine::Color top, Engine::Color behind) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + behind.r * (1 - a), top.g * a + behind.g * (1 - a), top.b * a + behind.b * (1 - a), 1};
}

bool IsLargeText(float size, bool bold) {
    // With BODY at 44 the limits are 66, or about 51.3 for bold, so BOARD_LETTER_MIN (52, bold)
    // counts as large.
    return size >= Type::BODY * 18.0f / 12.0f || (bold && size >= Type::BODY * 14.0f / 12.0f);
}

float RequiredContrast(float size, bool bold) { return IsLargeText(size, bold) ? 3.0f : 4.5f; }

Engine::Color DeepenForWhiteText(Engine::Color fill, float ratio) {
    const Engine::Color white = Engine::Color::White();
    Engine::Color c = fill;
    // 1 % steps keep the fill as close to the task colour as the ratio allows.
    for (int step = 0; step < 100 && ContrastRatio(white, c) < ratio; ++step) {
        // Scaled from the original fill, not from the last result, so the steps stay even: 0.99,
        // 0.98 and so on, reaching black at the hundredth. For 3:1 the luminance must fall to 1.05
        // / 3 - 0.05 = 0.30.
        const float k = 1.0f - 0.01f * float(step + 1);
        c = {fill.r * k, fill.g * k, fill.b * k, fill.a};
    }
    return c;
}

Engine::Color LetterFill(Engine::Color task) {
    return DeepenForWhiteText(task, RequiredContrast(Type::BOARD_LETTER_MIN, true));
}

}  // namespace Style
