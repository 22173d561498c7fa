#include "dialogs/SceneTransition.h"

#include "core/Constants.h"
#include "dialogs/WaitAnimator.h"
#include "engine/Scene.h"

namespace Mivaro {

void SceneTransition::TransitionTo(const std::string& sceneName) { StartRoutine(TransitionRoutine(sceneName)); }

Engine::Routine SceneTransition::TransitionRoutine(std::string sceneName) {
    if (Engine::Animator* a = Animator()) a->SetTrigger(Constants::AnimationKey::Open);
    co_await Engine::NextFrame();
    WaitAnimator covered(Animator());
    co_await covered;
    // The host's own open routine waits on the same state; the removal comes after it, so the
    // close is the one that plays.
    if (IsOpening()) {
        Engine::Ref<SceneTransition> self(this);
        Engine::WaitUntil opened([self] { return !self || !self->IsOpening(); });
        co_await opened;
    }
    Engine::SceneManager::LoadScene(sceneName);
    RemoveFromCanvas();
}

}  // namespace Mivaro
