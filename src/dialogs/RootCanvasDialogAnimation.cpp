/*
 * Plays a dialog part's open or close trigger, each call replacing the routine still running, so
 * the latest request wins.
 */
#include "dialogs/RootCanvasDialogAnimation.h"

#include "core/Constants.h"
#include "dialogs/DialogAnimation.h"

namespace Mivaro {

void RootCanvasDialogAnimation::PlayOpenAnimation() {
    Play(Constants::AnimationKey::Open, Constants::AnimationKey::Close);
}

void RootCanvasDialogAnimation::PlayCloseAnimation() {
    Play(Constants::AnimationKey::Close, Constants::AnimationKey::Open);
}

void RootCanvasDialogAnimation::StopAnimation() {
    if (_animationRoutine) StopRoutine(_animationRoutine);
    _animationRoutine = {};
}

void RootCanvasDialogAnimation::Play(int trigger, int cancelled) {
    StopAnimation();
    // The opposite trigger may still be waiting in the animator and would otherwise fire after
    // this one.
    if (Engine::Animator* a = Animator()) a->ResetTrigger(cancelled);
    Engine::Ref<RootCanvasDialogAnimation> self(this);
    _animationRoutine = StartRoutine(AnimatorTriggerRoutine(_animator, trigger, [self] {
        // Emptied at the end, so a later StopAnimation finds nothing to stop.
        if (RootCanvasDialogAnimation* part = self.Get()) part->_animationRoutine = {};
    }));
}

}  // namespace Mivaro
