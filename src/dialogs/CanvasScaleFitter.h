#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Mivaro {

// Chooses the canvas scaler's match on creation: the height when the safe area is wider, for its
// height, than the reference resolution, else the width, so the reference always fits.
class CanvasScaleFitter : public Engine::Component {
public:
    // 1 (match height) or 0 (match width).
    static float MatchFor(Engine::Vector2 referenceResolution, Engine::Vector2 safeAreaSize);

protected:
    void Awake() override;
};

}  // namespace Mivaro
