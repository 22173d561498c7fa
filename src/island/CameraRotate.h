#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Mivaro {

// Turns the view a quarter at a time: Q adds rotationAmount to the yaw, E takes it off, and the
// angles follow smoothly. Our transforms turn in the screen plane only, so the yaw away from the
// resting view (pitch 30°, yaw −45°) is what the object shows as its turn.
class CameraRotate : public Engine::Component {
public:
    static constexpr float REST_PITCH = 30, REST_YAW = -45;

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
};

}  // namespace Mivaro
