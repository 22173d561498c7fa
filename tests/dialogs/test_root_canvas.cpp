/*
 * Checks the host that stacks dialogs: adding, sorting, closing, clearing and failing to load
 * them. A dialog enters the list when added and leaves it as soon as its removal starts, while its
 * object lives on until the close animation ends. The host's blocker covers that interval and
 * takes the taps. Callbacks are recorded as "name:event" in calls, in the order removed, closing,
 * closed. Tests clear calls once the open is over when only the close matters.
 */
#include <string>
#include <vector>

#include "DialogsFixture.h"

using namespace Engine;
using namespace Mivaro;

namespace {

class RootCanvasTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        host = MakeHost();
    }
    // The host in use; the sorting test destroys it and puts a new one here for each case.
    RootCanvas* host = nullptr;
};

TEST_F(RootCanvasTest, CreationRecordsTheInstanceOnTheUiLayerWithTheBlockerOff) {
    EXPECT_EQ(RootCanvas::Instance(), host);
    EXPECT_TRUE(host->Canvas()->overrideSorting);
    EXPECT_EQ(host->Canvas()->sortingLayerName, "UI");
    EXPECT_FALSE(host->BlockerActive());
    EXPECT_FALSE(host->HasDialog());
    EXPECT_EQ(host->TopCanvas(), nullptr);
}

TEST_F(RootCanvasTest, TheLastCreatedHostWinsAndIsForgottenWhenDestroyed) {
    RootCanvas* second = MakeHost();
    EXPECT_EQ(RootCanvas::Instance(), second);
    Destroy(second->gameObject());
    Step();
    // The first host is still alive, but the record doesn't fall back to it.
    EXPECT_EQ(RootCanvas::Instance(), nullptr);
}

TEST_F(RootCanvasTest, SortingOrdersStackOnTheCurrentTop) {
    // Each step opens a dialog or closes one by its name and checks the order of the newest.
    struct Case {
        const char* what;
        int hostOrder;
        std::vector<std::string> steps;  // "+name" opens, "-name" closes (and lets the close finish)
        int expectedNewest;
    };
    // A new dialog gets the order of the current top plus 100, or the host's order plus 100 when
    // the list is empty: 5 gives 105. In the last case a (100) and c (300) remain, so d gets 400;
    // counting the dialogs would give 300 and collide with c.
    const std::vector<Case> cases = {
        {"first over host 0", 0, {"+a"}, 100},
        {"first over host 5", 5, {"+a"}, 105},
        {"third", 0, {"+a", "+b", "+c"}, 300},
        {"after the 200 one closed", 0, {"+a", "+b", "-b", "+c"}, 200},
        {"after a middle one closed", 0, {"+a", "+b", "+c", "-b", "+d"}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host's order is given at creation, so each case needs a new host. The old dialogs go
        // first, then the host, and the frame completes both.
        host->Clear();
        Destroy(host->gameObject());
        Step();
        host = MakeHost(c.hostOrder);
        std::map<std::string, RootCanvasDialog*> open;
        RootCanvasDialog* newest = nullptr;
        for (const std::string& s : c.steps) {
            const std::string name = s.substr(1);
            if (s[0] == '+') {
                // The pointer is kept under the dialog's name for a later "-name" step. A name has
                // to be opened before it is closed, or the lookup would yield null.
                newest = open[name] = host->AddDialog(MakeDialog(name));
                Step(12);
            } else {
                host->RemoveDialog(open[name]);
                Step(12);
            }
        }
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->SortingOrder(), c.expectedNewest);
        EXPECT_TRUE(newest->Canvas()->overrideSorting);
        EXPECT_EQ(newest->Canvas()->sortingLayerName, "UI");
    }
}

TEST_F(RootCanvasTest, AddingStretchesTheDialogUnderTheContainerAndPlaysItsOpen) {
    RootCanvasDialog* d = MakeDialog("a");
    // An offset that must be gone after adding, to show that the rect is reset and not merely
    // reparented.
    d->gameObject()->rectTransform()->anchoredPosition = {30, 40};
    EXPECT_EQ(host->AddDialog(d), d);
    EXPECT_EQ(d->Root(), host);
    EXPECT_EQ(host->TopCanvas(), d);
    RectTransform* rt = d->gameObject()->rectTransform();
    EXPECT_EQ(rt->parent()->gameObject()->name, "Root");
    EXPECT_EQ(rt->anchorMin, Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax, Vector2(1, 1));
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
    EXPECT_EQ(rt->sizeDelta, Vector2(0, 0));
    EXPECT_TRUE(d->IsOpening());

    Step(2);
    EXPECT_EQ(StateName(d->Animator()), "Open");
    EXPECT_TRUE(calls.empty());
    Step(10);
    EXPECT_FALSE(d->IsOpening());
    EXPECT_EQ(calls, std::vector<std::string>{"a:opened"});
}

