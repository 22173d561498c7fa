/*
 * Keys move only the target angles; Step then eases the current angles towards them and Apply
 * shows the result.
 */
#include "island/CameraRotate.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Mivaro {

using namespace Engine;

void CameraRotate::Start() {
    rotationAmount = 90;
    rotationSpeed = 2;
    destEuler.x = REST_PITCH;
    destEuler.y = REST_YAW;
}

void CameraRotate::Update() {
    if (Input::KeyDownThisFrame(Key::Q)) destEuler.y += rotationAmount;
    Step();
    if (Input::KeyDownThisFrame(Key::E)) destEuler.y -= rotationAmount;
    Step();
}

void CameraRotate::Step() {
    // A share of the gap that is left: at speed 2 a frame of 0.1 s covers 20% of it. The clamp
    // keeps a frame longer than 0.5 s from overshooting.
    float k = std::clamp(Time::deltaTime() * rotationSpeed, 0.0f, 1.0f);
    currEuler.x += (destEuler.x - currEuler.x) * k;
    currEuler.y += (destEuler.y - currEuler.y) * k;
    currEuler.z += (destEuler.z - currEuler.z) * k;
    Apply();
}

void CameraRotate::Apply() { transform()->SetLocalRotationZ(currEuler.y - REST_YAW + currEuler.z); }

}  // namespace Mivaro
