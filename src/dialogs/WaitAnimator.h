#pragma once
#include "engine/Animator.h"
#include "engine/Routine.h"

namespace Mivaro {

// A wait for the state layer 0 of an animator is in when the wait is made: it ends once that
// state has played through once or the layer has moved on to another state (never during a
// cross-fade). A routine awaits it as a named local: `WaitAnimator w(animator); co_await w;`.
class WaitAnimator {
public:
    explicit WaitAnimator(Engine::Animator* animator);
    bool KeepWaiting() const;

    // Awaited as it is (no awaiter object is made for it).
    bool await_ready() const { return !KeepWaiting(); }
    void await_suspend(Engine::Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    Engine::Ref<Engine::Animator> _animator;
    int _animationHash = 0;
};

}  // namespace Mivaro
