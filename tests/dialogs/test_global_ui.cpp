/*
 * Checks the parts that cover the screen or time its animations: the GlobalUI blockers, BlockerUI
 * taps, WaitAnimator, animated dialog parts and the scene transition. Each case builds a small
 * object tree, wires its references, activates it, then moves time on and compares state. Dialog
 * callbacks are recorded as strings in calls, so their order is checked as well as their presence.
 * The frame counts are tied to the animation lengths: they land just before or after an end, so
 * changed clips need changed counts.
 */
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "dialogs/BlockerUI.h"
#include "dialogs/GlobalUI.h"
#include "dialogs/RootCanvasDialogAnimation.h"
#include "dialogs/SceneTransition.h"
#include "dialogs/TouchBlocker.h"
#include "dialogs/WaitAnimator.h"

using namespace Engine;
using namespace Mivaro;

namespace {

class GlobalUITest : public DialogsTest {
protected:
    // Setup gets both blockers while the object is still inactive, so the references are in place
    // when activation runs. A second call repoints transparent and connecting at the newer
    // object's children.
    GlobalUI* MakeGlobalUI() {
        GameObject* g = GameObject::CreateUI("GlobalUI", nullptr, false);
        g->AddComponent<Canvas>();
        transparent = GameObject::CreateUI("TransparentBlocker", g->transform());
        connecting = GameObject::CreateUI("ConnectingBlocker", g->transform());
        auto* ui = g->AddComponent<GlobalUI>();
        ui->Setup(transparent, connecting);
        g->SetActive(true);
        return ui;
    }
    GameObject* transparent = nullptr;
    GameObject* connecting = nullptr;
};

TEST_F(GlobalUITest, StartsWithBothBlockersOffAndRecordsItself) {
    GlobalUI* ui = MakeGlobalUI();
    EXPECT_EQ(GlobalUI::Instance(), ui);
    EXPECT_FALSE(transparent->activeSelf());
    EXPECT_FALSE(connecting->activeSelf());
}

// Each blocker is a plain on/off state and not a counter: two enables followed by one disable
// leave it off. A caller can't hold the blocker up against someone else's disable.
TEST_F(GlobalUITest, CallsDoNotNest) {
    GlobalUI* ui = MakeGlobalUI();
    ui->EnableBlocker();
    ui->EnableBlocker();
    EXPECT_TRUE(ui->BlockerShown());
    ui->DisableBlocker();
    EXPECT_FALSE(ui->BlockerShown());
    ui->ShowConnecting();
    ui->ShowConnecting();
    EXPECT_TRUE(ui->ConnectingShown());
    EXPECT_FALSE(ui->BlockerShown());
    ui->HideConnecting();
    EXPECT_FALSE(ui->ConnectingShown());
}

TEST_F(GlobalUITest, OnlyTheRecordedInstanceClearsItselfWhenDestroyed) {
    GlobalUI* first = MakeGlobalUI();
    GlobalUI* second = MakeGlobalUI();
    EXPECT_EQ(GlobalUI::Instance(), second);
    // The older instance goes while the newer one is recorded. If destruction cleared the record
    // unconditionally, the next check would find null.
    Destroy(first->gameObject());
    Step();
    EXPECT_EQ(GlobalUI::Instance(), second);
    Destroy(second->gameObject());
    Step();
    EXPECT_EQ(GlobalUI::Instance(), nullptr);
}

TEST_F(GlobalUITest, BlockerUIPassesItsTouchBlockersTapsOn) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto* dialog = MakeDialogObject<BlockerUI>("Blocker", canvas->transform(), false);
    dialog->gameObject()->rectTransform()->Stretch();
    auto* blocker = dialog->gameObject()->AddComponent<TouchBlocker>();
    dialog->SetTouchBlocker(blocker);
    int taps = 0;
    dialog->onClocked = [&] { ++taps; };
    dialog->gameObject()->SetActive(true);
    Step();  // the canvas is laid out
    Tap({540, 960});
    EXPECT_EQ(taps, 1);
}

// ---- animations ----------------------------------------------------------------------------

