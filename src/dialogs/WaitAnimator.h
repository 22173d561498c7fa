#pragma once
#include "engine/Animator.h"
#include "engine/Routine.h"

namespace Mivaro {

// A wait for the state layer 0 of an animator is in when the wait is made: it ends once that
// state has played through once or the layer has moved on to another state (never during a
// cross-fade). A routine awaits it: `co_await WaitAnimator(animator);`.
class WaitAnimator {
public:
    explicit WaitAnimator(Engine::Animator* animator);
    bool KeepWaiting() const;

    Engine::WaitUntil operator co_await() const;

private:
    Engine::Ref<Engine::Animator> _animator;
    int _animationHash = 0;
};

}  // namespace Mivaro
