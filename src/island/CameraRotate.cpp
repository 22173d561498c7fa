/*
 * Turns key presses into a target yaw, lets the current angles chase it, and shows what is left of
 * the chase as a small lean of a flat picture. Update runs the whole path: keys move destEuler,
 * Step closes part of the gap, SwingFor turns the remainder into a target lean, and Apply writes
 * the eased lean and its covering scale to the transform. The angles themselves are not written
 * there.
 */
#include "island/CameraRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/Accessibility.h"
#include "engine/FrameRequest.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "island/IslandScene.h"

namespace Mivaro {

using namespace Engine;

void CameraRotate::Start() {
    rotationAmount = 90;
    rotationSpeed = 2;
    destEuler.x = REST_PITCH;
    destEuler.y = REST_YAW;
}

void CameraRotate::Update() {
    if (IslandScene::SceneKeyDown(Key::Q)) destEuler.y += rotationAmount;
    // Step runs twice a frame, so a gap closes about twice as fast as rotationSpeed alone
    // suggests: with a delta of 0.02 s and a speed of 2 each call takes 4 %, leaving about 92 %.
    Step();
    if (IslandScene::SceneKeyDown(Key::E)) destEuler.y -= rotationAmount;
    Step();
    float target = SwingFor(destEuler.y - currEuler.y + destEuler.z - currEuler.z);
    if (Accessibility::ReducedMotion())
        _swing = 0;
    else
        _swing += (target - _swing) * std::clamp(Time::deltaTime() * SWING_SPEED, 0.0f, 1.0f);
    Apply();
    // Still turning: the next frame moves on at once (a key's frame would wait for more input).
    constexpr float SETTLED = 0.01f;  // degrees
    if (std::fabs(destEuler.x - currEuler.x) + std::fabs(destEuler.y - currEuler.y) + std::fabs(destEuler.z - currEuler.z) >
            SETTLED ||
        std::fabs(target - _swing) > SETTLED)
        FrameRequest::Next();
}

void CameraRotate::Step() {
    float k = std::clamp(Time::deltaTime() * rotationSpeed, 0.0f, 1.0f);
    currEuler.x += (destEuler.x - currEuler.x) * k;
    currEuler.y += (destEuler.y - currEuler.y) * k;
    currEuler.z += (destEuler.z - currEuler.z) * k;
}

float CameraRotate::SwingFor(float remaining) {
    // Full lean while more than an eighth of a turn is left, then easing out to level.
    return MAX_SWING * std::clamp(remaining / 45, -1.0f, 1.0f);
}

// The longer side sets the scale: 1600 × 900 tilted by 3 degrees gives 0.9986 + 1.778 × 0.0523,
// about 1.092.
float CameraRotate::CoverScale(float swing, float w, float h) {
    constexpr float DEG = 3.14159265f / 180;
    float a = std::fabs(swing) * DEG;
    float lo = std::min(w, h), hi = std::max(w, h);
    float ratio = lo > 0 ? hi / lo : 1;
    return std::cos(a) + ratio * std::sin(a);
}

void CameraRotate::Apply() {
    float swing = _swing;
    Vector2 size{1, 1};
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) size = rt->size();
    float scale = CoverScale(swing, size.x, size.y);
    transform()->SetLocalRotationZ(swing);
    transform()->SetLocalScale({scale, scale, 1});
}

}  // namespace Mivaro
