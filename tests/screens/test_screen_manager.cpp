/*
 * Checks how the screen manager moves between four screens: the back stack, the events, the fade
 * and swipe transitions, the back key, the back button, the single registered instance and the
 * safe area. Build creates the manager and the screens, listens to its two events and runs two
 * frames so that a test starts at rest on "main". The current id and the stack change within the
 * call to Show, Back, BackTo or Home, while the visuals follow over 1 s, or four frames. Many
 * tests therefore check the state first, then step and check alpha, position and visibility.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "screens/PopupManager.h"
#include "screens/ScreenBackButton.h"
#include "screens/ScreenManager.h"

using namespace Engine;
using namespace Quarnell;
using TType = Screen::TransitionInfo::Type;

namespace {

// Build is called by the tests and not by SetUp, because they need different transition types and
// one of them looks at the state before a manager exists. Until Build has run, manager is null, or
// after a Restart still points at the old world, so S() and the helpers based on it must wait.
class ScreenManagerTest : public ScreensTest {
protected:
    // Screens "main" (home), "pack", "game", "level"; transitions of 1 s, linear.
    void Build(TType type = TType::Fade, bool animate = true) {
        managerObject = GameObject::CreateUI("Screens", canvas());
        manager = managerObject->AddComponent<ScreenManager>();
        for (const char* id : {"main", "pack", "game", "level"}) {
            GameObject* g = FullScreen(id);
            auto* s = g->AddComponent<Screen>();
            s->id = id;
            // Show and hide get the same settings, so both halves of a switch take the same four
            // frames and their values can be compared at the same step.
            for (Screen::TransitionInfo* t : {&s->showTransition, &s->hideTransition}) {
                t->animate = animate;
                t->animationType = type;
                t->animationDuration = 1;
                t->animationStyle = UIAnimation::Style::Linear;
            }
            manager->screens.emplace_back(s);
        }
        manager->OnSwitchingScreens.AddListener([this](const std::string& from, const std::string& to) {
            events.push_back("switch " + from + ">" + to);
        });
        manager->OnShowingScreen.AddListener([this](const std::string& id) { events.push_back("show " + id); });
        Step(2);  // start; the immediate show of the home screen lands on the next frame
        // The listeners were added before the first frame, so whatever the start-up raised is
        // dropped here and a test sees just its own events.
        events.clear();
    }
    Screen* S(const std::string& id) const { return manager->GetScreen(id); }
    float Alpha(const std::string& id) const { return S(id)->canvasGroup()->alpha; }
    float X(const std::string& id) const { return S(id)->rectTransform()->anchoredPosition.x; }
    bool Visible(const std::string& id) const { return S(id)->IsVisible(); }
    using Stack = std::vector<std::string>;

    GameObject* managerObject = nullptr;
    ScreenManager* manager = nullptr;
    std::vector<std::string> events;
};

class RecordingPopup : public Popup {};

// Runs an action once, late in the next frame (after every animation has stepped).
class LateAction : public Component {
public:
    std::function<void()> action;

protected:
    void LateUpdate() override {
        // The exchange empties the member before the call, so the action runs once and may store a
        // new one for a later frame.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

}  // namespace

TEST_F(ScreenManagerTest, StartHidesEveryScreenAndShowsHome) {
    Build();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_EQ(manager->HomeScreenId(), "main");
    EXPECT_TRUE(manager->backStack.empty());
    EXPECT_TRUE(Visible("main"));
    for (const char* id : {"pack", "game", "level"}) {
        EXPECT_FALSE(Visible(id)) << id;
        EXPECT_FLOAT_EQ(Alpha(id), 0) << id;
        // Since a hidden screen keeps its object active, its canvas group has to keep it from
        // taking input.
        EXPECT_FALSE(S(id)->canvasGroup()->interactable) << id;
        EXPECT_FALSE(S(id)->canvasGroup()->blocksRaycasts) << id;
        EXPECT_TRUE(S(id)->gameObject()->activeSelf()) << "screens stay active objects";
    }
}

TEST_F(ScreenManagerTest, ForwardBackAndHomeKeepTheBackStack) {
    Build();
    manager->Show("pack");
    manager->Show("game");
    // The stack holds the screens behind the current one, oldest first, and never the current one
    // itself. No frame has run yet, so it does not wait for the transitions.
    EXPECT_EQ(manager->backStack, (Stack{"main", "pack"}));
    EXPECT_EQ(manager->CurrentScreenId(), "game");
    manager->Back();
    EXPECT_EQ(manager->CurrentScreenId(), "pack");
    // Back takes "pack" off the stack and does not put "game" on it, so there is no way forward
    // again.
    EXPECT_EQ(manager->backStack, (Stack{"main"}));
    manager->Show("level");
    EXPECT_EQ(manager->backStack, (Stack{"main", "pack"}));
    manager->Home();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_TRUE(manager->backStack.empty());
    // Each switch raises the switching event first and the showing event second, and going back
    // raises the same pair as going forward.
    EXPECT_EQ(events, (std::vector<std::string>{"switch main>pack", "show pack", "switch pack>game", "show game",
                                                "switch game>pack", "show pack", "switch pack>level", "show level",
                                                "switch level>main", "show main"}));
    events.clear();
    manager->Back();  // empty stack
    manager->Home();  // already home
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, ShowOfTheCurrentOrAnUnknownScreenDoesNothing) {
    Build();
    manager->Show("pack");
    Step(5);
    events.clear();
    manager->Show("pack");
    manager->Show("nowhere");
    manager->Show("");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager->CurrentScreenId(), "pack");
    EXPECT_EQ(manager->backStack, (Stack{"main"}));
    // 1.25 s is enough for a transition started by mistake to finish and change what is visible.
    Step(5);
    EXPECT_TRUE(Visible("pack"));
    EXPECT_FALSE(Visible("main"));
}

TEST_F(ScreenManagerTest, BackToPopsDownToTheScreenOrGoesHome) {
    struct Case {
        const char* target;
        const char* expectCurrent;
        Stack expectStack;
        std::vector<std::string> expectEvents;
    };
    // Each case starts at "level" with main, pack, game behind it. For "pack", game and pack come
    // off and main stays. An id that is not on the stack empties it and ends at home. A single
    // pair of events is expected however many screens are skipped.
    const Case cases[] = {
        {"main", "main", {}, {"switch level>main", "show main"}},
        {"pack", "pack", {"main"}, {"switch level>pack", "show pack"}},
        {"game", "game", {"main", "pack"}, {"switch level>game", "show game"}},
        {"nowhere", "main", {}, {"switch level>main", "show main"}},
    };
    for (const Case& c : cases) {
        // The cases need the same full stack, and BackTo shortens it, so each one gets a new
        // world. Build then replaces the manager pointer, which belongs to the world just dropped.
        Restart();
        events.clear();
        Build();
        manager->Show("pack");
        manager->Show("game");
        manager->Show("level");
        ASSERT_EQ(manager->backStack, (Stack{"main", "pack", "game"}));
        events.clear();
        manager->BackTo(c.target);
        EXPECT_EQ(manager->CurrentScreenId(), c.expectCurrent) << c.target;
        EXPECT_EQ(manager->backStack, c.expectStack) << c.target;
        EXPECT_EQ(events, c.expectEvents) << c.target;
    }
}

TEST_F(ScreenManagerTest, FadeRunsOnTheClockAndEndsWithOneVisibleScreen) {
    Build(TType::Fade);
    manager->Show("pack");
    // The start values apply at once; both screens are visible during the transition.
    EXPECT_FLOAT_EQ(Alpha("main"), 1);
    EXPECT_FLOAT_EQ(Alpha("pack"), 0);
    // The incoming screen takes input from the start of the fade, and the outgoing one still
    // blocks raycasts halfway through.
    EXPECT_TRUE(S("pack")->canvasGroup()->interactable);
    Step(2);
    EXPECT_FLOAT_EQ(Alpha("main"), 0.5f);
    EXPECT_FLOAT_EQ(Alpha("pack"), 0.5f);
    EXPECT_TRUE(S("main")->canvasGroup()->blocksRaycasts);
    Step(2);
    EXPECT_FLOAT_EQ(Alpha("pack"), 1);
    EXPECT_TRUE(Visible("pack"));
    EXPECT_FALSE(Visible("main"));
    EXPECT_FALSE(S("main")->canvasGroup()->interactable);
    Step();
    EXPECT_TRUE(S("main")->gameObject()->GetComponents<UIAnimation>().empty()) << "transition animations remove themselves";
}

TEST_F(ScreenManagerTest, SwipeMovesByTheScreenWidthAndMirrorsGoingBack) {
    Build(TType::Swipe);
    const float w = S("main")->rectTransform()->rect().width;
    ASSERT_FLOAT_EQ(w, 1080);
    struct Case {
        bool back;
        float newFrom, oldTo;
    };
    // The order of the cases matters: the second goes back from the "pack" that the first one
    // opened. Forward, the new screen comes from +1080 and the old one leaves to -1080; going
    // back, both signs flip. After two frames forward they stand at 540 and -540.
    for (const Case& c : {Case{false, w, -w}, Case{true, -w, w}}) {
        if (c.back) manager->Back();
        else manager->Show("pack");
        const std::string oldId = c.back ? "pack" : "main";
        const std::string newId = c.back ? "main" : "pack";
        EXPECT_FLOAT_EQ(X(newId), c.newFrom) << c.back;
        EXPECT_FLOAT_EQ(X(oldId), 0) << c.back;
        Step(2);
        EXPECT_FLOAT_EQ(X(newId), c.newFrom / 2) << c.back;
        EXPECT_FLOAT_EQ(X(oldId), c.oldTo / 2) << c.back;
        EXPECT_TRUE(Visible(oldId));
        Step(2);
        EXPECT_FLOAT_EQ(X(newId), 0) << c.back;
        EXPECT_FLOAT_EQ(X(oldId), c.oldTo) << c.back;
        EXPECT_TRUE(Visible(newId));
        EXPECT_FALSE(Visible(oldId)) << "a finished hide leaves the screen invisible";
        Step();
    }
}

TEST_F(ScreenManagerTest, WithoutAnimationScreensSwitchAtOnce) {
    Build(TType::Fade, /*animate*/ false);
    // One switch makes one show and one hide, hence two calls. They must come even though there is
    // no animation whose end could raise them.
    int transitions = 0;
    S("pack")->showTransition.onTransition.AddListener([&] { ++transitions; });
    S("main")->hideTransition.onTransition.AddListener([&] { ++transitions; });
    manager->Show("pack");
    // Visibility is checked without a Step, so the switch has to be complete when Show returns.
    EXPECT_TRUE(Visible("pack"));
    EXPECT_FALSE(Visible("main"));
    EXPECT_EQ(transitions, 2) << "onTransition is raised for every show and hide";
    EXPECT_TRUE(S("pack")->gameObject()->GetComponents<UIAnimation>().empty());
}

