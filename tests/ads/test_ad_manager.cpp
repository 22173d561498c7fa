/*
 * Drives the ad components on a virtual clock of quarter-second frames, from the start of the SDK
 * to a closed ad, and checks what is loaded, shown and reported. A test acts on a component, steps
 * frames so that events from the network's thread are handled on the main thread, then reads the
 * network's overlay, the load counters or the counted actions. Tests that make a lone video or
 * interstitial start the SDK first; those that make the facade leave that to its first frame.
 */
#include <thread>

#include "ads/MobileAdsManager.h"

#include "AdsFixture.h"

using Platform::AdFormat;
using Platform::AdMode;
using Platform::AdNetwork;

TEST_F(AdsTest, StartUpInitializesTheSdkThenLoadsBothAdsAndShowsTheBanner) {
    auto* m = MakeManager();
    EXPECT_FALSE(m->IsInitialized());
    Step();  // Start: the SDK starts; its event is posted
    Step();  // the initialized event runs on the main thread
    EXPECT_TRUE(m->IsInitialized());
    EXPECT_GE(videoLoads, 1);
    EXPECT_GE(interstitialLoads, 1);
    // The load counters above already grew on the network's thread, but a component learns of its
    // ad when the posted event runs, one frame later.
    Step();
    EXPECT_TRUE(m->VideoAd()->IsReady());
    EXPECT_TRUE(AdNetwork::IsReady(AdFormat::Interstitial, Mivaro::AdId::INTERSTITIAL_ID));
    EXPECT_TRUE(AdNetwork::Banner().shown);
    EXPECT_TRUE(AdNetwork::Banner().filled);
    EXPECT_EQ(AdNetwork::Banner().background, Engine::Color::Black());
}

