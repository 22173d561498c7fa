#include "engine/backend/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

// The largest window of the game's shape no higher than `height` and no wider than `width`.
ScreenRect Shaped(float aspect, int width, int height) {
    int h = height, w = int(std::lround(float(h) * aspect));
    if (w > width) {
        w = width;
        h = int(std::lround(float(w) / aspect));
    }
    return {0, 0, std::max(1, w), std::max(1, h)};
}

}  // namespace

float WindowPlacement::Scale(float dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
    return std::clamp(dpi / 96.0f, 1.0f, 4.0f);
}

ScreenRect WindowPlacement::MinimumSize(float dpi) {
    const float s = Scale(dpi);
    return {0, 0, int(std::lround(270 * s)), int(std::lround(480 * s))};
}

WindowPlace WindowPlacement::Place(const WindowRequest& request, const std::vector<DisplayArea>& displays) {
    const DisplayArea* first = displays.empty() || displays[0].usable.width <= 0 || displays[0].usable.height <= 0
                                   ? nullptr
                                   : &displays[0];
    WindowPlace out;
    if (request.saved && request.saved->width > 0 && request.saved->height > 0) {
        ScreenRect r = request.saved->width > 0 ? *request.saved : ScreenRect{};
        if (request.savedPositioned) {
            for (const DisplayArea& d : displays) {
                const ScreenRect& u = d.usable;
                const int ox = Overlap(r.x, r.x + r.width, u.x, u.x + u.width);
                const int oy = Overlap(r.y, r.y + r.height, u.y, u.y + u.height);
                if (ox >= std::min(VISIBLE_MIN, r.width) && oy >= std::min(VISIBLE_MIN, r.height)) {
                    out.rect = r;
                    out.positioned = true;
                    return out;
                }
            }
        }
        // Off every display now (a screen unplugged), or never placed: its size, centred, no
        // larger than the first display.
        if (first && (r.width > first->usable.width || r.height > first->usable.height)) {
            const ScreenRect fit = Shaped(float(r.width) / float(r.height), first->usable.width, first->usable.height);
            r.width = fit.width;
            r.height = fit.height;
        }
        out.rect = {0, 0, r.width, r.height};
        return out;
    }
    if (!first) {
        out.rect = {0, 0, request.baseWidth, request.baseHeight};
        return out;
    }
    const ScreenRect& u = first->usable;
    const ScreenRect min = MinimumSize(first->dpi);
    // Most of the usable height, but never a wall of a window on a large screen of low density.
    const int cap = int(std::lround(float(MAX_HEIGHT_AT_96_DPI) * Scale(first->dpi)));
    const int height = std::max(std::min(min.height, u.height),
                                std::min(cap, int(std::lround(float(u.height) * HEIGHT_SHARE))));
    out.rect = Shaped(request.aspect, u.width, height);
    return out;
}

}  // namespace Engine
