/*
 * Drives the ad network through its static interface with a hand-fed clock and checks the events
 * it sends back. The fixture subscribes to six kinds of rewarded-ad event and stores them, with
 * the thread they came on, behind a mutex, because callbacks run off the test's thread. A typical
 * test starts the SDK, asks for a load or a show, advances time with Tick, then calls Take, which
 * waits for the network to go idle and empties the list. The network's state is static and
 * outlives a fixture, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"
#include "platform/AdNetwork.h"

using Platform::AdError;
using Platform::AdEvent;
using Platform::AdEventKind;
using Platform::AdFormat;
using Platform::AdMode;
using Platform::AdNetwork;

namespace {

constexpr const char* KEY = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv";
constexpr const char* UNIT = "00000000000000c3";

// The network on its own: its events recorded with the thread they came on; Tick driven by hand.
class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        AdNetwork::Reset();
        // Subscribing comes after Reset, which has to drop earlier subscriptions:
        // EachModeAnswersALoadItsWay runs SetUp again on the same fixture, and a surviving
        // callback would record its events twice.
        for (auto kind : {AdEventKind::Loaded, AdEventKind::LoadFailed, AdEventKind::Displayed, AdEventKind::Hidden,
                          AdEventKind::DisplayFailed, AdEventKind::RewardReceived})
            AdNetwork::Subscribe(AdFormat::Rewarded, kind, [this](const AdEvent& e) {
                std::lock_guard lock(mutex);
                events.push_back(e);
                threads.push_back(std::this_thread::get_id());
            });
    }
    void TearDown() override {
        // The callbacks hold this fixture's address, so the network is reset while the fixture's
        // mutex and vectors still exist.
        AdNetwork::Reset();
        Engine::World::Get().Reset();
    }
    void Start(AdMode mode, double latency = 0) {
        Platform::AdNetworkSettings s;
        s.latencySeconds = latency;
        AdNetwork::Configure(s);
        AdNetwork::SetMode(mode);
        AdNetwork::SetSdkKey(KEY);
        AdNetwork::InitializeSdk();
        // Initialization is subject to the latency too, so the clock moves by that much before
        // WaitIdle lets the network's thread finish. The assertion below leaves only this helper
        // when it fails; the calling test would carry on.
        AdNetwork::Tick(latency);
        AdNetwork::WaitIdle();
        ASSERT_TRUE(AdNetwork::IsInitialized());
    }
    std::vector<AdEvent> Take() {
        // Waits before taking the lock: a callback needs the same mutex, so waiting with it held
        // could deadlock. The exchange leaves events empty, so consecutive calls return separate
        // batches, while threads keeps growing.
        AdNetwork::WaitIdle();
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }

    std::mutex mutex;
    std::vector<AdEvent> events;
    std::vector<std::thread::id> threads;
};

TEST_F(AdNetworkTest, EachModeAnswersALoadItsWay) {
    struct Case {
        AdMode mode;
        AdEventKind kind;
        int error;
    };
    const Case cases[] = {
        {AdMode::Instant, AdEventKind::Loaded, 0},
        {AdMode::Normal, AdEventKind::Loaded, 0},
        {AdMode::Off, AdEventKind::LoadFailed, AdError::NO_FILL},
        {AdMode::Fail, AdEventKind::LoadFailed, AdError::NETWORK},
    };
    for (const Case& c : cases) {
        AdNetwork::Reset();
        // Run by hand because the loop needs a fresh network for each mode within one test.
        SetUp();
        Start(c.mode);
        AdNetwork::Load(AdFormat::Rewarded, UNIT);
        auto got = Take();
        ASSERT_EQ(got.size(), 1u) << Platform::ToString(c.mode);
        EXPECT_EQ(got[0].kind, c.kind) << Platform::ToString(c.mode);
        EXPECT_EQ(got[0].errorCode, c.error) << Platform::ToString(c.mode);
        EXPECT_EQ(got[0].unitId, UNIT);
        // Readiness must agree with the event: an error of 0 means an ad is held, and NO_FILL or
        // NETWORK means none is.
        EXPECT_EQ(AdNetwork::IsReady(AdFormat::Rewarded, UNIT), c.error == 0);
        EXPECT_FALSE(AdNetwork::IsReady(AdFormat::Interstitial, UNIT)) << "ready for its own format only";
    }
}

TEST_F(AdNetworkTest, EventsComeFromTheNetworksThreadAfterTheLatencyOnTheUnscaledClock) {
    Start(AdMode::Normal, 0.5);
    AdNetwork::Load(AdFormat::Rewarded, UNIT);
    AdNetwork::Tick(0.25);
    // At 0.25 of 0.5 seconds nothing may have arrived; the second quarter brings the total to 0.5.
    // Had the repeated load been queued or restarted the wait, the count after it would not be
    // exactly one.
    EXPECT_TRUE(Take().empty()) << "not before the latency";
    AdNetwork::Load(AdFormat::Rewarded, UNIT);  // one request at a time: ignored while loading
    AdNetwork::Tick(0.25);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::Loaded);
    // Take does not clear threads, so the ids of all events so far are still there to compare.
    std::lock_guard lock(mutex);
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(AdNetworkTest, TheFillRateIsDrawnPerLoad) {
    Engine::Random::Seed(11);
    Platform::AdNetworkSettings s;
    s.latencySeconds = 0;
    s.fillRate = 0.3;
    // Start is bypassed because it would configure its own settings over this fill rate. With zero
    // latency, initialization needs no Tick.
    AdNetwork::Configure(s);
    AdNetwork::SetSdkKey(KEY);
    AdNetwork::InitializeSdk();
    int filled = 0;
    const int loads = 1000;
    for (int i = 0; i < loads; ++i) {
        AdNetwork::Load(AdFormat::Rewarded, UNIT);
        // Adds 1 for a Loaded event and 0 for a failed load. Taking after each load keeps the
        // requests from overlapping.
        for (const auto& e : Take()) filled += e.kind == AdEventKind::Loaded;
    }
    // 300 expected; four standard deviations (about 58) either way.
    EXPECT_GT(filled, 242);
    EXPECT_LT(filled, 358);
}

TEST_F(AdNetworkTest, AVideoRewardsOnlyAtItsEndAndAShowWithoutAnAdFails) {
    Start(AdMode::Instant);
    AdNetwork::Show(AdFormat::Rewarded, UNIT);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::DisplayFailed);
    EXPECT_EQ(got[0].errorCode, AdError::NOT_READY);

    AdNetwork::Load(AdFormat::Rewarded, UNIT);
    // Throws away the Loaded event so that the next batch holds just what the show produced.
    Take();
    AdNetwork::Show(AdFormat::Rewarded, UNIT);
    EXPECT_FALSE(AdNetwork::IsReady(AdFormat::Rewarded, UNIT)) << "a shown ad is used up";
    ASSERT_TRUE(AdNetwork::Overlay().has_value());
    // The reward is due at 5 seconds: 4.9 brings Displayed alone, and the further 0.1 reaches the
    // end. Hidden waits for CloseOverlay, however long the finished video stays up.
    AdNetwork::Tick(4.9);
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::Displayed);
    AdNetwork::Tick(0.1);
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::RewardReceived);
    AdNetwork::Tick(3);
    EXPECT_TRUE(Take().empty()) << "rewarded once";
    EXPECT_TRUE(AdNetwork::CloseOverlay());
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::Hidden);
    EXPECT_FALSE(AdNetwork::CloseOverlay()) << "nothing left to close";
}

TEST_F(AdNetworkTest, LoadsBeforeTheSdkIsInitializedFail) {
    AdNetwork::SetMode(AdMode::Instant);
    // Even Instant mode, which otherwise fills, must refuse here, since neither a key nor
    // InitializeSdk has been given.
    AdNetwork::Load(AdFormat::Rewarded, UNIT);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].errorCode, AdError::NOT_INITIALIZED);
}

}  // namespace

// Views whose creatives could not be read have no ad to show: the network fills nothing, and says
// so as a failed load rather than showing an empty ad.
TEST_F(AdNetworkTest, ViewsWithNoHouseAdsGetNoFill) {
    Start(AdMode::Instant);
    AdNetwork::SetHouseAds({});
    AdNetwork::Load(AdFormat::Rewarded, UNIT);
    auto got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::LoadFailed);
    EXPECT_EQ(got[0].errorCode, AdError::NO_FILL);
    EXPECT_EQ(AdNetwork::HouseAdId(0), "");
    // A new list takes effect on the next load, with no second initialization.
    AdNetwork::SetHouseAds({"tip_a"});
    AdNetwork::Load(AdFormat::Rewarded, UNIT);
    got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, AdEventKind::Loaded);
}
