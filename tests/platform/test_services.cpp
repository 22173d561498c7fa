/*
 * Runs the services' dependency check and the two-step review flow against the fixture's fake
 * system. Both answer through callbacks that arrive on a later Frame(), so the tests look at the
 * state before and after each frame. The review flow rests on the store link given to SetLinks: a
 * request yields the info that the launch then needs, and the launch opens the page.
 */
#include "platform/ReviewManager.h"
#include "support/PlatformTestEnv.h"

using Platform::DependencyStatus;
using Platform::Services;

class ServicesTest : public PlatformTest {};

// Until the frame has run there is no answer, no last status and no availability; afterwards the
// callback has come exactly once and LastStatus and IsAvailable agree with it.
TEST_F(ServicesTest, DependencyCheckAnswersOnALaterFrame) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        DependencyStatus expected;
    };
    // The last case puts a regular file where the data directory should be, so no file can be made
    // beneath it.
    const Case cases[] = {
        {"on", [] {}, DependencyStatus::Available},
        {"switched off", [] { Services::SetSwitchedOff(true); }, DependencyStatus::UnavailableDisabled},
        {"data directory is a file", [&] { fs::remove_all(data); WriteText(data, "x"); },
         DependencyStatus::UnavailableNoStorage},
    };
    for (const auto& c : cases) {
        // The earlier cases leave the services switched off or a file in the directory's place.
        // Both are undone before arrange, and remove_all must come first because
        // create_directories cannot make a directory over a file.
        Services::Reset();
        fs::remove_all(data);
        fs::create_directories(data);
        c.arrange();
        int answers = 0;
        DependencyStatus status{};
        Services::CheckDependencies([&](DependencyStatus s) {
            ++answers;
            status = s;
        });
        EXPECT_EQ(answers, 0) << c.name;
        EXPECT_FALSE(Services::LastStatus().has_value()) << c.name;
        EXPECT_FALSE(Services::IsAvailable()) << c.name;
        Frame();
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_EQ(status, c.expected) << c.name << ": " << Platform::ToString(status);
        EXPECT_EQ(Services::LastStatus(), c.expected) << c.name;
        EXPECT_EQ(Services::IsAvailable(), c.expected == DependencyStatus::Available) << c.name;
    }
}

// Availability is not frozen by a successful check: the switch takes effect at once, with no
// second check and no frame.
TEST_F(ServicesTest, SwitchingOffLaterMakesThemUnavailable) {
    ASSERT_EQ(CheckServices(), DependencyStatus::Available);
    Services::SetSwitchedOff(true);
    EXPECT_FALSE(Services::IsAvailable());
}

class ReviewTest : public PlatformTest {};

TEST_F(ReviewTest, RequestThenLaunchOpensTheStorePage) {
    for (const char* store : {"https://wordisland.example.com/store", "appstream:com.telquin.wordisland"}) {
        os->opened.clear();
        Platform::OsBridge::SetLinks({{"url_store", store}});
        std::optional<Platform::ReviewRequestResult> request;
        bool launched = false;
        Platform::ReviewManager::RequestReviewFlow([&](const Platform::ReviewRequestResult& r) {
            request = r;
            // The launch is started inside the request's callback, so it is queued during the
            // first frame and completes on the second. That is why nothing is opened yet after the
            // first Frame().
            Platform::ReviewManager::LaunchReviewFlow(r.info, [&] { launched = true; });
        });
        EXPECT_FALSE(request);
        Frame();
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->ok) << request->error;
        EXPECT_TRUE(os->opened.empty());
        Frame();
        EXPECT_TRUE(launched);
        EXPECT_EQ(os->opened, std::vector<std::string>{store});
    }
}

TEST_F(ReviewTest, RequestFailsWithoutAWebStorePage) {
    // The request fails for a missing or empty store link, for a scheme that cannot be opened, for
    // an AppStream link without an id, and when only another link is set.
    const std::map<std::string, std::string> cases[] = {
        {},
        {{"url_store", ""}},
        {{"url_store", "market://details?id=com.telquin"}},
        {{"url_store", "appstream:"}},
        {{"url_support", "https://wordisland.example.com/help"}},
    };
    for (const auto& links : cases) {
        Platform::OsBridge::SetLinks(links);
        std::optional<Platform::ReviewRequestResult> request;
        Platform::ReviewManager::RequestReviewFlow([&](const Platform::ReviewRequestResult& r) { request = r; });
        Frame();
        ASSERT_TRUE(request);
        EXPECT_FALSE(request->ok);
        EXPECT_FALSE(request->error.empty());
    }
    EXPECT_TRUE(os->opened.empty());
}

// The completion callback carries no result and runs even when opening fails, so a caller waiting
// for it is not left hanging.
TEST_F(ReviewTest, LaunchCompletesWhenThePageCannotOpen) {
    Platform::OsBridge::SetLinks({{"url_store", "https://wordisland.example.com/store"}});
    os->openSucceeds = false;
    bool launched = false;
    Platform::ReviewManager::LaunchReviewFlow({"https://wordisland.example.com/store"}, [&] { launched = true; });
    Frame();
    EXPECT_TRUE(launched);
    // The fake lists the attempt although it fails, which shows that the launch did try the page.
    EXPECT_EQ(os->opened.size(), 1u);
}