TEST_F(ScreenManagerTest, GoingBackDuringAHideLeavesTheScreenVisible) {
    for (TType type : {TType::Fade, TType::Swipe}) {
        Restart();
        Build(type);
        manager->Show("pack");
        Step(2);  // main half hidden
        manager->Back();
        // Two seconds cover the rest of the interrupted hide and the whole new show. If the hide
        // still ran its ending, "main" would turn invisible although it is the current screen.
        Step(8);
        EXPECT_EQ(manager->CurrentScreenId(), "main");
        EXPECT_TRUE(Visible("main")) << int(type);
        // Alpha and position are both checked for both types, so a leftover from either kind of
        // transition is caught.
        EXPECT_FLOAT_EQ(Alpha("main"), 1) << int(type);
        EXPECT_FLOAT_EQ(X("main"), 0) << int(type);
        EXPECT_FALSE(Visible("pack")) << int(type);
    }
}

// A transition that ended this frame leaves its destroyed animation on the screen until the frame
// is over; a hide and a show started after it in the same frame must still end visible.
TEST_F(ScreenManagerTest, SwitchingBackAndForthInTheFrameATransitionEndsLeavesTheScreenVisible) {
    for (TType type : {TType::Fade, TType::Swipe}) {
        Restart();
        Build(type);
        auto* late = managerObject->AddComponent<LateAction>();
        manager->Show("pack");
        // Three frames are 0.75 s of the 1 s transition. The action set below fires in the fourth
        // frame, the one in which the transition ends.
        Step(3);
        late->action = [this] {  // main's hide has just ended
            manager->Back();
            manager->Show("pack");
            manager->Back();
        };
        // The first of these nine frames ends the transition and runs the action; the other eight
        // give the last switch 2 s to finish.
        Step(9);
        EXPECT_EQ(manager->CurrentScreenId(), "main") << int(type);
        EXPECT_TRUE(Visible("main")) << int(type);
        EXPECT_FLOAT_EQ(Alpha("main"), 1) << int(type);
        EXPECT_FLOAT_EQ(X("main"), 0) << int(type);
        EXPECT_FALSE(Visible("pack")) << int(type);
    }
}

