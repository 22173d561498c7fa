#include "puzzle/ExtraWords.h"

#include <algorithm>

#include "engine/FrameRequest.h"
#include "engine/GameObject.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Pelloran {

void ExtraWords::SetNumExtraWordsFound(int value) {
    _shownText = std::to_string(value);
    if (auto* t = extraWordsText.Get()) t->SetText(_shownText);
}

float ExtraWords::X() const {
    auto* rect = gameObject()->rectTransform();
    return rect ? rect->anchoredPosition.x : transform()->localPosition().x;
}

void ExtraWords::SetX(float x) {
    if (auto* rect = gameObject()->rectTransform()) {
        rect->anchoredPosition.x = x;
    } else {
        auto p = transform()->localPosition();
        p.x = x;
        transform()->SetLocalPosition(p);
    }
}

void ExtraWords::MoveXTo(float target, float duration) {
    _moveFrom = X();
    _moveTo = target;
    _moveElapsed = 0;
    _moveDuration = duration;
    _moving = true;
    Engine::FrameRequest::Next();
}

void ExtraWords::Update() {
    if (!_moving) return;
    _moveElapsed += Engine::Time::deltaTime();
    // Frame times summed in float fall a hair short of the step; that hair is not a frame more.
    const bool done = _moveElapsed >= _moveDuration - 1e-5;
    const double t = done || _moveDuration <= 0 ? 1.0 : _moveElapsed / _moveDuration;
    SetX(float(_moveFrom + (_moveTo - _moveFrom) * t));
    if (done) _moving = false;
    else Engine::FrameRequest::Next();
}

void ExtraWords::OnDisable() {
    // Deactivation stops the routine; leave the counter where it rests.
    if (IsShaking()) SetX(_restX);
    _moving = false;
    _shakeEnd = -1;
    _shake = {};
}

Engine::Routine ExtraWords::ShakeContainer() {
    // A shake that starts while another one is under way keeps the first one's resting place;
    // taking the displaced position would leave the counter off centre.
    if (!IsShaking()) _restX = X();
    _shakeEnd = Engine::Time::time() + double(SHAKE_STEPS) * SHAKE_STEP_TIME;
    const float x0 = _restX;
    float direction = 1;
    for (int i = 0; i < SHAKE_STEPS; ++i) {
        const float target = i == SHAKE_STEPS - 1 ? x0 : x0 + direction * SHAKE_AMOUNT;
        MoveXTo(target, SHAKE_STEP_TIME);
        direction = -direction;
        co_await Engine::WaitForSeconds(SHAKE_STEP_TIME);
    }
}

Engine::RoutineHandle ExtraWords::Shake() {
    if (_shake) StopRoutine(_shake);
    _shake = StartRoutine(ShakeContainer());
    return _shake;
}

bool ExtraWords::IsShaking() const { return _moving || Engine::Time::time() < _shakeEnd; }

}  // namespace Pelloran
