/*
 * Remembers which state layer 0 was in at construction and polls the animator until that state has
 * finished or been left.
 */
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
    // Time keeps growing in a looping state, so the wait ends after its first loop.
    return info.fullPathHash == _animationHash && info.normalizedTime < 1.0f;
}

void WaitAnimator::await_suspend(Engine::Routine::Handle h) const {
    auto& promise = h.promise();
    promise.wait = Engine::Routine::Wait::Until;
    // The lambda owns a copy, so polling does not depend on the awaited object's lifetime.
    promise.until = [copy = *this] { return !copy.KeepWaiting(); };
    promise.waitFrame = Engine::detail::CurrentFrame();
}

}  // namespace Mivaro
