/*
 * Checks the review confirmation from the box to the launched store page. The review and analytics
 * services are the real ones; recorders stand at the outer edge, so a test sees which links were
 * opened and which events were sent. OK logs its event during the tap, but the store page opens
 * some frames later, which is why the tests step on before they look at the opened links.
 */
#include <memory>
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "core/StringManager.h"
#include "platform/Analytics.h"
#include "platform/OsBridge.h"
#include "platform/Services.h"
#include "services/AnalyticsManager.h"
#include "support/RecordingOsCalls.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Mivaro;

namespace {

// Sees every analytics event the game sends.
class RecordingAnalytics : public Platform::AnalyticsSink {
public:
    // Keeps the names in the order sent. User properties are ignored below, so they can't disturb
    // the exact comparisons of this list.
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void SetUserProperty(const std::string&, const std::string&) override {}
    std::vector<std::string> events;
};

// The review confirmation over the real review service and analytics, with the OS and the
// analytics log swapped for recorders.
class ReviewConfirmTest : public DialogsTest {
protected:
    static constexpr const char* kStore = "https://example.com/wordisland";
    static constexpr Vector2 kOk{740, 400}, kCancel{340, 400};

    void SetUp() override {
        DialogsTest::SetUp();
        StringManager::LoadFromText(R"({"ui_review_confirm_title": "Enjoying it?", "ui_review_confirm_body": "Rate us",
            "ui_review_confirm_ok": "Rate", "ui_review_confirm_cancel": "Later"})");
        // The path, the OS recorder, the links and the sink all go in before the services start,
        // so nothing they do at start-up can reach the real system. The resets then drop static
        // state left by an earlier test.
        Platform::OsBridge::SetWritablePath(data.path());
        os = std::make_shared<RecordingOsCalls>();
        Platform::OsBridge::SetCalls(os);
        Platform::OsBridge::SetLinks({{Platform::OsBridge::STORE_LINK, kStore}});
        analytics = std::make_shared<RecordingAnalytics>();
        Platform::Analytics::SetSink(analytics);
        Platform::Services::Reset();
        AnalyticsManager::Reset();
        AnalyticsManager::Initialize();
        // Initialization needs frames to complete. If it hasn't by the next line, the fatal
        // assertion skips the test body, while TearDown still runs.
        Step(2);
        ASSERT_TRUE(AnalyticsManager::IsInitialized());
        host = MakeHost();
    }
    void TearDown() override {
        // Services are reset before the recorders beneath them are taken away. All of this is
        // static state that would otherwise leak into later tests.
        AnalyticsManager::Reset();
        Platform::Services::Reset();
        Platform::Analytics::SetSink(nullptr);
        Platform::OsBridge::SetLinks({});
        Platform::OsBridge::SetCalls(nullptr);
        Platform::OsBridge::SetWritablePath({});
        StringManager::stringTable.clear();
        DialogsTest::TearDown();
    }
    static std::string LabelOf(SafeButton* b) { return b->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text; }

    Support::TempDir data;
    // Ownership is shared with the bridge, so the test can go on reading the recorder after
    // handing it over.
    std::shared_ptr<RecordingOsCalls> os;
    std::shared_ptr<RecordingAnalytics> analytics;
    RootCanvas* host = nullptr;
};

TEST_F(ReviewConfirmTest, TheBoxAsksWithTheReviewTextsAndReportsItsOpening) {
    MessageBox* box = host->ShowReviewConfirm();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Kind(), "message_box_ok_cancel");
    EXPECT_EQ(box->TitleText(), "Enjoying it?");
    EXPECT_EQ(box->BodyText(), "Rate us");
    EXPECT_EQ(LabelOf(box->OkButton()), "Rate");
    EXPECT_EQ(LabelOf(box->CancelButton()), "Later");
    EXPECT_EQ(analytics->events, std::vector<std::string>{"ev_review_confirm_open"});
    Step(12);
    EXPECT_TRUE(os->opened.empty());
}

TEST_F(ReviewConfirmTest, OkOpensTheStorePageThroughTheReviewFlow) {
    host->ShowReviewConfirm();
    Step(12);
    Tap(kOk);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"ev_review_confirm_open", "ev_review_confirm_ok"}));
    EXPECT_TRUE(os->opened.empty());  // the request answers on a later frame, then the launch
    Step(4);
    EXPECT_EQ(os->opened, std::vector<std::string>{kStore});
    // Runs on past the launch to show that the page opens once and not again when the box finishes
    // closing.
    Step(12);
    EXPECT_EQ(os->opened.size(), 1u);
    EXPECT_FALSE(host->HasDialog());
}

TEST_F(ReviewConfirmTest, ARequestErrorEndsTheFlowSilently) {
    // Replaces the link that SetUp registered; it has to happen before OK, when the request is
    // made.
    Platform::OsBridge::SetLinks({});  // no store page: the request fails
    host->ShowReviewConfirm();
    Step(12);
    Tap(kOk);
    // Twenty frames, where a successful request has opened the page within four.
    Step(20);
    EXPECT_TRUE(os->opened.empty());
    EXPECT_FALSE(host->HasDialog());
}

TEST_F(ReviewConfirmTest, CancelOnlyClosesTheBox) {
    host->ShowReviewConfirm();
    Step(12);
    Tap(kCancel);
    Step(20);
    EXPECT_TRUE(os->opened.empty());
    // The exact comparison also shows that cancelling sends no event of its own.
    EXPECT_EQ(analytics->events, std::vector<std::string>{"ev_review_confirm_open"});
    EXPECT_FALSE(host->HasDialog());
}

TEST_F(ReviewConfirmTest, WithTheServicesOffTheEventsAreDroppedAndTheReviewStillOpens) {
    // The sink stays installed, so an empty list means the events were dropped before reaching it.
    // The review flow doesn't depend on analytics being up.
    AnalyticsManager::Reset();
    host->ShowReviewConfirm();
    Step(12);
    Tap(kOk);
    Step(4);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(os->opened, std::vector<std::string>{kStore});
}

}  // namespace
