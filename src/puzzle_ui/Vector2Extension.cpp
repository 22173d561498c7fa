#include "puzzle_ui/Vector2Extension.h"

#include <cmath>
#include <numbers>

namespace Pelloran {

Engine::Vector2 Vector2Extension::Rotate(Engine::Vector2 v, float degrees) {
    // Worked in double so that quarter turns land (almost) exactly on the axes.
    const double a = double(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {float(c * v.x - s * v.y), float(s * v.x + c * v.y)};
}

}  // namespace Pelloran