TEST_F(GlobalUITest, WaitAnimatorEndsWhenTheStatePlayedThroughOrTheLayerMovedOn) {
    auto* d = MakeDialogObject<RootCanvasDialog>("d", nullptr, true);
    d->gameObject()->SetActive(true);
    Animator* a = d->Animator();
    a->Play("Open");
    WaitAnimator wait(a);
    EXPECT_TRUE(wait.KeepWaiting());
    // The Open clip ends after 0.45 s and no later than 0.5 s, so this advance stops just short
    // and the next one completes it.
    a->Advance(0.45f);
    EXPECT_TRUE(wait.KeepWaiting());
    a->Advance(0.05f);
    EXPECT_FALSE(wait.KeepWaiting());  // played once through

    // Open has already played through, so layer 0 and time 0 restart it. The next waiter then ends
    // because Close replaced the state it was built on, not because Open had finished.
    a->Play("Open", 0, 0);
    WaitAnimator again(a);
    a->Play("Close");
    EXPECT_FALSE(again.KeepWaiting());  // another state

    // This waiter outlives its animator. It has to report an end then, or whatever waits on it
    // would never go on.
    WaitAnimator gone(a);
    Destroy(d->gameObject());
    Step();
    EXPECT_FALSE(gone.KeepWaiting());
}

TEST_F(GlobalUITest, PartsPlayTheirOwnOpenAndCloseAndAreNotWaitedFor) {
    RootCanvas* host = MakeHost();
    auto* d = MakeDialogObject<RootCanvasDialog>("d", nullptr, true);
    GameObject* part = GameObject::CreateUI("Part", d->transform());
    part->AddComponent<CanvasGroup>();
    auto* partAnimator = part->AddComponent<Animator>();
    // The part's states last twice as long as the dialog's.
    auto controller = std::make_shared<AnimatorController>(*DialogController());
    // The controller was copied above, so doubling these lengths leaves the dialog's own states
    // untouched.
    for (AnimatorState& s : controller->layers[0].states) s.clip.length *= 2;
    partAnimator->SetController(controller);
    auto* anim = part->AddComponent<RootCanvasDialogAnimation>();
    anim->SetAnimator(partAnimator);
    GameObject* idle = GameObject::CreateUI("Inactive", d->transform(), false);
    auto* idleAnimator = idle->AddComponent<Animator>();
    idleAnimator->SetController(DialogController());
    idle->AddComponent<RootCanvasDialogAnimation>()->SetAnimator(idleAnimator);
    d->gameObject()->SetActive(true);
    Record(d, "d");

    host->AddDialog(d);
    Step(2);
    EXPECT_EQ(StateName(partAnimator), "Open");
    // Twelve frames in all finish the dialog's open but not the doubled one, so the dialog reports
    // "opened" by its own animator alone.
    Step(10);
    EXPECT_EQ(calls, std::vector<std::string>{"d:opened"});  // the part still opens
    EXPECT_LT(partAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    host->RemoveDialog(d);
    Step(2);
    EXPECT_EQ(StateName(partAnimator), "Close");
    // An inactive part is passed over on close; a trigger set on it would still be pending here.
    EXPECT_FALSE(idleAnimator->IsTriggerSet(Constants::AnimationKey::Close));
}

// ---- scene transition ----------------------------------------------------------------------

TEST_F(GlobalUITest, SceneTransitionCoversLoadsAndUncoversOverTheNewScene) {
    std::vector<std::string> loaded;
    SceneManager::RegisterScene("Island", [&](Scene&) { loaded.push_back("Island"); });
    Resources::RegisterPrefab(Mivaro::ResourcePath::PREFAB_SCENE_TRANSITION, [](Transform* p) {
        auto* t = MakeDialogObject<SceneTransition>("SceneTransition", p, true);
        t->gameObject()->SetActive(true);
        return t->gameObject();
    });
    RootCanvas* host = MakeHost();
    host->TransitionScene("Island");
    auto* transition = dynamic_cast<SceneTransition*>(host->TopCanvas());
    ASSERT_NE(transition, nullptr);
    Record(transition, "t");
    Ref<GameObject> object(transition->gameObject());
    // Nine frames stop short of the end of the cover. Three more pass it: the scene loads and the
    // transition begins its close, without reaching "closed".
    Step(9);
    EXPECT_TRUE(loaded.empty());  // still covering
    Step(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Island"});
    EXPECT_EQ(calls, (std::vector<std::string>{"t:opened", "t:removed", "t:closing"}));
    // The transition has to survive the scene change, since it still fades out over the new scene.
    ASSERT_TRUE(object);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Island");
    Step(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"t:opened", "t:removed", "t:closing", "t:closed"}));
    EXPECT_FALSE(object);
    EXPECT_FALSE(host->BlockerActive());
}

}  // namespace
