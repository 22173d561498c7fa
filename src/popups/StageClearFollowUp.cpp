/*
 * Plays what follows a finished stage as a chain of delayed calls and callbacks. Run picks one
 * case; all but the plain stage turn the blocker on, wait STEP_DELAY and turn it off before their
 * last steps. The steps hold the component through a Ref and look it up again each time, so a
 * chain stops quietly once the component is gone. _pending counts the waits under way, which is
 * what Running reports.
 */
#include "popups/StageClearFollowUp.h"

#include "core/UserData.h"
#include "engine/Scheduler.h"
#include "services/RemoteConfig.h"

namespace Pelloran {

using Engine::Action;
using Engine::Ref;

// The count drops just before the step runs, so a step that begins another wait raises it again
// itself. The step is called even when the Ref finds nothing, which is why the steps Run passes
// check their own.
void StageClearFollowUp::After(float seconds, Action<> step) {
    ++_pending;
    Ref<StageClearFollowUp> self(this);
    Engine::Tween::DelayedCall(this, seconds, [self, step = std::move(step)] {
        if (StageClearFollowUp* f = self.Get()) --f->_pending;
        if (step) step();
    });
}

// Relies on clearTask calling back exactly once: a second call would lower the count again, and no
// call would leave Running true. Without clearTask the continuation runs at once and nothing is
// counted.
void StageClearFollowUp::ClearTaskThen(int taskId, Action<> then) {
    if (clearTask) {
        ++_pending;
        Ref<StageClearFollowUp> self(this);
        clearTask(taskId, [self, then = std::move(then)] {
            StageClearFollowUp* f = self.Get();
            if (!f) return;
            --f->_pending;
            if (then) then();
        });
    } else if (then) {
        then();
    }
}

void StageClearFollowUp::Run(const ClearData& clear) {
    Ref<StageClearFollowUp> self(this);
    // Tested from the widest result to the narrowest, each ending in a return, so a stage that
    // also finishes its area gets the area's steps and not the task's as well.
    if (clear.IsClearAll) {
        Engine::Invoke(enableBlocker);
        After(STEP_DELAY, [self] {
            StageClearFollowUp* f = self.Get();
            if (!f) return;
            Engine::Invoke(f->disableBlocker);
            Engine::Invoke(f->showMessageWithKey, std::string("ui_all_area_finished"));
            Engine::Invoke(f->allAreaFinished);
        });
        return;
    }
    if (clear.IsClearArea) {
        Engine::Invoke(enableBlocker);
        // Copied out because clear is a reference that may be gone when the delayed step runs.
        const int task = clear.ClearedTaskId, area = clear.ClearedAreaId;
        After(STEP_DELAY, [self, task, area] {
            StageClearFollowUp* f = self.Get();
            if (!f) return;
            f->ClearTaskThen(task, [self, area] {
                StageClearFollowUp* cleared = self.Get();
                if (!cleared) return;
                Engine::Invoke(cleared->disableBlocker);
                // The next area shows only once the window that names the old one is gone.
                auto next = [self] {
                    if (StageClearFollowUp* closed = self.Get()) {
                        Engine::Invoke(closed->loadArea);
                        Engine::Invoke(closed->showInterstitial);
                    }
                };
                // The open window is not counted in _pending, so this chain no longer keeps
                // Running true while the window is up.
                if (cleared->openAreaClear)
                    cleared->openAreaClear(area, next);
                else
                    next();
            });
        });
        return;
    }
    if (clear.IsClearTask) {
        Engine::Invoke(enableBlocker);
        const int task = clear.ClearedTaskId;
        After(STEP_DELAY, [self, task] {
            StageClearFollowUp* f = self.Get();
            if (!f) return;
            f->ClearTaskThen(task, [self, task] {
                StageClearFollowUp* cleared = self.Get();
                if (!cleared) return;
                Engine::Invoke(cleared->disableBlocker);
                // The area is read from the saved position at this moment, while the task is the
                // one captured when Run was called.
                if (Mivaro::UserData::Instance().stage.current_area_id == REVIEW_AREA_ID && task == REVIEW_TASK_ID)
                    Engine::Invoke(cleared->showReviewConfirm);
                else
                    Engine::Invoke(cleared->showInterstitial);
            });
        });
        return;
    }
    // A plain stage: every k-th stage of a task, none when k is below 1.
    const int32_t k = Mivaro::RemoteConfig::INTERSTITIAL_AD_INTERVAL;
    // The index counts from 0, hence the + 1: with k = 3, indexes 2, 5 and 8 qualify. Testing k
    // first keeps a 0 away from the remainder.
    if (k >= 1 && (int64_t(clear.ClearedStageIndex) + 1) % k == 0) Engine::Invoke(showInterstitial);
}

}  // namespace Pelloran