TEST_F(ScreenManagerTest, ATransitionOfAnotherKindTakesOverFromARunningOne) {
    Build(TType::Swipe);
    // Just the show of "main" becomes a fade; its hide is still a swipe. The two animate different
    // properties, so the fade does not overwrite the position by itself.
    S("main")->showTransition.animationType = TType::Fade;
    manager->Show("pack");
    Step(2);  // main half swiped out
    manager->Back();  // main fades in where it belongs
    // The swipe had brought "main" to -540. A fade never moves a screen, so the position has to be
    // put back when it starts, and the old swipe has to stop or it would carry on to -1080.
    EXPECT_FLOAT_EQ(X("main"), 0);
    Step(8);
    EXPECT_TRUE(Visible("main"));
    EXPECT_FLOAT_EQ(X("main"), 0);
}

TEST_F(ScreenManagerTest, BackKey) {
    struct Case {
        const char* name;
        bool leaveHome;
        int popupFlag;  // -1: no popup, 0: a popup that refuses the back key, 1: one that allows it
        bool expectQuit;
        const char* expectScreen;
        bool expectPopupOpen;
    };
    // The key goes to an open popup first, then to the back stack, and quits the app when neither
    // has a use for it. A popup that refuses it still uses it up, so at home the app does not
    // quit.
    const Case cases[] = {
        {"home, no popup: quits", false, -1, true, "main", false},
        {"another screen: back", true, -1, false, "main", false},
        {"popup allowing it: closes it", true, 1, false, "pack", false},
        {"popup refusing it: nothing at all", false, 0, false, "main", true},
    };
    for (const Case& c : cases) {
        Restart();
        Build();

        Popup* popup = nullptr;
        std::vector<std::string> closed;
        // Cases without a popup get no popup manager at all, so they also check that the back key
        // works when there is none.
        if (c.popupFlag >= 0) {
            GameObject* popups = GameObject::CreateUI("Popups", canvas(), false);
            auto* pm = popups->AddComponent<PopupManager>();
            GameObject* p = FullScreen("popup");
            p->SetActive(false);
            popup = p->AddComponent<RecordingPopup>();
            popup->canAndroidBackClosePopup = c.popupFlag == 1;
            pm->popupInfos.push_back({"p", popup});
            popups->SetActive(true);
        }
        if (c.leaveHome) manager->Show("pack");
        // The switch to "pack" finishes first, so the key meets a screen at rest.
        Step(5);
        if (popup) {
            PopupManager::Instance()->Show("p", {}, [&](bool cancelled, const PopupData& out) {
                // The text tells how the popup closed and whether data came with it. The back key
                // has to give plain "cancelled", so a result with data would fail the comparison.
                closed.push_back(std::string(cancelled ? "cancelled" : "done") + (out.empty() ? "" : "+data"));
            });
            Step(2);
        }
        events.clear();
        PressEscape();
        // PressEscape just queues the key; the frame run here is the one that handles it.
        Step();
        EXPECT_EQ(app->Quitting(), c.expectQuit) << c.name;
        EXPECT_EQ(manager->CurrentScreenId(), c.expectScreen) << c.name;
        if (popup) {
            EXPECT_EQ(popup->isShowing, c.expectPopupOpen) << c.name;
            EXPECT_EQ(closed, c.expectPopupOpen ? std::vector<std::string>{} : std::vector<std::string>{"cancelled"})
                << c.name;
            if (!c.expectPopupOpen) {
                EXPECT_TRUE(PopupManager::Instance()->activePopups.empty()) << c.name;
            }
        }
        if (c.popupFlag >= 0) {
            EXPECT_TRUE(events.empty()) << c.name << ": a popup takes the key before the screens";
        }
    }
}

