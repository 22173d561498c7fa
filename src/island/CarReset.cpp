#include "island/CarReset.h"

#include "engine/Input.h"
#include "engine/Transform.h"
#include "island/IslandScene.h"

namespace Mivaro {

using namespace Engine;

void CarReset::Update() {
    if (!IslandScene::SceneKeyDown(Key::R)) return;
    Transform* t = transform();
    t->SetLocalRotationZ(0);
    Vector3 p = t->position();
    // Upright, its own up is the world's.
    t->SetPosition({RESET_X, p.y + LIFT, 0});
}

}  // namespace Mivaro
