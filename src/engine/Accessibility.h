#pragma once
#include <cstdint>

namespace Engine {

// The comforts the player chose that change how every screen is drawn and moves: larger text
// (every text, and the panels of popups and dialogs, grow by LARGE_TEXT_SCALE where they fit)
// and reduced motion (no shakes, sparkles, flights or pulses: what they show arrives by a short
// cross-fade instead). Main thread only.
class Accessibility {
public:
    static constexpr float LARGE_TEXT_SCALE = 1.25f;
    // How long a state takes to show when motion is reduced.
    static constexpr float CROSS_FADE_SECONDS = 0.15f;

    static bool LargeText();
    static void SetLargeText(bool on);
    // What every text's size is multiplied by (1, or LARGE_TEXT_SCALE).
    static float TextScale() { return LargeText() ? LARGE_TEXT_SCALE : 1.0f; }

    static bool ReducedMotion();
    static void SetReducedMotion(bool on);

    // Changes with every switch, for what keeps a measure made under the old one.
    static uint64_t Generation();
};

}  // namespace Engine