TEST_F(ScreenManagerTest, BackKeyClosesPopupsOneAtATimeThenGoesBack) {
    Build();
    GameObject* popups = GameObject::CreateUI("Popups", canvas(), false);
    auto* pm = popups->AddComponent<PopupManager>();
    std::vector<Popup*> made;
    for (const char* id : {"a", "b"}) {
        GameObject* p = FullScreen(id);
        p->SetActive(false);
        made.push_back(p->AddComponent<RecordingPopup>());
        pm->popupInfos.push_back({id, made.back()});
    }
    popups->SetActive(true);
    manager->Show("pack");
    // "b" is opened last and lies on top, so the first key closes "b", the second "a", and the
    // third goes from "pack" to "main". The app would quit on a fourth.
    pm->Show("a");
    pm->Show("b");
    Step(5);
    PressEscape();
    Step();
    EXPECT_FALSE(made[1]->isShowing);
    EXPECT_TRUE(made[0]->isShowing);
    PressEscape();
    Step();
    EXPECT_FALSE(made[0]->isShowing);
    EXPECT_EQ(manager->CurrentScreenId(), "pack");
    PressEscape();
    Step();
    EXPECT_EQ(manager->CurrentScreenId(), "main");
    EXPECT_FALSE(app->Quitting());
}

