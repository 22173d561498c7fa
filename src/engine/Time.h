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

    // Called by the frame loop (and tests): the frame took `unscaledDelta` real seconds.
    static void Advance(float unscaledDelta);
    static void Reset();
};

}  // namespace Engine
