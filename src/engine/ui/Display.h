#pragma once
#include "engine/Math.h"

namespace Engine {

// The device's screen as the layout helpers see it: the area the canvas covers (inside the
// letter-box bars), the part of it clear of notches, and the display's density.
class Display {
public:
    // Pixels of the area the canvas covers.
    static Vector2 ScreenSize();
    // The safe part of that area, pixels with the origin at its lower left.
    static Rect SafeArea();
    // Dots per inch of the display; 0 when none is reported.
    static float Dpi();
};

}  // namespace Engine
