/*
 * Plays one animator trigger to its end, then calls back; the Ref is read again after the frame's
 * wait.
 */
#include "dialogs/DialogAnimation.h"

#include "dialogs/WaitAnimator.h"

namespace Mivaro {

Engine::Routine AnimatorTriggerRoutine(Engine::Ref<Engine::Animator> animator, int trigger,
                                       std::function<void()> atEnd) {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
    co_await Engine::NextFrame();
    // Named, not a temporary: see InAppReviewRoutine.
    WaitAnimator played(animator.Get());
    co_await played;
    // Calling an empty std::function would throw.
    if (atEnd) atEnd();
}

}  // namespace Mivaro
