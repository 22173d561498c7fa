#pragma once
#include <optional>
#include <vector>

namespace Engine {

// Where a new window opens, worked out on plain numbers (the SDL backend asks the displays).
// Rectangles are in the desktop's window units, as SDL gives them.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct DisplayArea {
    ScreenRect usable;  // the display less its panels and docks
    float dpi = 0;      // 0: not known
};

struct WindowRequest {
    // The portrait shape of the game (the window is made this shape when it is fitted).
    float aspect = 9.0f / 16.0f;
    // The size at 96 dpi when nothing about the display is known.
    int baseWidth = 540, baseHeight = 960;
    // The window as the player last left it (size, and the position when one was known).
    std::optional<ScreenRect> saved;
    bool savedPositioned = false;
};

struct WindowPlace {
    ScreenRect rect;
    bool positioned = false;  // false: centre it on the first display
};

class WindowPlacement {
public:
    // The share of a display's usable height a fitted window takes.
    static constexpr float HEIGHT_SHARE = 0.9f;
    // The tallest fitted window at 96 dpi (15 inches), scaled with the display's density.
    static constexpr int MAX_HEIGHT_AT_96_DPI = 1440;
    // How much of a restored window must lie on some display to be put back there (both ways).
    static constexpr int VISIBLE_MIN = 96;

    // The display's scale against 96 dpi, from 1 to 4 (1 when its dpi is not known).
    static float Scale(float dpi);
    // Most of the first display's usable height (up to the cap at its density), shaped as the game; a saved window comes back as it
    // was where enough of it shows on some display (a window larger than every display is made
    // to fit the first), else with its size centred on the first display.
    static WindowPlace Place(const WindowRequest& request, const std::vector<DisplayArea>& displays);
    // The smallest window worth allowing on a display: a quarter of the reference canvas at
    // the display's scale.
    static ScreenRect MinimumSize(float dpi);
};

}  // namespace Engine
