#include "engine/FrameRequest.h"

namespace Engine {
namespace {
bool g_next = false;
bool g_repaint = false;
}  // namespace

void FrameRequest::Next() { g_next = true; }
void FrameRequest::Repaint() { g_repaint = true; }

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

void FrameRequest::Reset() { g_next = g_repaint = false; }

}  // namespace Engine