TEST_F(ScreenManagerTest, BackButtonFadesWithTheHomeScreenAndGoesBack) {
    Build();
    GameObject* g = GameObject::CreateUI("Back", canvas());
    auto* button = g->AddComponent<Button>();
    auto* back = g->AddComponent<ScreenBackButton>();
    back->fadeDuration = 1;
    Step();
    // The test adds no canvas group itself, so one must be there after the first frame, already
    // transparent because the current screen is home.
    auto* group = g->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(group->blocksRaycasts) << "still clickable while hidden";

    manager->Show("pack");  // leaves home: fades in, ease-out
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Step(2);
    // Ease-out at half of the 1 s fade: 1 - 0.5^3 = 0.875.
    EXPECT_FLOAT_EQ(group->alpha, 0.875f);
    Step(3);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    manager->Show("game");  // neither end is home: unchanged
    Step(5);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // An alpha animation removes a group that it added itself. This group must not be one of
    // those, or the pointer held here would be lost after the first fade.
    EXPECT_EQ(g->GetComponent<CanvasGroup>(), group) << "the button's own group outlives the fades";

    // The stack is main, pack, so two presses reach home. The first press ends on "pack", which is
    // not home, so the button has no reason to fade yet.
    button->Press();
    EXPECT_EQ(manager->CurrentScreenId(), "pack");
    button->Press();
    EXPECT_EQ(manager->CurrentScreenId(), "main");  // reaches home: fades out
    Step(5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    button->Press();  // empty stack: nothing
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, SingletonRegistration) {
    EXPECT_FALSE(ScreenManager::Exists());
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    Build();
    EXPECT_TRUE(ScreenManager::Exists());
    EXPECT_EQ(ScreenManager::Instance(), manager);
    auto* second = GameObject::Create("second")->AddComponent<ScreenManager>();
    // SetInstance answers whether the caller is the registered one: false for a second manager
    // while the first is alive, true for the first even when it asks again.
    EXPECT_FALSE(second->SetInstance());
    EXPECT_EQ(ScreenManager::Instance(), manager);
    EXPECT_TRUE(manager->SetInstance());
    Destroy(managerObject);
    Step();
    EXPECT_EQ(ScreenManager::Instance(), second) << "the registration lapses with its object; the scene's other one is found";
}

// Pixel insets are divided by the canvas scale to get canvas units. With a window half the
// reference size the scale is 0.5, so the 30 px notch takes 60 units and the lower 15 px take 30,
// leaving 1830 of 1920.
TEST_F(ScreenManagerTest, SafeAreaInsetsMoveTheScreenEdges) {
    Build();
    Screen* s = S("main");
    RectTransform* rt = s->rectTransform();
    s->Adjust();  // the desktop: the whole window is safe
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0);

    // A 540 × 960 window (half the reference): a 30 px notch on top and 15 px at the bottom.
    const float scale = UISystem::CanvasScale();
    ASSERT_GT(scale, 0);
    const Rect view = UISystem::ViewRect();
    // The view's y grows downwards here: adding 30 to y insets the top, and the height smaller by
    // 45 leaves 15 at the bottom.
    AdjustRectTransformForSafeArea::safeAreaSource = [view] {
        return Rect{view.x, view.y + 30, view.width, view.height - 45};
    };
    s->Adjust();
    // The source is static and would outlive this test, so it is cleared right after use, before
    // the checks.
    AdjustRectTransformForSafeArea::safeAreaSource = nullptr;
    const Rect r = rt->rect();
    const Rect parent = rt->ParentRect();
    EXPECT_FLOAT_EQ(parent.height - r.height, 45 / scale);
    // The top edge comes down by the notch, the bottom edge up by the lower inset.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y + r.height * (1 - rt->pivot.y), parent.height * (1 - rt->pivot.y) - 30 / scale);
}
