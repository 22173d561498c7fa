/*
 * Sets the scaler's match once, on creation, from the shape of the safe area.
 */
#include "dialogs/CanvasScaleFitter.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"

namespace Mivaro {

float CanvasScaleFitter::MatchFor(Engine::Vector2 reference, Engine::Vector2 safe) {
    // Aspect ratios compared by cross-multiplying, so a zero size divides nothing; equal shapes
    // give 0.
    return reference.y * safe.x > reference.x * safe.y ? 1.0f : 0.0f;
}

void CanvasScaleFitter::Awake() {
    if (auto* scaler = GetComponent<Engine::CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(scaler->referenceResolution, Engine::Display::SafeArea().size());
}

}  // namespace Mivaro
