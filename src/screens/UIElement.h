#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace Quarnell {

// Base of screens and popups: their rectangle, and the canvas group that carries alpha,
// interactivity and hit testing for the whole element (added on first use).
class UIElement : public Engine::Component {
public:
    Engine::RectTransform* rectTransform() const;
    Engine::CanvasGroup* canvasGroup();

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

// Keeps a full-screen element out of the window's unsafe areas (notches, rounded corners): on
// start its top and bottom edges move in by the insets. On the desktop the safe area is the whole
// window, so nothing moves.
class AdjustRectTransformForSafeArea : public UIElement {
public:
    // The safe area in window pixels (origin top-left); unset: the whole window.
    inline static std::function<Engine::Rect()> safeAreaSource;
    static Engine::Rect SafeArea();

    // Applies the current insets to the rectangle's top and bottom offsets.
    void Adjust();

protected:
    void Start() override { Adjust(); }
};

}  // namespace Quarnell
