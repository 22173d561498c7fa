/*
 * Runs a dialog's open and close animations, one at a time, and tells the caller when one has
 * ended. The host calls PlayOpenAnimation and PlayCloseAnimation; with an animator both go through
 * StartAnimation, which replaces whatever routine is running, and then start the child parts
 * without waiting for them. _animationRoutine and _running belong together and are set and cleared
 * as a pair. The canvas and the focus group are fetched from the dialog's object on demand.
 */
#include "dialogs/RootCanvasDialog.h"

#include "ui_style/Style.h"

#include "core/Constants.h"
#include "dialogs/DialogAnimation.h"
#include "dialogs/RootCanvas.h"
#include "dialogs/RootCanvasDialogAnimation.h"
#include "engine/GameObject.h"
#include "engine/Scheduler.h"

namespace Mivaro {

RootCanvas* RootCanvasDialog::Root() const { return _root.Get(); }
void RootCanvasDialog::SetRoot(RootCanvas* root) { _root = root; }

Engine::Canvas* RootCanvasDialog::Canvas() {
    if (!_canvas) _canvas = GetComponent<Engine::Canvas>();
    return _canvas.Get();
}

int RootCanvasDialog::SortingOrder() {
    Engine::Canvas* c = Canvas();
    return c ? c->sortingOrder : 0;
}

void RootCanvasDialog::SetSortingOrder(int order) {
    if (Engine::Canvas* c = Canvas()) {
        // An order of its own only counts on a canvas that draws separately.
        c->overrideSorting = true;
        c->sortingOrder = order;
    }
}

void RootCanvasDialog::RemoveFromCanvas() {
    if (RootCanvas* root = Root()) root->RemoveDialog(this);
}

bool RootCanvasDialog::IsOpening() const {
    // _running tells which animation it is, the scheduler whether it still plays. A routine
    // stopped from outside never reaches its end step and would leave _running set.
    return _running == Running::Open && Engine::Scheduler::Get().IsRunning(_animationRoutine);
}

bool RootCanvasDialog::IsClosing() const {
    return _running == Running::Close && Engine::Scheduler::Get().IsRunning(_animationRoutine);
}

void RootCanvasDialog::PlayOpenAnimation(Engine::Action<> onCompleted) {
    // Without an animator the completion runs before this call returns, so callers must have their
    // own state ready beforehand.
    if (!Animator()) {
        Engine::Invoke(onCompleted);
        return;
    }
    StartAnimation(Running::Open, Constants::AnimationKey::Open, std::move(onCompleted));
    PlayChildAnimations(true);
}

void RootCanvasDialog::PlayCloseAnimation(Engine::Action<> onCompleted) {
    if (!Animator()) {
        Engine::Invoke(onCompleted);
        return;
    }
    if (IsClosing()) return;
    StartAnimation(Running::Close, Constants::AnimationKey::Close, std::move(onCompleted));
    PlayChildAnimations(false);
}

void RootCanvasDialog::StartAnimation(Running which, int trigger, Engine::Action<> onCompleted) {
    // The stopped routine does not reach its end step, so the onCompleted of an open that is cut
    // short is dropped.
    if (_animationRoutine) StopRoutine(_animationRoutine);
    _animationRoutine = {};
    _running = Running::None;
    // A close that cuts the open short must not be taken over by the open's trigger still waiting
    // in the animator (and the other way round).
    if (Engine::Animator* a = Animator()) {
        a->ResetTrigger(which == Running::Open ? Constants::AnimationKey::Close : Constants::AnimationKey::Open);
    }
    Engine::Ref<RootCanvasDialog> self(this);
    auto atEnd = [self, onCompleted = std::move(onCompleted)] {
        // The state is cleared before onCompleted runs, since that callback may start another
        // animation, whose handle a later clearing would wipe out. The Ref covers a dialog
        // destroyed in the meantime; onCompleted runs even then.
        if (RootCanvasDialog* d = self.Get()) {
            d->_animationRoutine = {};
            d->_running = Running::None;
        }
        Engine::Invoke(onCompleted);
    };
    // Set before the start, so that the failed case below ends like a played one, with atEnd
    // putting it back to None.
    _running = which;
    const Engine::RoutineHandle handle = StartRoutine(AnimatorTriggerRoutine(_animator, trigger, atEnd));
    if (handle) {
        _animationRoutine = handle;
    } else {
        // An inactive dialog cannot play anything: it moves on at once, so its callbacks still run.
        atEnd();
    }
}

void RootCanvasDialog::PlayChildAnimations(bool open) {
    for (RootCanvasDialogAnimation* part : gameObject()->GetComponentsInChildren<RootCanvasDialogAnimation>()) {
        if (!part->isActiveAndEnabled()) continue;
        if (open)
            part->PlayOpenAnimation();
        else
            part->PlayCloseAnimation();
    }
}

Engine::FocusGroup* RootCanvasDialog::Focus() {
    // A group that came with the template keeps its own ring style; the palette applies only to
    // one made here.
    if (Engine::FocusGroup* focus = GetComponent<Engine::FocusGroup>()) return focus;
    auto* focus = gameObject()->AddComponent<Engine::FocusGroup>();
    focus->ringColor = Style::Palette::FOCUS;
    focus->ringWidth = Style::Space::FOCUS_RING_WIDTH;
    return focus;
}

}  // namespace Mivaro
