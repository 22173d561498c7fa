#include "AdsFixture.h"

#include "engine/Scheduler.h"

using Platform::AdMode;
using Platform::AdNetwork;

namespace {

// The gaps between consecutive load requests, less the frame in which each failure is handled.
std::vector<double> Gaps(const std::vector<double>& at, double frame) {
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1] - frame);
    return gaps;
}

void ExpectDelays(const std::vector<double>& gaps, const std::vector<double>& delays, double frame) {
    ASSERT_EQ(gaps.size(), delays.size());
    for (size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(gaps[i], delays[i], frame) << "retry " << i + 1;
}

}  // namespace

TEST_F(AdsTest, FiveFailedInterstitialLoadsRetryAfter2_4_8_16SecondsAndThenStop) {
    InitializeSdk();
    AdNetwork::SetMode(AdMode::Fail);
    auto* ad = MakeInterstitial();
    ad->Initialize();
    ASSERT_EQ(interstitialLoads, 1);
    std::vector<double> at = {Engine::Time::unscaledTime()};
    for (double t : TimesOf(interstitialLoads, 120)) at.push_back(t);
    ASSERT_EQ(at.size(), 5u) << "the first load and four retries, nothing after the fifth failure";
    ExpectDelays(Gaps(at, frameTime), {2, 4, 8, 16}, frameTime);
    EXPECT_EQ(ad->RetryCount(), 5);

    // A later load that succeeds resets the count: the next failure waits 2 s again.
    AdNetwork::SetMode(AdMode::Instant);
    ad->Load(false);
    Step();
    EXPECT_EQ(ad->RetryCount(), 0);
    EXPECT_TRUE(AdNetwork::IsReady(Platform::AdFormat::Interstitial, Mivaro::AdId::INTERSTITIAL_ID));
    AdNetwork::SetMode(AdMode::Fail);
    ad->Show();  // shows the loaded ad: nothing fails yet
    ASSERT_TRUE(AdNetwork::Overlay().has_value());
    Run(3.5);
    ASSERT_TRUE(AdNetwork::CloseOverlay());
    // Closing loads the next one, which fails: one retry after 2 s.
    std::vector<double> next = TimesOf(interstitialLoads, 3);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_NEAR(next[1] - next[0] - frameTime, 2.0, frameTime);
}

TEST_F(AdsTest, RetriesRunOnUnscaledTimeWhileTheGameIsPaused) {
    InitializeSdk();
    AdNetwork::SetMode(AdMode::Fail);
    Engine::Time::SetTimeScale(0);
    auto* ad = MakeInterstitial();
    ad->Initialize();
    Run(2.75);
    EXPECT_EQ(interstitialLoads, 2);
    EXPECT_EQ(ad->RetryCount(), 2);
}

// A video whose loads keep failing: with a request pending the fifth failure reports once; with
// none (a background load) nothing is reported, it is only logged.
struct VideoFailureCase {
    const char* name;
    bool requested;
    int expectedFailed;
};

class VideoFailures : public AdsTest, public ::testing::WithParamInterface<VideoFailureCase> {};

TEST_P(VideoFailures, TheFifthFailureReportsOnlyForARequest) {
    const auto& c = GetParam();
    InitializeSdk();
    AdNetwork::SetMode(AdMode::Fail);
    auto* video = MakeVideo();
    if (c.requested) video->ShowVideo();
    else video->PreLoad(false);
    std::vector<double> at = {Engine::Time::unscaledTime()};
    std::vector<int> failedAt;
    const double end = Engine::Time::unscaledTime() + 35;
    int seen = videoLoads;
    while (Engine::Time::unscaledTime() < end) {
        Step();
        for (; seen < videoLoads; ++seen) at.push_back(Engine::Time::unscaledTime());
        failedAt.push_back(failed);
    }
    ASSERT_EQ(at.size(), 5u);
    ExpectDelays(Gaps(at, frameTime), {2, 4, 8, 16}, frameTime);
    EXPECT_EQ(failed, c.expectedFailed);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(video->RequestPending());
    Run(60);
    EXPECT_EQ(videoLoads, 5) << "no retries after giving up";
    EXPECT_EQ(failed, c.expectedFailed) << "reported once";
    if (!c.requested) {
        EXPECT_TRUE(Logged("rewarded video failed"));
    } else {
        // Once given up, a further request fails at once (after its one load).
        video->ShowVideo();
        Step();
        EXPECT_EQ(failed, 2);
        EXPECT_EQ(videoLoads, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, VideoFailures,
                         ::testing::Values(VideoFailureCase{"requested", true, 1},
                                           VideoFailureCase{"background", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AVideoAskedForBeforeTheSdkHasInitializedFailsAfterAMoment) {
    auto* video = MakeVideo();
    video->ShowVideo();
    EXPECT_EQ(failed, 0);
    Step();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(videoLoads, 0) << "nothing reached the network";
}
