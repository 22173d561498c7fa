/*
 * Drives popups through showing, closing and the back key without a window, and checks when
 * callbacks run, how the fades and the zoom progress, and what stays in the active list. The
 * fixture registers two popups, each animating for 1 s, so at a quarter second per frame Step(2)
 * is halfway and Step(4) is the end. Show puts a popup in the manager's active list and a close
 * takes it out at once, while its object stays active until the fade-out is over. Results collect
 * in the popup's call log and in the fixture's record of closes.
 */
#include <any>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"
#include "screens/UIAnimation.h"

using namespace Engine;
using namespace Quarnell;

namespace {

// Records what the framework calls on it.
class TestPopup : public Popup {
public:
    std::vector<std::string> calls;
    PopupData lastIn;
    void Initialize() override { calls.push_back("init"); }
    void OnShowing(const PopupData& inData) override {
        calls.push_back("showing");
        lastIn = inData;
    }
    void OnHiding() override {
        calls.push_back("hiding");
        Popup::OnHiding();
    }
};

struct Closed {
    bool cancelled;
    PopupData out;
};

// The manager is created inactive and filled before it is activated, because its creation step
// initializes the popups it finds in popupInfos. An entry added after SetActive(true) would miss
// that step.
class PopupTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        GameObject* root = GameObject::CreateUI("Popups", canvas(), false);
        manager = root->AddComponent<PopupManager>();
        for (const char* id : {"settings", "level_complete"}) {
            GameObject* g = FullScreen(id);
            g->SetActive(false);
            auto* p = g->AddComponent<TestPopup>();
            p->animDuration = 1;
            // The container is a child of its own, so that a test can tell its scale from that of
            // the popup.
            GameObject* panel = GameObject::CreateUI("Panel", g->transform());
            p->animContainer = panel->rectTransform();
            manager->popupInfos.push_back({id, p});
            popups.push_back(p);
        }
        root->SetActive(true);  // creation: registers, Initialize on every popup
    }
    PopupManager::PopupInfo Info(int i) const { return manager->popupInfos[size_t(i)]; }
    TestPopup* P(int i) const { return popups[size_t(i)]; }
    float Alpha(int i) const { return P(i)->canvasGroup()->alpha; }
    Popup::PopupClosed Record() {
        // The lambda keeps a pointer to the fixture and copies the data, so a record outlives the
        // popup's own output.
        return [this](bool cancelled, const PopupData& out) { closed.push_back({cancelled, out}); };
    }
    // The active list may hold the same popup more than once, so tests count entries instead of
    // looking for one.
    size_t Occurrences(Popup* p) const {
        size_t n = 0;
        for (auto& r : manager->activePopups) n += r.Get() == p;
        return n;
    }

    PopupManager* manager = nullptr;
    std::vector<TestPopup*> popups;
    std::vector<Closed> closed;
};

}  // namespace

TEST_F(PopupTest, CreationRegistersAndInitializesEveryPopup) {
    EXPECT_EQ(PopupManager::Instance(), manager);
    EXPECT_TRUE(manager->activePopups.empty());
    for (TestPopup* p : popups) {
        EXPECT_EQ(p->calls, std::vector<std::string>{"init"});
        EXPECT_FALSE(p->isShowing);
        EXPECT_FALSE(p->gameObject()->activeSelf());
    }
}

TEST_F(PopupTest, ShowHandsInDataAndHideReturnsTheOutcome) {
    manager->Show("level_complete", PopupData{std::any(3), std::any(std::string("x"))}, Record());
    EXPECT_TRUE(P(1)->isShowing);
    EXPECT_TRUE(P(1)->gameObject()->activeSelf());
    ASSERT_EQ(P(1)->lastIn.size(), 2u);
    // any_cast matches the stored type exactly: a number put in as int must be read as int, and
    // the action name below as std::string, not as const char*.
    EXPECT_EQ(std::any_cast<int>(P(1)->lastIn[0]), 3);
    EXPECT_EQ(manager->activePopups.size(), 1u);

    P(1)->HideWithAction("play_next");
    // No frame has run since the hide, so the callback is called within HideWithAction itself and
    // not when the fade ends.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FALSE(closed[0].cancelled);
    ASSERT_EQ(closed[0].out.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(closed[0].out[0]), "play_next");
    EXPECT_TRUE(manager->activePopups.empty());
    EXPECT_EQ(P(1)->calls, (std::vector<std::string>{"init", "showing", "hiding"}));

    // Closing again (a second tap on the button) calls nobody.
    P(1)->Hide(true);
    P(1)->HideWithAction("play_next");
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(P(1)->calls.size(), 3u);
}

