#include "CoreTestEnv.h"
#include "core/PlatformUtil.h"
#include "platform/PluginRegistry.h"
#include "support/RecordingOsCalls.h"

using Mivaro::PlatformUtil;

class PlatformUtilTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Shared with the bridge, so the test can still read the records after handing the object
        // over.
        os = std::make_shared<RecordingOsCalls>();
        Platform::OsBridge::SetCalls(os);
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(
            R"({"save_password":"TestPassword0123","url_store":"https://wordisland.example.com/store"})"));
    }
    void TearDown() override {
        // Brings back the plugin that one of the tests unregisters; later tests in the same
        // process need it.
        Platform::PluginRegistry::RestoreDefaults();
        Platform::OsBridge::SetCalls(nullptr);
        CoreTest::TearDown();
    }
    std::shared_ptr<RecordingOsCalls> os;
};

TEST_F(PlatformUtilTest, CallsGoThroughThePlugin) {
    EXPECT_EQ(PlatformUtil::PLUGIN_PACKAGE_NAME, std::string("com.telquin.plugin.PlatformUtil"));
    EXPECT_EQ(PlatformUtil::WritablePath(), (dir / "data").string());
    PlatformUtil::GotoReview();
    PlatformUtil::OpenStore();
    // Review and store both open the link under "url_store", hence the same address twice.
    EXPECT_EQ(os->opened, (std::vector<std::string>{"https://wordisland.example.com/store",
                                                    "https://wordisland.example.com/store"}));
    PlatformUtil::ShareText("Area 2 is rebuilt");
    PlatformUtil::ShareImage("My island", "/tmp/island.png", "ignored");
    // Sharing ends up on the clipboard. For an image that is the text, a line break and the path;
    // the third argument leaves no trace.
    EXPECT_EQ(os->clipboard, (std::vector<std::string>{"Area 2 is rebuilt", "My island\n/tmp/island.png"}));
    // Each plugin call must give its handle back, so the count returns to zero.
    EXPECT_EQ(Platform::PluginRegistry::OpenHandles(), 0);
}

TEST_F(PlatformUtilTest, TheStorePageComesFromTheSettingsFile) {
    // Read lazily: a review before anything else touched the settings still finds the page.
    Mivaro::Settings::Reset();
    fs::path root = dir / "assets";
    fs::create_directories(root);
    WriteText(root / "settings.json",
              R"({"save_password":"TestPassword0123","url_store":"https://wordisland.example.com/rate"})");
    Engine::Resources::SetRoot(root);
    PlatformUtil::GotoReview();
    EXPECT_EQ(os->opened, std::vector<std::string>{"https://wordisland.example.com/rate"});

    // A store entry that is not a web link is never handed to the OS.
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0123","url_store":"file:///bin/sh"})"));
    EXPECT_THROW(PlatformUtil::OpenStore(), std::runtime_error);
    // Loading settings without a store link also forgets the previous one, so the review throws
    // instead of opening an old page.
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0123"})"));
    EXPECT_THROW(PlatformUtil::GotoReview(), std::runtime_error);
    // Still the one link from the first review: both refused calls threw before anything reached
    // the OS.
    EXPECT_EQ(os->opened.size(), 1u);
}

TEST_F(PlatformUtilTest, AMissingPluginRaisesToTheCaller) {
    Platform::PluginRegistry::Unregister(PlatformUtil::PLUGIN_PACKAGE_NAME);
    // One entry per helper that needs the plugin. A helper added later belongs here too, so that
    // its failure is not swallowed.
    const std::function<void()> calls[] = {
        [] { (void)PlatformUtil::WritablePath(); },
        [] { PlatformUtil::GotoReview(); },
        [] { PlatformUtil::OpenStore(); },
        [] { PlatformUtil::ShareText("x"); },
        [] { PlatformUtil::ShareImage("x", "/tmp/x.png"); },
    };
    for (const auto& call : calls) EXPECT_THROW(call(), std::runtime_error);
    EXPECT_TRUE(os->opened.empty());
    EXPECT_TRUE(os->clipboard.empty());
    // Handles must balance on the failing path as well.
    EXPECT_EQ(Platform::PluginRegistry::OpenHandles(), 0);
}

TEST_F(PlatformUtilTest, TrackingIsAnsweredHere) {
    EXPECT_FALSE(PlatformUtil::ShouldRequestTrackingAuthorization());
    std::vector<int> statuses;
    PlatformUtil::RequestTrackingAuthorization([&](int s) { statuses.push_back(s); });
    // The callback has already run when the request returns, once and with -1; no frame or event
    // loop is needed.
    EXPECT_EQ(statuses, std::vector<int>{-1});
    // An empty callback is accepted and simply not called.
    PlatformUtil::RequestTrackingAuthorization(nullptr);
    EXPECT_EQ(statuses.size(), 1u);
}
