/*
 * Keeps the two comfort switches and a generation counter in file-wide variables; a switch that
 * really changes raises the counter and asks for a repaint, while setting the value it already has
 * does neither.
 */
#include "engine/Accessibility.h"

#include "engine/FrameRequest.h"

namespace Engine {

namespace {
bool g_largeText = false;
bool g_reducedMotion = false;
uint64_t g_generation = 1;

void Changed() {
    ++g_generation;
    FrameRequest::Repaint();
}
}  // namespace

bool Accessibility::LargeText() { return g_largeText; }
bool Accessibility::ReducedMotion() { return g_reducedMotion; }
uint64_t Accessibility::Generation() { return g_generation; }

void Accessibility::SetLargeText(bool on) {
    if (on == g_largeText) return;
    g_largeText = on;
    Changed();
}

void Accessibility::SetReducedMotion(bool on) {
    if (on == g_reducedMotion) return;
    g_reducedMotion = on;
    Changed();
}

}  // namespace Engine