TEST_F(RootCanvasTest, RemovingPlaysTheCloseUnderTheBlockerThenDestroys) {
    RootCanvasDialog* d = host->AddDialog(MakeDialog("a"));
    Step(12);
    calls.clear();
    Ref<GameObject> object(d->gameObject());

    host->RemoveDialog(d);
    // Both callbacks run inside RemoveDialog, before any frame. By then the dialog has lost its
    // root and its place in the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:removed", "a:closing"}));
    EXPECT_EQ(d->Root(), nullptr);
    EXPECT_FALSE(host->HasDialog());
    EXPECT_TRUE(host->BlockerActive());
    // The blocker takes a tap anywhere while the close plays.
    EXPECT_EQ(EventSystem::Get().Raycast({540, 960}), host->transform()->Find("Blocker")->gameObject());

    Step(2);
    EXPECT_EQ(StateName(d->Animator()), "Close");
    EXPECT_TRUE(host->BlockerActive());
    Step(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:removed", "a:closing", "a:closed"}));
    EXPECT_FALSE(object);
    EXPECT_FALSE(host->BlockerActive());
}

TEST_F(RootCanvasTest, RemoveDialogOnAnEmptyListDoesNothing) {
    RootCanvasDialog* d = MakeDialog("a");
    // With an empty list the call returns without touching the dialog: no callback, no blocker,
    // and the animator stays in "Hidden". The next test passes an equally unknown dialog to a list
    // that isn't empty, and there the close does run.
    host->RemoveDialog(d);
    Step(15);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(host->BlockerActive());
    EXPECT_TRUE(Object::Alive(d->Id()));
    EXPECT_EQ(StateName(d->Animator()), "Hidden");
}

TEST_F(RootCanvasTest, RemovingAnUnregisteredDialogStillRunsItsCloseButLeavesTheList) {
    RootCanvasDialog* a = host->AddDialog(MakeDialog("a"));
    Step(12);
    RootCanvasDialog* stranger = MakeDialog("x");
    Ref<GameObject> strangerObject(stranger->gameObject());
    calls.clear();
    host->RemoveDialog(stranger);
    EXPECT_TRUE(host->BlockerActive());
    // The stranger gets the full close, blocker and destruction included, and the search for it in
    // the list must not take out the dialog that is there.
    Step(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"x:removed", "x:closing", "x:closed"}));
    EXPECT_FALSE(strangerObject);
    ASSERT_EQ(host->Dialogs().size(), 1u);
    EXPECT_EQ(host->TopCanvas(), a);
}

TEST_F(RootCanvasTest, ClearDestroysEveryDialogAtOnceTopFirstWithoutCallbacks) {
    std::vector<Ref<GameObject>> objects;
    std::vector<std::string> destroyed;
    for (const char* n : {"a", "b", "c"}) {
        RootCanvasDialog* d = host->AddDialog(MakeDialog(n));
        objects.emplace_back(d->gameObject());
        // Destruction order shows through each dialog's own destruction hook.
        struct Probe : Component {
            // Must be set before the object is destroyed, since OnDestroy writes through it
            // without a check.
            std::vector<std::string>* log = nullptr;
            std::string name;
            void OnDestroy() override { log->push_back(name); }
        };
        auto* probe = d->gameObject()->AddComponent<Probe>();
        probe->log = &destroyed;
        probe->name = n;
    }
    // Clearing in the middle of the opens also shows that an interrupted open doesn't report
    // "opened" later; the last check of this test waits 15 frames for that.
    Step(3);  // opens still playing
    calls.clear();
    host->Clear();
    EXPECT_FALSE(host->HasDialog());
    EXPECT_FALSE(host->BlockerActive());
    Step();
    for (auto& o : objects) EXPECT_FALSE(o);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c", "b", "a"}));
    Step(15);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RootCanvasTest, ACloseDuringTheOpenCutsItShortAndEndsLikeAnyOther) {
    // The close comes while the open still plays: in the frame the dialog was added (the animator
    // has not yet taken "Open"), one frame on, and half way through.
    for (int framesBeforeClose : {0, 1, 5}) {
        SCOPED_TRACE(framesBeforeClose);
        calls.clear();
        // A Ref turns false once its object is destroyed, so the dialog can be tested after its
        // close, when a plain pointer would dangle.
        Ref<RootCanvasDialog> d(host->AddDialog(MakeDialog("a")));
        Step(framesBeforeClose);
        ASSERT_TRUE(d->IsOpening());
        host->RemoveDialog(d.Get());
        EXPECT_TRUE(d->IsClosing());
        // From here the counts add up to 2, 9 and 13 frames: the dialog is still closing at 9 and
        // gone by 13, the same span as a close after a finished open. No "a:opened" appears in
        // between, so the cut-off open never reports.
        Step(2);
        ASSERT_TRUE(d);
        EXPECT_EQ(StateName(d->Animator()), "Close");
        // The close plays whole: the dialog goes only after the close's length.
        Step(7);
        ASSERT_TRUE(d);
        EXPECT_EQ(StateName(d->Animator()), "Close");
        Step(4);
        EXPECT_EQ(calls, (std::vector<std::string>{"a:removed", "a:closing", "a:closed"}));
        EXPECT_FALSE(d);
        EXPECT_FALSE(host->BlockerActive());
    }
}