TEST_F(PopupTest, MissingArgumentsAndUnknownIds) {
    manager->Show("nowhere", PopupData{std::any(1)}, Record());
    EXPECT_TRUE(manager->activePopups.empty());
    // Five frames are 1.25 s, longer than a popup animation, so a late callback would have shown
    // up by now.
    Step(5);
    EXPECT_TRUE(closed.empty());
    for (TestPopup* p : popups) EXPECT_FALSE(p->isShowing);

    manager->Show("settings");
    EXPECT_TRUE(P(0)->lastIn.empty());
    P(0)->Hide(false);  // no callback: nothing to call, and no fault
    EXPECT_FALSE(P(0)->isShowing);
    EXPECT_EQ(PopupManager::Instance()->GetPopup("nowhere"), nullptr);
}

TEST_F(PopupTest, FadeInLinearFadeOutEaseOutThenTheObjectGoesInactive) {
    manager->Show("settings", {}, Record());
    EXPECT_FLOAT_EQ(Alpha(0), 0);
    Step(2);
    EXPECT_FLOAT_EQ(Alpha(0), 0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(Alpha(0), 1);
    P(0)->Hide(true);
    EXPECT_FLOAT_EQ(Alpha(0), 1);
    Step(2);
    // Ease-out covers 1 - (1 - t)^3 of the way: at t = 0.5 that is 0.875, which leaves 0.125 of
    // the alpha on the way from 1 to 0.
    EXPECT_FLOAT_EQ(Alpha(0), 0.125f);
    EXPECT_TRUE(P(0)->gameObject()->activeSelf()) << "fading out";
    Step(2);
    EXPECT_FALSE(P(0)->gameObject()->activeSelf());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(closed[0].cancelled);
    EXPECT_TRUE(closed[0].out.empty());
}

TEST_F(PopupTest, ZoomScalesTheContainerAlongTheCurve) {
    P(0)->animType = Popup::AnimType::Zoom;
    // The middle key overshoots to 1.2 at t = 0.5, exactly where two frames land, so the check
    // reads a key and not an interpolated value.
    P(0)->animCurve = AnimationCurve{Keyframe(0, 0, 0, 0), Keyframe(0.5f, 1.2f, 0, 0), Keyframe(1, 1, 0, 0)};
    RectTransform* panel = P(0)->animContainer.Get();
    manager->Show("settings");
    EXPECT_FLOAT_EQ(panel->localScale().x, 0);
    EXPECT_FLOAT_EQ(panel->localScale().y, 0);
    Step(2);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(panel->localScale().y, 1.2f);
    EXPECT_FLOAT_EQ(Alpha(0), 0.875f) << "the zoom's fade eases out";
    Step(2);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1);
    EXPECT_FLOAT_EQ(Alpha(0), 1);
    EXPECT_FLOAT_EQ(P(0)->transform()->localScale().x, 1) << "only the container zooms";
}

TEST_F(PopupTest, ReopeningDuringTheFadeOutCancelsTheDeactivation) {
    manager->Show("settings");
    Step(4);
    P(0)->Hide(true);
    Step(2);
    manager->Show("settings", {}, Record());
    // Two seconds outlast both the rest of the old fade-out and the new fade-in. Had the old fade
    // kept its ending, the object would be inactive here.
    Step(8);
    EXPECT_TRUE(P(0)->gameObject()->activeSelf());
    EXPECT_TRUE(P(0)->isShowing);
    EXPECT_FLOAT_EQ(Alpha(0), 1);
    EXPECT_EQ(manager->activePopups.size(), 1u);
}

