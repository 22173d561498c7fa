/*
 * Drives the controller that shows the current area and plays a task's clear, frame by frame on
 * the virtual clock. Each test registers templates and sets the position first, because the
 * controller loads its area while it is being made. A clear with a collected object runs the
 * object's finish, then the effect, then the callback; without such an object it starts at the
 * effect. The tests time these stages and also cover a missing template, an interrupted finish and
 * overlapping clears.
 */
#include <gtest/gtest.h>

#include "IslandFixture.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "island/AreaController.h"
#include "island/ClearEffect.h"
#include "island/IslandState.h"

using namespace Engine;
using Mivaro::AreaController;
using Mivaro::AreaObject;
using State = AreaObject::State;

namespace {

class AreaControllerTest : public IslandTest {
protected:
    // The "Home" scene's part that shows the area: a root for the view and a clear effect.
    AreaController* MakeController() {
        // The island object starts inactive so that the root and the effect are assigned before
        // the controller wakes up. After activation one frame runs, and callers find the area
        // already loaded.
        Canvas* canvas = MakeCanvas();
        GameObject* g = GameObject::CreateUI("Island", canvas->transform(), false);
        GameObject* root = GameObject::CreateUI("AreaRoot", g->transform());
        GameObject* effect = GameObject::CreateUI("ClearEffect", g->transform());
        effect->AddComponent<Mivaro::ClearEffect>();
        auto* c = g->AddComponent<AreaController>();
        c->SetRoot(root->transform());
        c->SetClearEffect(effect);
        g->SetActive(true);
        Step();
        return c;
    }
    // Runs frames until `done` or `seconds` of the virtual clock have passed; the time it took.
    float RunUntil(const bool& done, float seconds) {
        // `done` is a reference, so a callback that sets the caller's variable during Step ends
        // the loop. The unscaled clock keeps the limit working at time scale 0. On a timeout the
        // result is about `seconds`, which then fails the callers' duration checks.
        double start = Time::unscaledTime();
        while (!done && Time::unscaledTime() - start < seconds) Step();
        return float(Time::unscaledTime() - start);
    }
};

TEST_F(AreaControllerTest, LoadAreaShowsTheRecordsAreaAndAreaZeroLoadsTheFirst) {
    struct Case {
        int recordArea;
        const char* shownTemplate;
    };
    RegisterArea(1, Tasks(2));
    RegisterArea(2, Tasks(3));
    // A record with area 0 gets the same template as one with area 1. Each pass destroys its
    // controller and steps a frame, so the next one starts without it.
    for (Case c : {Case{0, "area_1"}, Case{1, "area_1"}, Case{2, "area_2"}}) {
        SetStage(c.recordArea, 0);
        AreaController* controller = MakeController();
        ASSERT_NE(controller->LoadedView(), nullptr) << c.recordArea;
        EXPECT_EQ(controller->LoadedView()->gameObject()->name, c.shownTemplate);
        EXPECT_FALSE(controller->ClearEffectShowing());
        Destroy(controller->gameObject());
        Step();
    }
}

TEST_F(AreaControllerTest, LoadAreaReplacesTheShownView) {
    RegisterArea(1, Tasks(2));
    RegisterArea(2, Tasks(3));
    SetStage(1, 1);
    AreaController* controller = MakeController();
    // A Ref reads as null once its object is destroyed, so the old view can be checked after the
    // reload; a plain pointer would dangle.
    Ref<GameObject> first(controller->LoadedView()->gameObject());
    SetStage(2, 0);
    controller->LoadArea();
    Step();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(controller->LoadedView()->gameObject()->name, "area_2");
    EXPECT_EQ(controller->LoadedView()->AllObjects().size(), 3u);
}

TEST_F(AreaControllerTest, AMissingTemplateIsLoggedAndAClearStillShowsTheEffectAndCallsBack) {
    SetStage(5, 0);  // no "Prefab/Area/area_5"
    AreaController* controller = MakeController();
    EXPECT_EQ(controller->LoadedView(), nullptr);
    int named = 0;
    // The path must be logged exactly once: neither silence nor a repeat in each frame passes.
    for (auto& l : logs)
        if (l.find("Prefab/Area/area_5") != std::string::npos) ++named;
    EXPECT_EQ(named, 1);

    // Real time: a stopped game clock does not hold the callback back.
    Time::SetTimeScale(0);
    bool done = false;
    controller->ClearTask(0, [&] { done = true; });
    Step();
    EXPECT_TRUE(controller->ClearEffectShowing());
    float took = RunUntil(done, 5);
    EXPECT_TRUE(done);
    EXPECT_NEAR(took, AreaController::CLEAR_EFFECT_SECONDS, 0.05f);
    EXPECT_FALSE(controller->ClearEffectShowing());
}

TEST_F(AreaControllerTest, ATaskWithoutAnObjectOnlyShowsTheEffect) {
    // Task02 is left out, and collecting stops at the gap. Task03 exists in the template but the
    // view doesn't know it, so clearing task 3 finds no object to animate.
    RegisterArea(1, {{"Task00"}, {"Task01"}, {"Task03"}});
    SetStage(1, 0);
    AreaController* controller = MakeController();
    GameObject* task3 = Child(Child(controller->LoadedView()->gameObject(), "Land"), "Task03");
    bool done = false;
    controller->ClearTask(3, [&] { done = true; });
    Step();
    EXPECT_TRUE(controller->ClearEffectShowing());
    // A collected object with these states would have been hidden at position 0, so being active
    // shows that neither the view nor the clear touched it.
    EXPECT_TRUE(task3->activeSelf());  // the template's look, untouched
    EXPECT_FALSE(task3->GetComponent<AreaObject>()->IsPlayingFinish());
    EXPECT_NEAR(RunUntil(done, 5), AreaController::CLEAR_EFFECT_SECONDS, 0.05f);
}

// The object's finish first, then 3 s of the effect, then the callback.
TEST_F(AreaControllerTest, AClearPlaysTheFinishThenTheEffect) {
    struct Case {
        const char* name;
        State defaultState, resultState;
        float animation;
        bool activeAfter;
    };
    // Both directions are needed: the one that appears must be activated before it can animate,
    // and the one that goes away must stay active until its animation has ended.
    for (Case c : {Case{"appears", State::OFF, State::ON, ON_SECONDS, true},
                   Case{"goes away", State::ON, State::OFF, OFF_SECONDS, false}}) {
        // Both passes register area 2 with different states, so the earlier template is dropped
        // first.
        Resources::ClearPrefabs();
        RegisterArea(2, {{"Task00"}, {"Task01"}, {"Task02", c.defaultState, c.resultState}});
        SetStage(2, 2);
        AreaController* controller = MakeController();
        AreaObject* object = controller->LoadedView()->ObjectFor(2);
        // At position 2 of area 2, task 2 is the current, unfinished one and shows its default
        // look.
        EXPECT_EQ(object->gameObject()->activeSelf(), c.defaultState == State::ON) << c.name;
        bool done = false;
        controller->ClearTask(2, [&] { done = true; });
        // No frame has run since ClearTask, so the finish starts within the call itself, and even
        // an object that was hidden is active by now.
        EXPECT_TRUE(object->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(object->IsPlayingFinish()) << c.name;
        EXPECT_FALSE(controller->ClearEffectShowing());

        nlohmann::json mid = Mivaro::DescribeIsland();
        EXPECT_EQ(mid["objects"][2]["finishing"], true);

        double start = Time::unscaledTime();
        // The 2 s limit, well above both clip lengths, turns a finish that never ends into a
        // failed check instead of a hang.
        while (object->IsPlayingFinish() && Time::unscaledTime() - start < 2) {
            EXPECT_FALSE(controller->ClearEffectShowing()) << c.name;
            Step();
        }
        EXPECT_NEAR(Time::unscaledTime() - start, c.animation, 0.05) << c.name;
        EXPECT_TRUE(object->ShowsResult()) << c.name;
        EXPECT_EQ(object->gameObject()->activeSelf(), c.activeAfter) << c.name;
        // Checked without another Step: the effect has to begin in the same frame in which the
        // finish ends, with no gap between them.
        EXPECT_TRUE(controller->ClearEffectShowing()) << c.name;
        EXPECT_FALSE(done);
        // Timed from the start of the effect. For "appears" the callback therefore comes about 0.6
        // + 3 = 3.6 s after ClearTask.
        EXPECT_NEAR(RunUntil(done, 5), AreaController::CLEAR_EFFECT_SECONDS, 0.05f) << c.name;
        EXPECT_TRUE(done);
        nlohmann::json after = Mivaro::DescribeIsland();
        EXPECT_EQ(after["objects"][2]["look"], "result");
        EXPECT_EQ(after["objects"][2]["active"], c.activeAfter);
        EXPECT_EQ(after["objects"][2]["finishing"], false);
        EXPECT_EQ(after["clearEffect"], false);
        Destroy(controller->gameObject());
        Step();
    }
}

TEST_F(AreaControllerTest, AnObjectDeactivatedDuringItsFinishNeverCallsBack) {
    RegisterArea(1, Tasks(2));
    SetStage(1, 0);
    AreaController* controller = MakeController();
    AreaObject* object = controller->LoadedView()->ObjectFor(0);
    bool done = false;
    controller->ClearTask(0, [&] { done = true; });
    // Few enough frames to land inside the 0.6 s finish, so the deactivation interrupts it.
    Step(5);
    object->gameObject()->SetActive(false);
    EXPECT_FALSE(object->IsPlayingFinish());
    // Longer than the finish and the effect together, so a callback that was merely late would
    // show up here.
    Step(60 * 5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(controller->ClearEffectShowing());
}

TEST_F(AreaControllerTest, TwoClearsInARowBothCallBackAndTheEffectEndsAfterTheLast) {
    RegisterArea(1, {{"Task00"}});
    SetStage(1, 0);
    AreaController* controller = MakeController();
    int calls = 0;
    // The area has only Task00, so tasks 4 and 5 go straight to the effect and the timing has no
    // finish in it.
    controller->ClearTask(4, [&] { ++calls; });
    Step(60);
    controller->ClearTask(5, [&] { ++calls; });
    // At 60 steps a second the first effect is due at step 180 and the second at 60 + 180 = 240.
    // This stops at step 190, between the two, and the last Step(60) reaches 250.
    Step(60 * 2 + 10);
    EXPECT_EQ(calls, 1);
    // The first clear's end must not hide the effect while the second is still running.
    EXPECT_TRUE(controller->ClearEffectShowing());
    Step(60);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(controller->ClearEffectShowing());
}

}  // namespace