TEST_F(RootCanvasTest, ASecondCloseIsIgnored) {
    RootCanvasDialog* d = host->AddDialog(MakeDialog("a"));
    Step(12);
    int first = 0, second = 0;
    d->PlayCloseAnimation([&] { ++first; });
    Step(3);
    // The later call's callback is dropped, not queued or merged. Code that does its cleaning up
    // in that callback would wait for it in vain.
    d->PlayCloseAnimation([&] { ++second; });
    Step(12);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(RootCanvasTest, DialogsWithoutAnAnimatorOpenAndCloseAtOnceInTheSameOrder) {
    // Made without an animator, so there is nothing to wait for: the callbacks run inside
    // AddDialog and RemoveDialog themselves, and the blocker is already down on return. The object
    // itself is still destroyed a frame later.
    RootCanvasDialog* d = host->AddDialog(MakeDialog("a", false));
    EXPECT_EQ(calls, std::vector<std::string>{"a:opened"});
    Ref<GameObject> object(d->gameObject());
    host->RemoveDialog(d);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:opened", "a:removed", "a:closing", "a:closed"}));
    EXPECT_FALSE(host->BlockerActive());
    Step();
    EXPECT_FALSE(object);
}

TEST_F(RootCanvasTest, OverlappingClosesShareOneBlockerThatTheFirstToFinishReleases) {
    RootCanvasDialog* a = host->AddDialog(MakeDialog("a"));
    Ref<RootCanvasDialog> b(host->AddDialog(MakeDialog("b")));
    Step(12);
    host->RemoveDialog(a);
    Step(5);
    host->RemoveDialog(b.Get());
    // At this point a is 12 frames into its close and b only 7. The blocker is a single switch, so
    // the end of a turns it off although b still has frames to play.
    Step(7);
    EXPECT_FALSE(host->BlockerActive());  // a finished
    EXPECT_TRUE(b);                       // while b still fades
    Step(5);
    EXPECT_FALSE(b);
    EXPECT_FALSE(host->BlockerActive());
}

TEST_F(RootCanvasTest, AClosingDialogDestroyedByOtherMeansLetsTheBlockerGo) {
    RootCanvasDialog* d = host->AddDialog(MakeDialog("a"));
    Step(12);
    host->RemoveDialog(d);
    Step(2);
    // The close can no longer play to its end. The host still has to notice, or the blocker would
    // swallow every tap from then on.
    Destroy(d->gameObject());
    Step(2);
    EXPECT_FALSE(host->BlockerActive());
}

TEST_F(RootCanvasTest, AMissingTemplateFailsWithAnError) {
    EXPECT_EQ(host->AddDialogPrefab<RootCanvasDialog>("Prefab/Nothing"), nullptr);
    EXPECT_FALSE(host->HasDialog());
    // Fatal on purpose: reading the last entry of an empty log would be undefined.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("Prefab/Nothing"), std::string::npos);
}

TEST_F(RootCanvasTest, ATemplateOfAnotherTypeFailsAndLeavesNothingBehind) {
    Resources::RegisterPrefab("Prefab/Plain", [](Transform* p) { return GameObject::CreateUI("Plain", p); });
    EXPECT_EQ(host->AddDialogPrefab<RootCanvasDialog>("Prefab/Plain"), nullptr);
    // The template was created under the container before its type was found wrong; the frame
    // completes its removal.
    Step();
    EXPECT_EQ(host->transform()->Find("Root")->childCount(), 0u);
}

TEST_F(RootCanvasTest, DialogsStayAcrossSceneLoads) {
    SceneManager::RegisterScene("Next", [](Scene&) {});
    RootCanvasDialog* d = host->AddDialog(MakeDialog("a"));
    Step(3);
    // Loaded while the open is still playing, so the single "a:opened" shows that the animation
    // carried on through the scene change and didn't restart.
    SceneManager::LoadScene("Next");
    Step(12);
    EXPECT_TRUE(Object::Alive(d->Id()));
    EXPECT_EQ(host->TopCanvas(), d);
    EXPECT_EQ(calls, std::vector<std::string>{"a:opened"});
}

}  // namespace
