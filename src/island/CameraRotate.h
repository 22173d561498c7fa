#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Mivaro {

// Turns the view a quarter at a time: Q adds rotationAmount to the yaw, E takes it off, and the
// angles follow smoothly. The island is a flat picture, so a yaw cannot really turn it: while the
// yaw is on its way the picture leans gently toward the turn (at most MAX_SWING degrees, eased in
// and out, level again once the turn settles) and grows just enough that its tilted corners
// still cover its rect.
// With reduced motion the picture stays still; the angles follow all the same. Under an open popup
// or dialog the keys are not the view's.
class CameraRotate : public Engine::Component {
public:
    static constexpr float REST_PITCH = 30, REST_YAW = -45;
    static constexpr float MAX_SWING = 3, SWING_SPEED = 6;

    // The lean a turn still `remaining` degrees from its end aims at, and the scale that keeps a
    // w × h picture tilted by `swing` covering its own rect.
    static float SwingFor(float remaining);
    static float CoverScale(float swing, float w, float h);
    // The lean shown now (degrees).
    float swing() const { return _swing; }

    float rotationAmount = 90;
    float rotationSpeed = 2;
    Engine::Vector3 destEuler{REST_PITCH, REST_YAW, 0};
    Engine::Vector3 currEuler{REST_PITCH, REST_YAW, 0};

protected:
    void Start() override;
    void Update() override;

private:
    void Step();
    void Apply();

    float _swing = 0;
};

}  // namespace Mivaro