TEST_F(PopupTest, ShowingAnOpenPopupOnlyReplacesItsCallback) {
    std::vector<std::string> who;
    manager->Show("settings", {}, [&](bool, const PopupData&) { who.push_back("first"); });
    Step();
    manager->Show("settings", PopupData{std::any(9)}, [&](bool, const PopupData&) { who.push_back("second"); });
    EXPECT_EQ(P(0)->calls, (std::vector<std::string>{"init", "showing"})) << "OnShowing is not called again";
    EXPECT_TRUE(P(0)->lastIn.empty());
    // The second Show adds another entry although the popup is already open, so one close still
    // leaves an entry behind.
    EXPECT_EQ(Occurrences(P(0)), 2u);
    P(0)->Hide(true);
    EXPECT_EQ(who, std::vector<std::string>{"second"});
    EXPECT_EQ(Occurrences(P(0)), 1u) << "each close removes one occurrence";
}

TEST_F(PopupTest, TheCallbackRunsBeforeTheHideAndMayOpenAnotherPopup) {
    manager->Show("level_complete", {}, [&](bool, const PopupData&) {
        EXPECT_EQ(P(1)->calls.back(), "showing") << "before OnHiding";
        manager->Show("settings");
    });
    // The callback opens "settings" while "level_complete" is still closing. The entry that
    // remains must be the new popup, whichever of the two was added last.
    P(1)->HideWithAction("play_next");
    ASSERT_EQ(manager->activePopups.size(), 1u);
    EXPECT_EQ(manager->activePopups[0].Get(), P(0));
    Step(5);
    EXPECT_TRUE(P(0)->gameObject()->activeSelf());
    EXPECT_FALSE(P(1)->gameObject()->activeSelf());
}

TEST_F(PopupTest, CloseActivePopupLooksOnlyAtTheMostRecent) {
    EXPECT_FALSE(manager->CloseActivePopup());
    P(1)->canAndroidBackClosePopup = false;
    manager->Show("settings", {}, Record());
    manager->Show("level_complete", {}, Record());
    // True means that the key was used, not that something closed. A popup that refuses still
    // keeps the key from whatever comes after it.
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_TRUE(P(0)->isShowing) << "the one below is not touched";
    EXPECT_TRUE(P(1)->isShowing) << "the top one refuses";
    EXPECT_TRUE(closed.empty());
    // canAndroidBackClosePopup limits just the back key; a direct Hide closes the popup
    // regardless.
    P(1)->Hide(false);
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_FALSE(P(0)->isShowing);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_TRUE(closed[1].cancelled);
    EXPECT_FALSE(manager->CloseActivePopup());
}

TEST_F(PopupTest, OnPopupHidingRemovesTheLastOccurrence) {
    manager->Show("settings");
    manager->Show("level_complete");
    manager->Show("settings");
    // The list is settings, level_complete, settings. Taking the last match leaves settings,
    // level_complete; taking the first would leave them the other way round.
    manager->OnPopupHiding(P(0));
    ASSERT_EQ(manager->activePopups.size(), 2u);
    EXPECT_EQ(manager->activePopups[0].Get(), P(0));
    EXPECT_EQ(manager->activePopups[1].Get(), P(1));
    manager->OnPopupHiding(P(0));
    manager->OnPopupHiding(P(0));  // not there any more: nothing
    ASSERT_EQ(manager->activePopups.size(), 1u);
    EXPECT_EQ(manager->activePopups[0].Get(), P(1));
}

TEST_F(PopupTest, APopupDestroyedWhileOpenNoLongerTakesTheBackKey) {
    manager->Show("settings");
    Destroy(P(0)->gameObject());
    // Destruction takes effect by the end of the frame. From here on P(0) must not be used, since
    // the fixture holds plain pointers.
    Step();
    EXPECT_FALSE(manager->CloseActivePopup());
    manager->Show("settings", {}, Record());  // its entry points at nothing now
    EXPECT_TRUE(manager->activePopups.empty());
}
