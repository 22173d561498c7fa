#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace Engine {

// A panel that grows as a whole with larger text (a popup's panel): the texts under it keep
// their own size, and the panel is scaled by Zoom(), the text scale where the canvas has room
// for it. Its owner plays the scale in; a switch turned while the panel shows rescales it here.
class LargeTextPanel : public Component {
public:
    // Share of the canvas kept free on each side of a grown panel.
    static constexpr float MARGIN = 0.03f;

    // The panel's scale at rest: 1 with normal text, else the text scale, less where the panel
    // would leave the canvas (never below 1).
    float Zoom() const;
    // Whether `object` or one of its parents is such a panel.
    static bool Under(const class GameObject* object);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    uint64_t _generation = 0;
};

}  // namespace Engine
