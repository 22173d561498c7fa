/*
 * Hands the event system a drag threshold computed from the display's density.
 */
#include "dialogs/DragThreshold.h"

#include <algorithm>

#include "engine/ui/Display.h"
#include "engine/ui/EventSystem.h"

namespace Mivaro {

int DragThreshold::PixelsFor(float dpi) {
    // 160 dpi gives 15.7, cut to 15; the cap keeps the int conversion in range.
    const double pixels = std::min(double(dpi) * 0.25 / 2.54, 1e6);
    return std::max(1, pixels > 0 ? int(pixels) : 0);
}

void DragThreshold::Start() { Engine::EventSystem::Get().pixelDragThreshold = float(PixelsFor(Engine::Display::Dpi())); }

}  // namespace Mivaro
