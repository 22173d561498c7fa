#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "puzzle/StageProgress.h"

namespace Pelloran {

// What follows a finished stage on the island once the level-complete popup has closed: after a
// task, its object's clear on the island view, then the review request (fifth task of area 1) or
// an interstitial; after an area, the clear, the area-clear window, the next area and an
// interstitial; after the very last task, the final message; after a plain stage, an
// interstitial every INTERSTITIAL_AD_INTERVAL stages. It lives on an object that stays active
// for the scene, so its timers outlast the popup's fade.
class StageClearFollowUp : public Engine::Component {
public:
    // Seconds of unscaled time before each island step.
    static constexpr float STEP_DELAY = 1.0f;
    // The review request comes after this task of this area.
    static constexpr int REVIEW_AREA_ID = 1;
    static constexpr int REVIEW_TASK_ID = 4;

    // How it reaches the scene around it, set by the scene; each is looked up when its step runs
    // and a missing one is skipped (a missing clear or window goes straight on).
    Engine::Action<> enableBlocker;
    Engine::Action<> disableBlocker;
    // Plays the clear of a task on the island view, then calls back.
    Engine::Action<int, Engine::Action<>> clearTask;
    // Opens the area-clear window for an area; calls back once the window is gone.
    Engine::Action<int, Engine::Action<>> openAreaClear;
    // Shows the area of the saved position.
    Engine::Action<> loadArea;
    Engine::Action<> showInterstitial;
    Engine::Action<> showReviewConfirm;
    // An OK message box with the text of a string key.
    Engine::Action<const std::string&> showMessageWithKey;
    // The final message "ui_all_area_finished" shows: the island is finished (the ladder opens).
    Engine::Action<> allAreaFinished;

    // Starts the follow-up of one finished stage.
    void Run(const ClearData& clear);
    // Whether a follow-up is between its steps.
    bool Running() const { return _pending > 0; }

private:
    void After(float seconds, Engine::Action<> step);
    void ClearTaskThen(int taskId, Engine::Action<> then);
    int _pending = 0;
};

}  // namespace Pelloran
