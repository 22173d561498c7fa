// The first frame is laid out as the screen stays: the banner's strip is left free from the start
// when a banner will come (the network's latency later only fills it), and not at all with the
// network off.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "support/ShippedGame.h"

using namespace Engine;
using Platform::AdMode;
using Platform::AdNetwork;

namespace {

class FirstLayoutTest : public ShippedGameTest {
protected:
    FirstLayoutTest() : ShippedGameTest("wi-first-layout") {}
    void Start(AdMode mode, double initLatency = -1) {
        AdNetwork::Reset();
        Platform::AdNetworkSettings s;
        s.latencySeconds = 0.4;  // as the shipped settings have it
        s.initLatencySeconds = initLatency;
        AdNetwork::Configure(s);
        AdNetwork::SetMode(mode);
        AdNetwork::ReserveBannerStrip();  // as start-up does, before the first scene
        Content::RegisterAll(*app);
        ASSERT_NE(Content::CreateRootCanvas(), nullptr);
        ASSERT_NE(Mivaro::AdManager::Instance(), nullptr);
        ASSERT_TRUE(SceneManager::LoadSceneNow(Content::StartScene()));
    }
    void TearDown() override {
        AdNetwork::Reset();
        UISystem::SetBottomInset(0);
        ShippedGameTest::TearDown();
    }
};

TEST_F(FirstLayoutTest, TheFirstFrameLeavesTheBannersStripFreeOrNoneWithTheNetworkOff) {
    struct Case {
        AdMode mode;
        float strip;
        bool banner;
    };
    for (const Case c : {Case{AdMode::Normal, AdNetwork::BANNER_HEIGHT, true}, Case{AdMode::Fail, AdNetwork::BANNER_HEIGHT, true},
                         Case{AdMode::Off, 0, false}}) {
        SCOPED_TRACE(Platform::ToString(c.mode));
        Start(c.mode);
        Step();
        const float firstStrip = UISystem::BottomInset();
        const Rect firstView = UISystem::ViewRect();
        EXPECT_EQ(firstStrip, c.strip);
        EXPECT_FALSE(AdNetwork::Banner().shown) << "the network's answer is still on its way";
        // Past the network's latency the banner is in (or, off, never comes); the layout stays.
        while (Time::unscaledTime() < 1.5) Step();
        EXPECT_EQ(AdNetwork::Banner().shown, c.banner);
        EXPECT_EQ(UISystem::BottomInset(), firstStrip);
        EXPECT_EQ(UISystem::ViewRect().y, firstView.y);
        EXPECT_EQ(UISystem::ViewRect().height, firstView.height);
        World::Get().Reset();
        Time::Reset();
    }
}

// The shipped network starts at once (its tips are local files): the first frame already has the
// banner's tip, so nothing changes on screen after it; full-screen loads keep their latency.
TEST_F(FirstLayoutTest, WithTheSdkStartingAtOnceTheFirstFrameAlreadyShowsTheBanner) {
    Start(AdMode::Normal, 0);
    Step();
    EXPECT_EQ(UISystem::BottomInset(), AdNetwork::BANNER_HEIGHT);
    EXPECT_TRUE(AdNetwork::Banner().shown);
    EXPECT_TRUE(AdNetwork::Banner().filled);
}

}  // namespace
