/*
 * Scales a panel with the accessibility text size, limited to what the canvas can hold, and
 * reapplies that scale whenever the accessibility generation changes.
 */
#include "engine/ui/LargeTextPanel.h"

#include <algorithm>

#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

float LargeTextPanel::Zoom() const {
    const float scale = Accessibility::TextScale();
    if (scale <= 1) return 1;
    const RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return scale;
    const Rect r = rt->rect();
    const Vector2 canvas = UISystem::CanvasSize();
    float fit = scale;
    // A panel 800 wide on a canvas of 1000 may grow to 940 / 800 = 1.175, even at text scale 1.5.
    if (r.width > 0) fit = std::min(fit, canvas.x * (1 - 2 * MARGIN) / r.width);
    if (r.height > 0) fit = std::min(fit, canvas.y * (1 - 2 * MARGIN) / r.height);
    return std::clamp(fit, 1.0f, scale);
}

bool LargeTextPanel::Under(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<LargeTextPanel>()) return true;
    return false;
}

// Starting from the current generation means LateUpdate leaves the scale alone until a later
// change.
void LargeTextPanel::Awake() { _generation = Accessibility::Generation(); }

void LargeTextPanel::LateUpdate() {
    if (_generation == Accessibility::Generation()) return;
    _generation = Accessibility::Generation();
    if (RectTransform* rt = gameObject()->rectTransform()) {
        const float z = Zoom();
        rt->SetLocalScale({z, z, 1});
    }
}

}  // namespace Engine
