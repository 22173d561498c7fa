#pragma once
#include "engine/Component.h"

namespace Mivaro {

// On a fresh press of R (no popup or dialog open over the scene): back upright at x = −166,
// z = 0 (keeping its height), lifted 10 units.
class CarReset : public Engine::Component {
public:
    static constexpr float RESET_X = -166, LIFT = 10;

protected:
    void Update() override;
};

}  // namespace Mivaro
