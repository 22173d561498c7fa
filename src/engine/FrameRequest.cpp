/*
 * Holds three requests shared by the whole program, which the frame loop reads and clears in one
 * step; without a lock, they belong to the main thread.
 */
#include "engine/FrameRequest.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Engine {
namespace {
bool g_next = false;
bool g_repaint = false;
double g_in = std::numeric_limits<double>::infinity();
}  // namespace

void FrameRequest::Next() { g_next = true; }
void FrameRequest::Repaint() { g_repaint = true; }
// The nearest request wins: 2 s and then 0.5 s leave 0.5, and a negative time becomes 0.
void FrameRequest::In(double seconds) { g_in = std::min(g_in, std::max(0.0, seconds)); }

double FrameRequest::TakeIn() { return std::exchange(g_in, std::numeric_limits<double>::infinity()); }

bool FrameRequest::TakeNext() {
    bool r = g_next;
    g_next = false;
    return r;
}

bool FrameRequest::TakeRepaint() {
    bool r = g_repaint;
    g_repaint = false;
    return r;
}

void FrameRequest::Reset() {
    g_next = g_repaint = false;
    g_in = std::numeric_limits<double>::infinity();
}

}  // namespace Engine
