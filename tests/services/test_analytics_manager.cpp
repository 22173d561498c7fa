/*
 * Checks which analytics calls reach the service and what ends up in its log. Tests that install
 * the shared recorder as the sink compare its list of calls exactly, so order and count matter as
 * well as names. The last test installs no sink and reads the log file instead. A stage clear sets
 * its user property whether or not analytics is ready, while events go out only once it is.
 */
#include <nlohmann/json.hpp>

#include "ServicesTestEnv.h"

using Mivaro::AnalyticsManager;

class AnalyticsManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        recorder = std::make_shared<RecordingAnalytics>();
    }
    // Starts the services and runs frames until they have answered.
    void StartServices() {
        Mivaro::ServicesManager::Initialize();
        // Initialize returns before anything has answered. Readiness takes two Frame() calls in
        // the test of early events below, so six frames leave room to spare.
        Frame(6);
    }
    std::shared_ptr<RecordingAnalytics> recorder;
};

TEST_F(AnalyticsManagerTest, EveryEventByName) {
    Platform::Analytics::SetSink(recorder);
    StartServices();
    ASSERT_TRUE(AnalyticsManager::IsInitialized());
    struct Case {
        std::function<void()> send;
        std::vector<std::string> calls;
    };
    // A stage clear sets its property before it sends the event, and the value joins the three
    // arguments with underscores: 4, 11, 23 gives "4_11_23". The ad and tracking events carry
    // their argument in the name itself, sign included, so -1 ends in "_-1".
    const Case cases[] = {
        {[] { AnalyticsManager::SendStageClear(1, 2, 0); }, {"orkfnlelw=1_2_0", "ev_stage_clear"}},
        {[] { AnalyticsManager::SendStageClear(2, 0, 4); }, {"orkfnlelw=2_0_4", "ev_stage_clear"}},
        {[] { AnalyticsManager::SendStageClear(4, 11, 23); }, {"orkfnlelw=4_11_23", "ev_stage_clear"}},
        {[] { AnalyticsManager::SendOpenReviewConfirmEvent(); }, {"ev_review_confirm_open"}},
        {[] { AnalyticsManager::SendReviewConfirmToOkEvent(); }, {"ev_review_confirm_ok"}},
        {[] { AnalyticsManager::SendInterstitialAd("level_end"); }, {"ev_ad_interstitial_level_end"}},
        {[] { AnalyticsManager::SendRewardVideoAd("hint"); }, {"ev_ad_video_hint"}},
        {[] { AnalyticsManager::SendAppTrackingStatus(3); }, {"ev_app_track_status_3"}},
        {[] { AnalyticsManager::SendAppTrackingStatus(-1); }, {"ev_app_track_status_-1"}},
    };
    for (const auto& c : cases) {
        // One recorder serves all cases, so it is emptied to leave only this case's calls for the
        // comparison.
        recorder->calls.clear();
        c.send();
        EXPECT_EQ(recorder->calls, c.calls);
    }
}

TEST_F(AnalyticsManagerTest, EventsBeforeReadinessAreDroppedNotQueued) {
    Platform::Analytics::SetSink(recorder);
    Mivaro::ServicesManager::Initialize();
    AnalyticsManager::SendStageClear(1, 0, 1);  // before anything answered
    Frame();                                    // the services are up; analytics checks again
    EXPECT_FALSE(AnalyticsManager::IsInitialized());
    // Sent between the services coming up and analytics becoming ready. It has no property to set,
    // so it leaves no trace in the recorder.
    AnalyticsManager::SendReviewConfirmToOkEvent();
    Frame();
    ASSERT_TRUE(AnalyticsManager::IsInitialized());
    AnalyticsManager::SendStageClear(1, 0, 2);
    // The property is set every time; only the event after readiness is sent, and nothing earlier
    // turns up late.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"orkfnlelw=1_0_1", "orkfnlelw=1_0_2", "ev_stage_clear"}));
}

TEST_F(AnalyticsManagerTest, ServicesOffSendNoEventAndRecordNothing) {
    struct Case {
        const char* name;
        std::function<void()> switchOff;
    };
    const Case cases[] = {
        {"settings", [] { ASSERT_TRUE(Mivaro::Settings::LoadFromText(kServicesOff)); }},
        {"flag", [] { Platform::Services::SetSwitchedOff(true); }},
    };
    for (const auto& c : cases) {
        Platform::Services::Reset();
        ResetFacades();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(kServicesOn));
        // Comes after the resets and the reload, since loading the settings again would undo the
        // first case's switch, and before the services start.
        c.switchOff();
        // The game's calls still reach the analytics service...
        Platform::Analytics::SetSink(recorder);
        recorder->calls.clear();
        StartServices();
        EXPECT_FALSE(Mivaro::ServicesManager::IsInitialized()) << c.name;
        EXPECT_FALSE(AnalyticsManager::IsInitialized()) << c.name;
        AnalyticsManager::SendStageClear(1, 0, 3);
        AnalyticsManager::SendOpenReviewConfirmEvent();
        EXPECT_EQ(recorder->calls, std::vector<std::string>{"orkfnlelw=1_0_3"}) << c.name;
        // ...which records none of them.
        Platform::Analytics::SetSink(nullptr);
        // With no sink, this call would go to the log file, as the next test shows. The empty data
        // directory proves that it stops short of that.
        AnalyticsManager::SendStageClear(1, 0, 3);
        EXPECT_TRUE(fs::is_empty(data)) << c.name;
        EXPECT_FALSE(Platform::CrashReporter::IsCollecting()) << c.name;
    }
}

TEST_F(AnalyticsManagerTest, AClearedLevelLandsInTheLog) {
    StartServices();
    ASSERT_TRUE(Mivaro::ServicesManager::IsInitialized());
    EXPECT_TRUE(Platform::CrashReporter::IsCollecting());
    AnalyticsManager::SendStageClear(2, 0, 4);
    auto lines = ReadLines(data / Platform::Analytics::LOG_FILE);
    // An assertion, because the lines are indexed right after it. One stage clear makes two lines,
    // the property first.
    ASSERT_EQ(lines.size(), 2u);
    auto property = nlohmann::json::parse(lines[0]);
    auto event = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(property["type"], "user_property");
    EXPECT_EQ(property["name"], "orkfnlelw");
    EXPECT_EQ(property["value"], "2_0_4");
    EXPECT_EQ(event["type"], "event");
    EXPECT_EQ(event["name"], "ev_stage_clear");
    EXPECT_EQ(event["time"], "2026-12-23T18:00:00Z");
}
