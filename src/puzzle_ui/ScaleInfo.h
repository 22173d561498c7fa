#pragma once

namespace Pelloran {

// One row of the wheel's size table: for a level with `letterCount` letters, each letter is
// scaled by `letterScale` and the wheel area becomes a square of side `rectTransformSize`.
struct ScaleInfo {
    int letterCount = 0;
    float letterScale = 1.0f;
    float rectTransformSize = 0.0f;
};

}  // namespace Pelloran
