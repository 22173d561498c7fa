/*
 * Checks the minimum gap of 0.2 s between accepted taps, which SafeButton, TouchBlocker and
 * ScreenInput share. Each target appends its name to one vector when it acts, so a rejected tap
 * shows up as a missing entry. Taps are placed on exact frames of 0.05 s, which lets the tests hit
 * the limit itself. Further tests cover the first tap after start-up, touches that turn into
 * drags, and a button that is not interactable.
 */
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "dialogs/ScreenInput.h"
#include "dialogs/TouchBlocker.h"

using namespace Engine;
using namespace Mivaro;

namespace {

// Two SafeButtons, a TouchBlocker and a ScreenInput side by side on one canvas; every tap is
// recorded by the name of what acted.
class ClickThrottleTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        Transform* t = canvas->transform();
        for (auto [name, centre] : {std::pair{"a", Vector2{200, 400}}, std::pair{"b", Vector2{700, 400}}}) {
            SafeButton* b = MakeButton(name, t, centre);
            // The name is copied into a string owned by the lambda, since the callback runs long
            // after the loop variable is gone.
            b->OnClicked = [this, n = std::string(name)] { acted.push_back(n); };
        }
        GameObject* blocker = GameObject::CreateUI("blocker", t);
        Place(blocker, {540, 1000});
        blocker->AddComponent<Image>();
        blocker->AddComponent<TouchBlocker>()->OnClicked = [this] { acted.push_back("blocker"); };
        GameObject* area = GameObject::CreateUI("area", t);
        Place(area, {540, 1500});
        area->AddComponent<Image>();
        auto* input = area->AddComponent<ScreenInput>();
        input->OnClicked = [this](float x, float y) { acted.push_back("area " + std::to_string(int(x)) + "," + std::to_string(int(y))); };
        input->OnDragged = [this](float dx, float dy) { drags.emplace_back(dx, dy); };
    }
    // With boxes of 400 by 300, the blocker covers y from 850 to 1150 and the area 1350 to 1650,
    // while the buttons end at 460. No two targets overlap, so a tap has one possible taker.
    static void Place(GameObject* g, Vector2 centre) {
        RectTransform* rt = g->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = {400, 300};
    }
    std::vector<std::string> acted;
    std::vector<std::pair<float, float>> drags;
};

TEST_F(ClickThrottleTest, TapsActOnlyWhenTheLastAcceptedOneIsAtLeastAFifthOfASecondAgo) {
    // Taps at frame offsets (0.05 s each) on named targets, and what acts.
    struct Tapping {
        int frame;
        Vector2 where;
    };
    struct Case {
        const char* what;
        std::vector<Tapping> taps;
        std::vector<std::string> expected;
    };
    const Vector2 a{200, 400}, b{700, 400}, blocker{540, 1000}, area{540, 1500};
    // In the last row the tap at frame 3 comes 0.15 s after the first and is rejected. The tap at
    // frame 4 is 0.2 s after the first and acts; had the rejected tap restarted the wait, it would
    // be only 0.05 s old and fail.
    const std::vector<Case> cases = {
        {"one button twice 0.1 s apart", {{0, a}, {2, a}}, {"a"}},
        {"two buttons 0.1 s apart, a third tap 0.25 s after the first", {{0, a}, {2, b}, {5, b}}, {"a", "b"}},
        {"exactly 0.2 s apart", {{0, a}, {4, b}}, {"a", "b"}},
        {"a button 0.1 s before a touch blocker", {{0, a}, {2, blocker}}, {"a"}},
        {"a touch blocker 0.1 s before a button", {{0, blocker}, {2, a}}, {"blocker"}},
        {"screen input shares the throttle", {{0, area}, {2, a}, {6, a}}, {"area 540,1500", "a"}},
        {"rejected taps do not push the window on", {{0, a}, {3, a}, {4, a}}, {"a", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step(10);  // well past any earlier tap
        acted.clear();
        int frame = 0;
        // Frames in a case must rise strictly, or the step count would go negative. For taps at 0
        // and 2, the first uses up frame 0, the counter becomes 1, and one more step brings the
        // second to frame 2.
        for (const Tapping& tap : c.taps) {
            // Tap() steps one frame itself.
            Step(tap.frame - frame);
            Tap(tap.where);
            frame = tap.frame + 1;
        }
        EXPECT_EQ(acted, c.expected);
    }
}

TEST_F(ClickThrottleTest, TheFirstTapOfTheRunAfterStartUpNeedsAFifthOfASecond) {
    // The last accepted click starts at 0 with the application's real time.
    SafeButton::ResetClickThrottle();
    // SetUp has already run the clock for 0.3 s, so the clock must be reset together with the
    // throttle to get back to start-up.
    Time::Reset();
    Step(2);  // real time 0.1 s
    Tap({200, 400});
    EXPECT_TRUE(acted.empty());
    // These two steps and the frame used by the first tap bring real time to at least 0.25 s, past
    // the limit.
    Step(2);
    Tap({200, 400});
    EXPECT_EQ(acted, std::vector<std::string>{"a"});
}

// Every pointer event gets its own frame, so the two moves arrive as separate drags. The deltas
// run from the previous position, not from the press: 60 across, then 100 - 60 = 40 across and 20
// up. The release is at the last move's position and adds no third drag.
TEST_F(ClickThrottleTest, ATouchThatBecomesADragIsNoTap) {
    for (const char* where : {"blocker", "area"}) {
        SCOPED_TRACE(where);
        Step(10);
        acted.clear();
        drags.clear();
        const Vector2 from = std::string(where) == "blocker" ? Vector2{540, 1000} : Vector2{540, 1500};
        Pointer(InputEvent::Type::PointerDown, from);
        Step();
        Pointer(InputEvent::Type::PointerMove, from + Vector2{60, 0});
        Step();
        Pointer(InputEvent::Type::PointerMove, from + Vector2{100, 20});
        Step();
        Pointer(InputEvent::Type::PointerUp, from + Vector2{100, 20});
        Step();
        EXPECT_TRUE(acted.empty());
        if (std::string(where) == "area") {
            ASSERT_EQ(drags.size(), 2u);
            EXPECT_NEAR(drags[0].first, 60, 0.5f);
            EXPECT_NEAR(drags[1].first, 40, 0.5f);
            EXPECT_NEAR(drags[1].second, 20, 0.5f);
        }
    }
}

// The taps below land on button "a", so the button found here has to be that one.
TEST_F(ClickThrottleTest, InteractableForwardsToTheButton) {
    auto* a = FindObjectOfType<SafeButton>();
    ASSERT_NE(a, nullptr);
    a->SetInteractable(false);
    EXPECT_FALSE(a->Interactable());
    EXPECT_FALSE(a->Button()->interactable);
    Tap({200, 400});
    EXPECT_TRUE(acted.empty());
    a->SetInteractable(true);
    // Waiting 0.25 s keeps the throttle out of the result, even if the tap on the disabled button
    // had counted.
    Step(5);
    Tap({200, 400});
    EXPECT_EQ(acted, std::vector<std::string>{"a"});
}

}  // namespace
