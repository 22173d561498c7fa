/*
 * Start takes the offset from the player once and LateUpdate reapplies it; without a player the
 * object stays put.
 */
#include "island/CameraController.h"

#include "engine/GameObject.h"

namespace Mivaro {

void CameraController::Start() {
    if (Engine::GameObject* p = player.Get()) offset = transform()->position() - p->transform()->position();
}

void CameraController::LateUpdate() {
    if (Engine::GameObject* p = player.Get()) transform()->SetPosition(p->transform()->position() + offset);
}

}  // namespace Mivaro
