#include "dialogs/WaitAnimator.h"

namespace Mivaro {

WaitAnimator::WaitAnimator(Engine::Animator* animator) : _animator(animator) {
    if (animator) _animationHash = animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
}

bool WaitAnimator::KeepWaiting() const {
    Engine::Animator* a = _animator.Get();
    if (!a) return false;  // gone: nothing left to wait for
    if (a->IsInTransition(0)) return true;
    const Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    return info.fullPathHash == _animationHash && info.normalizedTime < 1.0f;
}

Engine::WaitUntil WaitAnimator::operator co_await() const {
    WaitAnimator copy = *this;
    return Engine::WaitUntil([copy] { return !copy.KeepWaiting(); });
}

}  // namespace Mivaro
