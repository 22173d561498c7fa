#pragma once
#include "engine/Math.h"

namespace Pelloran {

// 2D vector helpers shared by the letter wheel and the selection line.
struct Vector2Extension {
    // `v` rotated counter-clockwise by `degrees`.
    static Engine::Vector2 Rotate(Engine::Vector2 v, float degrees);
};

}  // namespace Pelloran
