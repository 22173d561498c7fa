/*
 * Reports the screen as the game's view rather than the whole window, with plain fallbacks when
 * there is no backend.
 */
#include "engine/ui/Display.h"

#include <algorithm>

#include "engine/backend/Backend.h"
#include "engine/ui/UISystem.h"

namespace Engine {

Vector2 Display::ScreenSize() { return UISystem::ViewRect().size(); }

Rect Display::SafeArea() {
    const Rect view = UISystem::ViewRect();  // top-left origin
    Backend* backend = UISystem::CurrentBackend();
    if (!backend) return {0, 0, view.width, view.height};
    // The window's height is needed to flip the view: at 1000, a view with y 50 and height 800 has
    // its bottom at 150.
    const Vector2 window = UISystem::WindowSize();
    // The view in the safe area's lower-left-origin pixels.
    const float viewBottom = window.y - (view.y + view.height);
    const Rect safe = backend->SafeArea();
    const float x0 = std::max(safe.xMin(), view.x), x1 = std::min(safe.xMax(), view.x + view.width);
    const float y0 = std::max(safe.yMin(), viewBottom), y1 = std::min(safe.yMax(), viewBottom + view.height);
    // Measured from the view's own lower-left corner; without an overlap the size is 0, not
    // negative.
    return {x0 - view.x, y0 - viewBottom, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Display::Dpi() {
    Backend* backend = UISystem::CurrentBackend();
    const float dpi = backend ? backend->DisplayDpi() : 0;
    // 0 stands for an unknown density.
    return dpi > 0 ? dpi : 0;
}

}  // namespace Engine
