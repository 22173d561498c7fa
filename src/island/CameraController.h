#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Mivaro {

// Keeps its object at a fixed offset from the followed object, without turning.
class CameraController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> player;
    Engine::Vector3 offset;

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Mivaro
