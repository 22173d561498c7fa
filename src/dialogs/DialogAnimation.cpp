#include "dialogs/DialogAnimation.h"

#include "dialogs/WaitAnimator.h"

namespace Mivaro {

Engine::Routine AnimatorTriggerRoutine(Engine::Ref<Engine::Animator> animator, int trigger,
                                       std::function<void()> atEnd) {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
    co_await Engine::NextFrame();
    co_await WaitAnimator(animator.Get());
    if (atEnd) atEnd();
}

}  // namespace Mivaro
