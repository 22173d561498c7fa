#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Mivaro {

// Keeps a UI rectangle inside the screen's safe area (clear of notches and rounded corners) by
// anchoring it to the safe area's fractions of the screen; a screen without one is left alone.
class SafeArea : public Engine::Component {
public:
    struct Anchors {
        Engine::Vector2 min, max;
    };
    // The anchors for a safe area (pixels, origin lower left) on a screen of `screen` pixels;
    // none when the safe area covers the whole screen.
    static bool AnchorsFor(Engine::Rect safeArea, Engine::Vector2 screen, Anchors& out);

protected:
    void Awake() override { Apply(); }
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace Mivaro
