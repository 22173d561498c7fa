/*
 * Turns the safe area's pixels into anchor fractions for the object's rectangle, again on each
 * Update so that a changed screen is followed.
 */
#include "dialogs/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/ui/Display.h"

namespace Mivaro {

bool SafeArea::AnchorsFor(Engine::Rect safeArea, Engine::Vector2 screen, Anchors& out) {
    if (screen.x <= 0 || screen.y <= 0) return false;
    if (int(safeArea.width) == int(screen.x) && int(safeArea.height) == int(screen.y)) return false;
    // On a 1000 by 2000 screen with a full-width safe area from y 100 to 1900, the anchors run
    // from (0, 0.05) to (1, 0.95).
    out.min = {safeArea.xMin() / screen.x, safeArea.yMin() / screen.y};
    out.max = {safeArea.xMax() / screen.x, safeArea.yMax() / screen.y};
    return true;
}

void SafeArea::Apply() {
    Engine::RectTransform* rt = gameObject()->rectTransform();
    Anchors anchors;
    if (!rt || !AnchorsFor(Engine::Display::SafeArea(), Engine::Display::ScreenSize(), anchors)) return;
    rt->anchorMin = anchors.min;
    rt->anchorMax = anchors.max;
}

}  // namespace Mivaro
