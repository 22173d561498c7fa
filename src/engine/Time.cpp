/*
 * Holds the frame clocks in one file-wide state that Advance moves on and the getters read. Values
 * stay fixed between two calls of Advance, so code within a frame sees the same deltas and frame
 * number.
 */
#include "engine/Time.h"

namespace Engine {
namespace {
struct State {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    uint64_t frames = 0;
} g;
}  // namespace

float Time::deltaTime() { return g.delta; }
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
double Time::time() { return g.time; }
double Time::unscaledTime() { return g.unscaledTime; }
double Time::realtimeSinceStartup() { return g.unscaledTime; }
float Time::timeScale() { return g.scale; }
void Time::SetTimeScale(float scale) { g.scale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return g.frames; }

void Time::Advance(float unscaledDelta, float maxGameStep) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    g.unscaledDelta = unscaledDelta;
    // The cap applies before the scale: a 0.5 second stall with a cap of 0.1 at scale 2 gives a
    // delta of 0.2.
    g.delta = (unscaledDelta < maxGameStep ? unscaledDelta : maxGameStep) * g.scale;
    g.unscaledTime += unscaledDelta;
    g.time += g.delta;
    ++g.frames;
}

void Time::Reset() { g = State{}; }

}  // namespace Engine
