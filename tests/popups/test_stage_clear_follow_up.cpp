/*
 * Drives StageClearFollowUp through the steps that follow a finished stage and checks their order.
 * The fixture replaces the component's actions with ones that append a line to a shared list, so a
 * test calls Run, moves the virtual clock on and compares the list with what it expects. The two
 * steps that finish later hand their callbacks to the fixture, and the sequence stands still until
 * the test fires them. After and Done clear the list first, so what they return covers just that
 * stretch of time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UserData.h"
#include "engine/GameObject.h"
#include "popups/StageClearFollowUp.h"
#include "services/RemoteConfig.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

using Pelloran::ClearData;
using Pelloran::StageClearFollowUp;

namespace {

// The follow-up with recording actions, on the virtual clock (frames of 0.1 s). The island's
// clear and the area-clear window call back only when the test says they are done.
class FollowUpTest : public HeadlessAppTest {
protected:
    FollowUpTest() : HeadlessAppTest(0.1f) {}
    void SetUp() override {
        HeadlessAppTest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi_followup");
        // The remote values are static and outlive a test, and two tests change the ad interval,
        // so they are reset both here and in TearDown.
        Mivaro::RemoteConfig::ResetToDefaults();
        follow = Engine::GameObject::Create("Popups")->AddComponent<StageClearFollowUp>();
        auto rec = [this](const std::string& what) { return [this, what] { calls.push_back(what); }; };
        follow->enableBlocker = rec("blocker on");
        follow->disableBlocker = rec("blocker off");
        // The area id is read when the action runs, not when it is set up, so the recorded line
        // shows which area was current at the moment of loading.
        follow->loadArea = [this] {
            calls.push_back("load area " + std::to_string(Mivaro::UserData::Instance().stage.current_area_id));
        };
        follow->showInterstitial = rec("interstitial");
        follow->showReviewConfirm = rec("review");
        follow->showMessageWithKey = [this](const std::string& key) { calls.push_back("message " + key); };
        follow->allAreaFinished = rec("island finished");
        follow->clearTask = [this](int task, Engine::Action<> done) {
            calls.push_back("clear task " + std::to_string(task));
            // Kept and not called: the follow-up stays at this step until the test passes the
            // callback to Done.
            clearDone = std::move(done);
        };
        follow->openAreaClear = [this](int area, Engine::Action<> removed) {
            calls.push_back("area clear " + std::to_string(area));
            windowRemoved = std::move(removed);
        };
    }
    void TearDown() override {
        Mivaro::RemoteConfig::ResetToDefaults();
        dirs.reset();
        HeadlessAppTest::TearDown();
    }
    void Area(int area) { Mivaro::UserData::Instance().stage.current_area_id = area; }
    // Seconds of the virtual clock, then what happened meanwhile.
    std::vector<std::string> After(float seconds) {
        calls.clear();
        // Ten frames make a second. Adding 0.5 rounds to the nearest frame, so 0.9 s gives
        // int(9.5) = 9 even if the float product falls a little short of 9.
        Step(int(seconds * 10 + 0.5f));
        return calls;
    }
    std::vector<std::string> Done(Engine::Action<>& callback) {
        calls.clear();
        // The member is emptied before the call, so a callback fires once and anything stored in
        // the member during the call is kept. An empty callback is skipped, but the clock still
        // steps.
        Engine::Action<> c = std::move(callback);
        callback = nullptr;
        if (c) c();
        Step();
        return calls;
    }
    using Calls = std::vector<std::string>;

    std::unique_ptr<Support::GameDirs> dirs;
    StageClearFollowUp* follow = nullptr;
    Calls calls;
    Engine::Action<> clearDone, windowRemoved;
};

// The fields go by position: task, stage, cleared area, then the flags for a task clear, an area
// clear and the last task of all.
ClearData TaskClear(int task, int stage) { return {task, stage, 0, true, false, false}; }

}  // namespace

TEST_F(FollowUpTest, ATaskClearWaitsOneSecondPlaysTheClearThenTheReviewOrAnInterstitial) {
    struct Case {
        int area, task;
        const char* after;
    };
    // After the fifth task of area 1 the review request; after any other task an interstitial.
    const Case cases[] = {{1, 4, "review"}, {1, 3, "interstitial"}, {1, 0, "interstitial"},
                          {2, 4, "interstitial"}, {4, 4, "interstitial"}};
    for (const Case& c : cases) {
        Area(c.area);
        calls.clear();
        follow->Run(TaskClear(c.task, 5));
        EXPECT_EQ(calls, Calls{"blocker on"});
        // Nine frames have passed here, and the clear has to come with the tenth.
        EXPECT_EQ(After(0.9f), Calls{}) << "nothing before the second is up";
        EXPECT_EQ(After(0.1f), Calls{"clear task " + std::to_string(c.task)});
        EXPECT_EQ(After(5), Calls{}) << "the blocker stays while the island plays the clear";
        EXPECT_TRUE(follow->Running());
        EXPECT_EQ(Done(clearDone), (Calls{"blocker off", c.after})) << "area " << c.area << " task " << c.task;
        EXPECT_FALSE(follow->Running());
    }
}

TEST_F(FollowUpTest, AnAreaClearOpensTheWindowForTheOldAreaAndLoadsTheNewOneOnlyAfterIt) {
    for (int area : {1, 2, 3}) {
        // Run gets the cleared area in its third field, while the current area is already the next
        // one. For area 1 the window must name 1 and the load that follows must name 2.
        Area(area + 1);  // the position has moved on already
        calls.clear();
        follow->Run({5, 3, area, false, true, false});
        EXPECT_EQ(calls, Calls{"blocker on"});
        EXPECT_EQ(After(1), Calls{"clear task 5"});
        EXPECT_EQ(Done(clearDone), (Calls{"blocker off", "area clear " + std::to_string(area)}));
        EXPECT_EQ(After(10), Calls{}) << "the old area stays while the window is open";
        EXPECT_EQ(Done(windowRemoved), (Calls{"load area " + std::to_string(area + 1), "interstitial"}));
    }
}

TEST_F(FollowUpTest, TheVeryLastTaskShowsOnlyTheFinalMessageEveryTime) {
    Area(4);
    for (int time = 0; time < 2; ++time) {
        calls.clear();
        // Both the task flag and the last flag are set, and the last flag wins: neither the
        // island's clear nor an interstitial is asked for. The second round on the same component
        // shows that nothing remembers the first.
        follow->Run({7, 3, 0, true, false, true});
        EXPECT_EQ(calls, Calls{"blocker on"});
        EXPECT_EQ(After(0.9f), Calls{});
        // The island is finished (the ladder opens) as the final message shows, not before.
        EXPECT_EQ(After(0.1f), (Calls{"blocker off", "message ui_all_area_finished", "island finished"}));
        EXPECT_EQ(After(5), Calls{});
    }
}

TEST_F(FollowUpTest, PlainStagesAskForAnInterstitialEveryIntervalStages) {
    struct Case {
        int interval;
        std::vector<int> stagesWithAd;
    };
    // Stages count from 0, so an ad is due when stage + 1 is a multiple of the interval: interval
    // 3 gives stages 2, 5 and 8. Zero and negative intervals turn these ads off.
    const Case cases[] = {{3, {2, 5, 8}}, {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {4, {3, 7}}, {0, {}}, {-2, {}}};
    for (const Case& c : cases) {
        Mivaro::RemoteConfig::INTERSTITIAL_AD_INTERVAL = c.interval;
        std::vector<int> withAd;
        for (int stage = 0; stage < 10; ++stage) {
            calls.clear();
            follow->Run({0, stage, 0, false, false, false});
            // 15 frames are 1.5 s, longer than the wait after a clear, so a late action would show
            // up too. The exact comparison below also proves that a plain stage never touches the
            // blocker.
            Step(15);
            if (calls == Calls{"interstitial"}) withAd.push_back(stage);
            else EXPECT_EQ(calls, Calls{}) << "stage " << stage;
        }
        EXPECT_EQ(withAd, c.stagesWithAd) << "interval " << c.interval;
    }
}

TEST_F(FollowUpTest, TaskAndAreaClearsAskForAnInterstitialWhateverTheInterval) {
    Mivaro::RemoteConfig::INTERSTITIAL_AD_INTERVAL = 0;
    Area(2);
    follow->Run(TaskClear(1, 0));
    After(1);
    EXPECT_EQ(Done(clearDone), (Calls{"blocker off", "interstitial"}));
    Area(3);
    follow->Run({6, 1, 2, false, true, false});
    After(1);
    Done(clearDone);
    EXPECT_EQ(Done(windowRemoved), (Calls{"load area 3", "interstitial"}));
}

TEST_F(FollowUpTest, WithoutAnIslandOrAWindowItGoesStraightOn) {
    follow->clearTask = nullptr;
    follow->openAreaClear = nullptr;
    Area(3);
    follow->Run({6, 1, 2, false, true, false});
    // The blocker's first line is missing because After clears what Run recorded. With both
    // actions null, the rest runs through without waiting for a callback.
    EXPECT_EQ(After(1), (Calls{"blocker off", "load area 3", "interstitial"}));
    EXPECT_FALSE(follow->Running());
}

TEST_F(FollowUpTest, TheOneSecondIgnoresTheGameTimeScale) {
    // At scale 0 scaled time stands still, so the wait can end only if it counts unscaled time.
    Engine::Time::SetTimeScale(0);
    Area(1);
    follow->Run(TaskClear(2, 0));
    EXPECT_EQ(After(1), Calls{"clear task 2"});
}
