#pragma once
#include <cstdint>

namespace Engine {

// Frame time. The application advances it once a frame; in tests the headless backend's
// virtual clock drives it, so a test steps exact frame times.
class Time {
public:
    static float deltaTime();          // scaled
    static float unscaledDeltaTime();
    static double time();              // scaled time since start
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();

    // The longest game (scaled) step of one frame: a stall or a long idle wait is not game time.
    static constexpr float MAX_GAME_STEP = 0.1f;

    // Called by the frame loop (and tests): the frame took `unscaledDelta` real seconds. The real
    // and unscaled clocks count all of it; the game step counts at most `maxGameStep` of it.
    static void Advance(float unscaledDelta, float maxGameStep = MAX_GAME_STEP);
    static void Reset();
};

}  // namespace Engine
