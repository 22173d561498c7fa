/*
 * Plays the shipped game with its ad facade and checks how an ad shares the screen, input, music
 * and frame presentation with it. A test asks for an ad through App::ShowAd, steps frames, acts
 * through buttons, taps or keys, and reads the outcome from the JSON state report, the network's
 * overlay or the counted results of the facade's video. Time moves frame by frame on the unscaled
 * clock, except in the last test, where the application's own waiting loop runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "app/StateReport.h"
#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "dialogs/SafeButton.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "puzzle/StageCache.h"
#include "screens/ScreenManager.h"
#include "support/ShippedGame.h"
#include "support/SoundTest.h"

using namespace Engine;
using nlohmann::json;
using Platform::AdNetwork;

namespace {

// The game as start-up makes it, ad facade included, with the ad network answering at once.
class AdScreensTest : public ShippedGameTest {
protected:
    AdScreensTest() : ShippedGameTest("wi-ad-screens") {}
    void SetUp() override {
        ShippedGameTest::SetUp();
        // The network is set up before the root canvas is made and the facade fetched, so that the
        // SDK starts and loads its first ads in instant mode.
        AdNetwork::Reset();
        // Only the latency is changed, so the tests below count on the default settings: a 5 s
        // clip and a close button that becomes active after 3 s.
        Platform::AdNetworkSettings s;
        s.latencySeconds = 0;
        AdNetwork::Configure(s);
        AdNetwork::SetMode(Platform::AdMode::Instant);
        Content::RegisterAll(*app);
        ASSERT_NE(Content::CreateRootCanvas(), nullptr);
        ads = Mivaro::AdManager::Instance();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(SceneManager::LoadSceneNow(Content::StartScene()));
        Mivaro::SafeButton::ResetClickThrottle();
        Step(30);
        ASSERT_TRUE(ads->IsInitialized());
        ads->VideoAd()->OnVideoAdCompleted = [this] { ++completed; };
        ads->VideoAd()->OnVideoAdFailed = [this] { ++failed; };
    }
    void TearDown() override {
        // The inset is global to UISystem; left in place, it would carry over into the next test's
        // canvas.
        UISystem::SetBottomInset(0);
        ShippedGameTest::TearDown();
    }
    // This member hides the type of the same name, so the type must be written Engine::Key inside
    // the class and its tests.
    void Key(Engine::Key key, const std::string& text = "") {
        PushKeyDown(key, text);
        Step();
    }
    void Run(double seconds) {
        const double end = Time::unscaledTime() + seconds - 1e-6;
        while (Time::unscaledTime() < end) Step();
    }
    std::string Screen() { return Quarnell::ScreenManager::Instance()->CurrentScreenId(); }

    Mivaro::AdManager* ads = nullptr;
    int completed = 0, failed = 0;
};

// The lowest point (canvas space) of every active graphic under `g`.
float LowestGraphic(GameObject* g) {
    // Start value of the minimum, also returned for an inactive object or one without graphics,
    // which then passes the check against the strip.
    float low = 1e9f;
    if (!g->activeInHierarchy()) return low;
    if (g->GetComponent<Graphic>() && g->rectTransform()) low = g->rectTransform()->WorldRect().yMin();
    for (auto& c : g->transform()->children()) low = std::min(low, LowestGraphic(c.get()));
    return low;
}

TEST_F(AdScreensTest, TheBannerSitsBelowTheGameCanvasAndCoversNothingOfIt) {
    json s = State();
    EXPECT_EQ(s["ads"]["banner"]["shown"], true);
    EXPECT_EQ(s["ads"]["banner"]["ad"], "tip_keyboard");
    EXPECT_EQ(UISystem::BottomInset(), AdNetwork::BANNER_HEIGHT);
    Click("PlayButton");
    Run(1);
    Click("TaskRow");  // the current task, first in the list
    Run(1);
    ASSERT_EQ(Screen(), "game");
    // The game canvas ends where the strip begins, in window pixels too.
    const Rect view = UISystem::ViewRect();
    // Canvas y grows upwards and window y downwards, so canvas y 0, the foot of the game canvas,
    // must match the bottom edge (yMax) of the view; the strip runs from 0 down to -BANNER_HEIGHT.
    const Vector2 stripTop = UISystem::CanvasToWindow({0, 0});
    EXPECT_NEAR(view.yMax(), stripTop.y, 0.5f);
    const Vector2 stripBottom = UISystem::CanvasToWindow({0, -AdNetwork::BANNER_HEIGHT});
    EXPECT_LE(stripBottom.y, UISystem::WindowSize().y + 0.5f);
    // Nothing of the game screen (wheel, hint buttons) reaches into the strip.
    for (auto& root : SceneManager::GetActiveScene()->roots()) EXPECT_GE(LowestGraphic(root.get()), -0.5f) << root->name;
    Vector2 hint;
    ASSERT_TRUE(App::FindButtonCentre("HintButton", hint));
    EXPECT_LT(hint.y, 1920);
}

TEST_F(AdScreensTest, TheBannerTurnsToTheNextTipEvery30Seconds) {
    EXPECT_EQ(State()["ads"]["banner"]["ad"], "tip_keyboard");
    Run(30);
    EXPECT_EQ(State()["ads"]["banner"]["ad"], "tip_island");
}

TEST_F(AdScreensTest, AnInterstitialTakesTouchesKeysAndTheMusicUntilItIsClosed) {
    const auto music = Support::Sounding();
    ASSERT_FALSE(music.empty()) << "the home music plays";
    ASSERT_EQ(App::ShowAd("interstitial"), "");
    Step();
    json s = State();
    ASSERT_TRUE(s["ads"]["overlay"].is_object());
    EXPECT_EQ(s["ads"]["overlay"]["kind"], "interstitial");
    EXPECT_EQ(s["ads"]["overlay"]["closeActive"], false);
    EXPECT_TRUE(Support::Sounding().empty()) << "the music pauses while the ad covers the screen";

    // A tap on Play lands on the ad; the back key before 3 s neither closes the ad nor reaches the
    // home screen (which would quit).
    Vector2 play;
    ASSERT_TRUE(App::FindButtonCentre("PlayButton", play));
    Tap(play);
    // With the frames before it, this is still well short of 3 s, so the back key below meets a
    // close button that is not yet active.
    Run(0.5);
    EXPECT_EQ(Screen(), "main");
    Key(Engine::Key::Escape);
    EXPECT_TRUE(AdNetwork::Overlay().has_value());
    EXPECT_FALSE(app->Quitting());
    Run(3);
    EXPECT_EQ(State()["ads"]["overlay"]["closeActive"], true);
    Key(Engine::Key::Escape);
    EXPECT_FALSE(app->Quitting()) << "the back key went to the ad";
    Step();
    EXPECT_FALSE(AdNetwork::Overlay().has_value());
    EXPECT_EQ(Support::Sounding(), music) << "the music comes back where it stood";
    EXPECT_EQ(State()["ads"]["overlay"], nullptr);
}

TEST_F(AdScreensTest, ARewardedVideoWatchedToItsEndAndClosedWithItsButtonCompletes) {
    ASSERT_EQ(App::ShowAd("video"), "");
    Step();
    json s = State();
    ASSERT_TRUE(s["ads"]["overlay"].is_object());
    EXPECT_EQ(s["ads"]["overlay"]["kind"], "rewarded");
    EXPECT_NEAR(s["ads"]["overlay"]["secondsLeft"].get<double>(), 5.0, 0.1);
    Run(2);
    EXPECT_NEAR(State()["ads"]["overlay"]["secondsLeft"].get<double>(), 3.0, 0.1);
    // 2 + 3.1 = 5.1 s passes the end of the 5 s clip, so the close that follows counts as a full
    // watch.
    Run(3.1);
    EXPECT_EQ(State()["ads"]["overlay"]["rewarded"], true);
    Click("AdClose");
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    // The next one closed early by its button fails.
    ASSERT_EQ(App::ShowAd("video"), "");
    Step();
    Run(1);
    Click("AdClose");
    Step();
    // The counters run on from the first video: completed stays at 1, and closing after 1 s of 5
    // adds the one failure.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdScreensTest, TypingDuringAVideoDoesNotReachTheWheel) {
    Click("PlayButton");
    Run(1);
    Click("TaskRow");  // the current task, first in the list
    Run(1);
    ASSERT_EQ(Screen(), "game");
    ASSERT_EQ(App::ShowAd("video"), "");
    Step();
    const json before = State()["level"];
    for (const char* letter : {"T", "U", "B"}) Key(Engine::KeyFromName(letter), letter);
    Key(Engine::Key::Return);
    EXPECT_EQ(State()["level"]["found"], before["found"]);
    EXPECT_TRUE(AdNetwork::Overlay().has_value());
}

TEST_F(AdScreensTest, AFullScreenAdPresentsEveryFrameAndNothingMoreIsPresentedAfterIt) {
    // Two seconds for the home screen to settle; without them its last movements could present
    // frames and spoil the comparison.
    Run(2);
    uint64_t before = app->framesPresented();
    Step(10);
    EXPECT_EQ(app->framesPresented(), before) << "the home screen rests";
    ASSERT_EQ(App::ShowAd("video"), "");
    Step();
    for (int i = 0; i < 30; ++i) {
        const uint64_t presented = app->framesPresented();
        Step();
        // Exactly one more each step: the running clip may neither skip a frame nor present it
        // twice.
        EXPECT_EQ(app->framesPresented(), presented + 1) << "frame " << i << " of the clip";
        EXPECT_TRUE(app->Moving());
    }
    Vector2 close;
    ASSERT_TRUE(App::FindButtonCentre("AdClose", close));
    Tap(close);
    Run(2);
    before = app->framesPresented();
    Step(10);
    EXPECT_EQ(app->framesPresented(), before) << "nothing is presented again once the ad is closed";
    EXPECT_EQ(failed, 1);
}

TEST_F(AdScreensTest, TheWaitingLoopKeepsFullScreenAdsRunningAndWakesForTheBannersRefresh) {
    // Between the steps the loop waits for events; the ads' own clocks must keep it awake.
    ASSERT_EQ(App::ShowAd("interstitial"), "");
    bool closeAwakeAt3 = false, rewardedAt9 = false;
    std::string bannerAt40;
    // 3.25 s is just past the 3 s close delay. The video asked for at 3.5 s has then run 5.5 s by
    // 9.0 s, past its 5 s end.
    Tween::DelayedCallUnowned(3.25f, [&] {
        closeAwakeAt3 = AdNetwork::Overlay() && AdNetwork::Overlay()->closeActive;
        AdNetwork::CloseOverlay();
    });
    Tween::DelayedCallUnowned(3.5f, [&] { App::ShowAd("video"); });
    Tween::DelayedCallUnowned(9.0f, [&] {
        rewardedAt9 = AdNetwork::Overlay() && AdNetwork::Overlay()->rewarded;
        AdNetwork::CloseOverlay();
    });
    // 40.5 s lies between the refresh at 30 s and the next at 60 s, so the second tip is up. Quit
    // makes Run return, while the locals these calls refer to are still alive.
    Tween::DelayedCallUnowned(40.5f, [&] {
        bannerAt40 = State()["ads"]["banner"]["ad"];
        app->Quit();
    });
    app->Run();
    EXPECT_TRUE(closeAwakeAt3) << "the close button's 3 s ran while nothing else moved";
    EXPECT_TRUE(rewardedAt9) << "the clip ran to its end";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(bannerAt40, "tip_island") << "the refresh at 30 s came while the loop waited";
}

}  // namespace
