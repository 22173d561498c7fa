/*
 * Finds or adds an element's canvas group on demand, and fits an element vertically into the safe
 * area. Adjust() compares the canvas view with the safe area in window pixels, turns the gaps into
 * canvas units and moves the top and bottom edges there. It works from where the edges are now, so
 * repeating it with unchanged input moves nothing.
 */
#include "screens/UIElement.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/UISystem.h"

namespace Quarnell {

Engine::RectTransform* UIElement::rectTransform() const { return gameObject()->rectTransform(); }

Engine::CanvasGroup* UIElement::canvasGroup() {
    if (!_canvasGroup) {
        Engine::CanvasGroup* group = gameObject()->GetComponent<Engine::CanvasGroup>();
        if (!group) group = gameObject()->AddComponent<Engine::CanvasGroup>();
        _canvasGroup = group;
    }
    return _canvasGroup.Get();
}

Engine::Rect AdjustRectTransformForSafeArea::SafeArea() {
    if (safeAreaSource) return safeAreaSource();
    const Engine::Vector2 w = Engine::UISystem::WindowSize();
    return {0, 0, w.x, w.y};
}

void AdjustRectTransformForSafeArea::Adjust() {
    Engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    // Insets measured against the part of the window the canvas covers (inside any letter-box bars).
    const Engine::Rect view = Engine::UISystem::ViewRect();
    const Engine::Rect safe = SafeArea();
    // A letter-box bar that already covers the unsafe strip makes the difference negative; zero
    // keeps the edge from moving outwards.
    const float topInset = std::max(0.0f, safe.y - view.y);
    const float bottomInset = std::max(0.0f, (view.y + view.height) - (safe.y + safe.height));
    float scale = Engine::UISystem::CanvasScale();
    if (!(scale > 0)) scale = 1;

    // offsetMax.y (the top edge) = -topInset, offsetMin.y (the bottom edge) = bottomInset, in canvas units.
    const float top = -topInset / scale;
    const float bottom = bottomInset / scale;
    const float currentTop = rt->anchoredPosition.y + rt->sizeDelta.y * (1 - rt->pivot.y);
    const float currentBottom = rt->anchoredPosition.y - rt->sizeDelta.y * rt->pivot.y;
    const float dTop = top - currentTop;
    const float dBottom = bottom - currentBottom;
    // With pivot 0.5, offsets 0, a 100 px top inset and scale 0.5, dTop is -200: the size shrinks
    // by 200 and the position drops by 100, so the bottom edge stays put.
    rt->sizeDelta.y += dTop - dBottom;
    rt->anchoredPosition.y += dTop * rt->pivot.y + dBottom * (1 - rt->pivot.y);
}

}  // namespace Quarnell