TEST_F(AdsTest, AKeyOfTheWrongFormIsRefusedWithOneLogLine) {
    // The last key has the 86 characters of the fixture's key, with '!' in place of one 'u', so a
    // check of the length alone would let it through.
    const char* keys[] = {"", "short", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrst!v"};
    for (const char* key : keys) {
        AdNetwork::Reset();
        {
            // The lock ends with this block: the log sink takes the same non-recursive mutex, so a
            // line logged on this thread by the calls below would deadlock if it were still held.
            std::lock_guard lock(logMutex);
            log.clear();
        }
        AdNetwork::SetSdkKey(key);
        AdNetwork::InitializeSdk();
        AdNetwork::WaitIdle();
        EXPECT_FALSE(AdNetwork::IsInitialized()) << key;
        std::lock_guard lock(logMutex);
        ASSERT_EQ(log.size(), 1u) << key;
        EXPECT_NE(log[0].find("SDK key"), std::string::npos);
        // Every string contains the empty one, so find would return 0 for the empty key and the
        // check would fail.
        if (*key) {
            EXPECT_EQ(log[0].find(key), std::string::npos) << "the key itself is never logged";
        }
    }
}

TEST_F(AdsTest, EarlyCloseFailsAFullWatchCompletesAndTheNextEarlyCloseFailsAgain) {
    InitializeSdk();
    auto* video = MakeVideo();
    video->PreLoad(false);
    Step();
    struct Watch {
        double seconds;
        int completed, failed;
    };
    // Totals run on from watch to watch. The clip lasts 5 s: 1 s gives a failure (0, 1), 5.25 s,
    // one frame past the end, a completion (1, 1), and 2 s a second failure (1, 2).
    const Watch watches[] = {{1.0, 0, 1}, {5.25, 1, 1}, {2.0, 1, 2}};
    for (const auto& w : watches) {
        video->ShowVideo();
        Step();  // displayed
        ASSERT_TRUE(AdNetwork::Overlay().has_value());
        EXPECT_EQ(AdNetwork::Overlay()->format, AdFormat::Rewarded);
        Run(w.seconds);
        ASSERT_TRUE(AdNetwork::CloseOverlay());
        Step();  // hidden: one action, and the next video loads in the background
        Step();
        EXPECT_EQ(completed, w.completed) << "after " << w.seconds << " s";
        EXPECT_EQ(failed, w.failed) << "after " << w.seconds << " s";
        EXPECT_FALSE(video->RequestPending());
        EXPECT_TRUE(video->IsReady());
    }
}

TEST_F(AdsTest, AVideoNotReadyIsLoadedAndShownAsSoonAsItLoads) {
    InitializeSdk();
    auto* video = MakeVideo();
    EXPECT_FALSE(video->IsReady());
    video->ShowVideo();
    EXPECT_TRUE(video->RequestPending());
    Step();  // loaded: shown at once
    ASSERT_TRUE(AdNetwork::Overlay().has_value());
    Run(5.5);
    EXPECT_TRUE(AdNetwork::Overlay()->rewarded);
    AdNetwork::CloseOverlay();
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
}

// A requested video that was ready but fails to display is reloaded and shown, so the request ends
// in exactly one action; when every display fails, in one failure.
struct DisplayFailureCase {
    const char* name;
    double failureRate;
    int completed, failed;
};

class DisplayFailures : public AdsTest, public ::testing::WithParamInterface<DisplayFailureCase> {};

TEST_P(DisplayFailures, ARequestedVideoEndsInExactlyOneAction) {
    const auto& c = GetParam();
    InitializeSdk();
    auto* video = MakeVideo();
    video->PreLoad(false);  // preloaded in the background: no auto-display
    Step();
    ASSERT_TRUE(video->IsReady());
    auto s = AdNetwork::Settings();
    // A rate of 1 makes the first display fail whatever the case; the case's own rate is set after
    // that failure and governs the later attempts.
    s.displayFailureRate = 1;
    AdNetwork::Configure(s);
    video->ShowVideo();
    Step();  // the display failure
    EXPECT_FALSE(AdNetwork::Overlay().has_value());
    s.displayFailureRate = c.failureRate;
    AdNetwork::Configure(s);
    // The limit of 40 s keeps a request that never ends from looping for ever; the counts below
    // then fail.
    const double end = Engine::Time::unscaledTime() + 40;
    while (Engine::Time::unscaledTime() < end && completed + failed == 0) {
        Step();
        // The ad is closed only once rewarded, so a display that works ends in a completion, not
        // in an early-close failure.
        if (AdNetwork::Overlay() && AdNetwork::Overlay()->rewarded) AdNetwork::CloseOverlay();
    }
    Run(60);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(failed, c.failed);
    EXPECT_FALSE(video->RequestPending());
}

INSTANTIATE_TEST_SUITE_P(Ads, DisplayFailures,
                         ::testing::Values(DisplayFailureCase{"then_displays", 0.0, 1, 0},
                                           DisplayFailureCase{"never_displays", 1.0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ShowInterstitialIfNeededWaits120WholeSecondsOfGameTime) {
    Mivaro::UserData::Instance().tutorial.flag = 100;
    auto* m = MakeManager();
    Step(2);
    ASSERT_TRUE(m->IsInitialized());
    struct Case {
        double at;
        bool shown;
    };
    // Time since the last one shown this way (0 at the start), truncated to whole seconds.
    const Case cases[] = {{119.0, false}, {119.75, false}, {120.0, true}};
    double base = 0;
    for (const auto& c : cases) {
        while (Engine::Time::time() - base < c.at - 1e-9) Step();
        // At 119.75 s the whole seconds are still 119, so the call is refused; rounding would
        // allow it. A refused call must not restart the clock, or the one at 120.0 s would be
        // refused too.
        EXPECT_EQ(m->ShowInterstitialIfNeeded(100), c.shown) << c.at;
        if (c.shown) base = m->LastShownAt();
    }
    Step();
    ASSERT_TRUE(AdNetwork::Overlay().has_value());
    EXPECT_EQ(AdNetwork::Overlay()->format, AdFormat::Interstitial);
    EXPECT_FALSE(m->ShowInterstitialIfNeeded(100)) << "the clock starts again";
}

TEST_F(AdsTest, ShowInterstitialIfNeededNeedsTheTutorialFinished) {
    Mivaro::UserData::Instance().tutorial.flag = 99;
    auto* m = MakeManager();
    Step(2);
    // 200 s are well past the 120 s wait, so the refusal comes from flag 99 falling short of the
    // 100 passed in.
    Run(200);
    EXPECT_FALSE(m->ShowInterstitialIfNeeded(100));
}

TEST_F(AdsTest, WithTheRemoteSwitchOffShowInterstitialShowsAndLoadsNothing) {
    auto* m = MakeManager();
    Step(3);
    ASSERT_TRUE(m->IsInitialized());
    Mivaro::RemoteConfig::ENABLE_INTERSTITIAL_AD = false;
    // The counter still holds the loads of start-up, so the check below compares with this value,
    // not with 0.
    const int loads = interstitialLoads;
    AdNetwork::SetMode(AdMode::Off);  // nothing ready to show: a Show would have to load
    m->ShowInterstitial();
    Run(5);
    EXPECT_EQ(interstitialLoads, loads);
    EXPECT_FALSE(AdNetwork::Overlay().has_value());
    // Switched on, the same call shows the loaded ad.
    Mivaro::RemoteConfig::ENABLE_INTERSTITIAL_AD = true;
    m->ShowInterstitial();
    Step();
    EXPECT_TRUE(AdNetwork::Overlay().has_value());
}

TEST_F(AdsTest, AnInterstitialAskedForBeforeItLoadedIsShownOnceItLoads) {
    InitializeSdk();
    AdNetwork::SetMode(AdMode::Fail);
    auto* ad = MakeInterstitial();
    ad->Initialize();
    ad->Show();  // not ready: load with auto-display (fails, retried)
    // Switched before a frame has run: the failure is still to be handled, and the retry 2 s later
    // meets a network that answers. Handled at 0.25 s, retried at about 2.25 s, shown by 2.5 s.
    AdNetwork::SetMode(AdMode::Instant);
    Run(2.5);  // the retry loads and shows it
    ASSERT_TRUE(AdNetwork::Overlay().has_value());
    EXPECT_FALSE(AdNetwork::Overlay()->closeActive);
    EXPECT_FALSE(AdNetwork::CloseOverlay()) << "the close button waits 3 s";
    Run(3);
    EXPECT_TRUE(AdNetwork::CloseOverlay());
}

TEST_F(AdsTest, EventsArriveOnTheNetworksThreadAndHandlersRunOnTheMainThread) {
    InitializeSdk();
    AdNetwork::SetMode(AdMode::Normal);
    auto s = AdNetwork::Settings();
    s.latencySeconds = 0.1;
    AdNetwork::Configure(s);
    const auto mainThread = std::this_thread::get_id();
    std::mutex m;
    std::vector<std::thread::id> eventThreads;
    AdNetwork::Subscribe(AdFormat::Rewarded, Platform::AdEventKind::Loaded, [&](const Platform::AdEvent&) {
        std::lock_guard lock(m);
        eventThreads.push_back(std::this_thread::get_id());
    });
    auto* video = MakeVideo();
    int shownOnMain = 0;
    for (int i = 0; i < 40; ++i) {
        video->ShowVideo();  // loads, then shows once loaded
        // At most 200 frames, so an ad that never appears fails the assertion instead of hanging.
        // WaitIdle lets the network's thread finish before Step runs what it posted.
        for (int f = 0; f < 200 && !AdNetwork::Overlay(); ++f) {
            AdNetwork::WaitIdle();
            Step();
        }
        ASSERT_TRUE(AdNetwork::Overlay().has_value()) << i;
        shownOnMain += std::this_thread::get_id() == mainThread;
        AdNetwork::CloseOverlay();
        for (int f = 0; f < 200 && completed + failed < i + 1; ++f) {
            AdNetwork::WaitIdle();
            Step();
        }
        // The background reload after closing is still in flight; wait for it.
        AdNetwork::WaitIdle();
        Step();
    }
    // Each video is closed as soon as it is seen, far short of the 5 s clip, so every round ends
    // in a failure.
    EXPECT_EQ(failed, 40);
    EXPECT_EQ(shownOnMain, 40);
    std::lock_guard lock(m);
    ASSERT_FALSE(eventThreads.empty());
    for (auto id : eventThreads) EXPECT_NE(id, mainThread);
}

TEST_F(AdsTest, TheFrameworksOwnAdManagerShowsNothingAndSaysSo) {
    auto* m = Engine::GameObject::Create("MobileAdsManager")->AddComponent<Quarnell::MobileAdsManager>();
    Step();
    EXPECT_EQ(Quarnell::MobileAdsManager::Instance(), m);
    EXPECT_EQ(m->InterstitialState(), Quarnell::MobileAdsManager::AdState::None);
    EXPECT_EQ(m->RewardAdState(), Quarnell::MobileAdsManager::AdState::None);
    std::vector<bool> closed;
    EXPECT_FALSE(m->ShowInterstitialAd([&](bool shown) { closed.push_back(shown); }));
    EXPECT_EQ(closed, std::vector<bool>{false});
    int closes = 0, grants = 0;
    // A refused reward still runs the close callback, so a caller waiting for it can go on, but it
    // grants nothing.
    EXPECT_FALSE(m->ShowRewardAd([&] { ++closes; }, [&](const std::string&, double) { ++grants; }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(grants, 0);
    int loaded = 0;
    m->OnRewardAdLoaded.AddListener([&] { ++loaded; });
    Run(10);
    EXPECT_EQ(loaded, 0) << "it never loads";
    EXPECT_FALSE(AdNetwork::Overlay().has_value());
    EXPECT_EQ(interstitialLoads + videoLoads, 0) << "nothing reaches the ad network";
}
