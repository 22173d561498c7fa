#pragma once
#include "engine/Animator.h"
#include "engine/Component.h"

namespace Mivaro {

// A part of a dialog with an animation of its own, played with the dialog's "Open" and "Close"
// (the dialog does not wait for it).
class RootCanvasDialogAnimation : public Engine::Component {
public:
    Engine::Animator* Animator() const { return _animator.Get(); }
    void SetAnimator(Engine::Animator* animator) { _animator = animator; }

    void PlayOpenAnimation();
    void PlayCloseAnimation();
    void StopAnimation();

private:
    void Play(int trigger, int cancelled);
    Engine::Ref<Engine::Animator> _animator;
    Engine::RoutineHandle _animationRoutine;
};

}  // namespace Mivaro
