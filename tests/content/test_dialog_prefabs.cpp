/*
 * Builds each registered dialog template and checks its look, its animation and how it takes taps.
 * Most tests go through the host canvas that the fixture creates: they ask it for a dialog, run
 * frames with Step, then read the components found by path below the dialog. Frames matter
 * throughout, because opening, closing and destruction happen over them and not inside the call
 * that asks for them. The global UI is the exception, being placed under a plain canvas of its
 * own. Colours, sizes and captions are compared with the style constants and the string table, not
 * with literals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "core/ResourcePath.h"
#include "core/StringManager.h"
#include "dialogs/BlockerUI.h"
#include "dialogs/CanvasScaleFitter.h"
#include "dialogs/DragThreshold.h"
#include "dialogs/EmptyUI.h"
#include "dialogs/GlobalUI.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RootCanvas.h"
#include "dialogs/SafeButton.h"
#include "dialogs/SceneTransition.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameDirs.h"
#include "support/UITest.h"
#include "ui_style/Style.h"

using namespace Engine;
using namespace Mivaro;

namespace {

// The dialog templates as the game registers them, on the shipped string table, with the host
// made the way start-up makes it.
class DialogPrefabsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi-dialog-prefabs", Support::GameDirs::Assets::Shipped);
        StringManager::LoadFromResource();
        Content::RegisterPrefabs();
        SafeButton::ResetClickThrottle();
        host = Content::CreateRootCanvas();
        ASSERT_NE(host, nullptr);
        Step(15);  // past the first throttle window
    }
    // The registered prefabs and the string table are static and would outlive the fixture, so
    // they are emptied here for the next test.
    void TearDown() override {
        Resources::ClearPrefabs();
        StringManager::stringTable.clear();
        dirs.reset();
        UITest::TearDown();
    }
    // Walks the path one name at a time. For "Card/Title", begin goes 0, 5, 11: the first pass
    // finds "Card", the second finds "Title", and 11 is past the length of 10, so the loop ends. A
    // name that isn't found stops the walk and gives null, which callers must check before using
    // the result if the child may be absent.
    static GameObject* Child(Component* c, const std::string& path) {
        Transform* t = c->transform();
        size_t begin = 0;
        while (t && begin <= path.size()) {
            size_t end = path.find('/', begin);
            if (end == std::string::npos) end = path.size();
            t = t->Find(path.substr(begin, end - begin));
            begin = end + 1;
        }
        return t ? t->gameObject() : nullptr;
    }
    // The dialog must carry a CanvasGroup, as the result of GetComponent is used unchecked.
    static float Alpha(RootCanvasDialog* d) { return d->GetComponent<CanvasGroup>()->alpha; }

    std::unique_ptr<Support::GameDirs> dirs;
    RootCanvas* host = nullptr;
};

TEST_F(DialogPrefabsTest, TheHostLivesAcrossScenesOnTheUiLayerWithTheDeviceHelpers) {
    EXPECT_EQ(RootCanvas::Instance(), host);
    EXPECT_EQ(host->gameObject()->scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(host->Canvas()->sortingLayerName, "UI");
    EXPECT_NE(host->GetComponent<CanvasScaleFitter>(), nullptr);
    EXPECT_NE(host->GetComponent<DragThreshold>(), nullptr);
    EXPECT_EQ(EventSystem::Get().pixelDragThreshold, 1);  // the headless display reports no density
    GameObject* blocker = Child(host, "Blocker");
    ASSERT_NE(blocker, nullptr);
    EXPECT_NE(blocker->GetComponent<EmptyUI>(), nullptr);
    EXPECT_FALSE(host->BlockerActive());
    SceneManager::RegisterScene("Other", [](Scene&) {});
    // The host belongs to the persistent scene, so changing the active scene must leave the same
    // instance in place two frames later.
    SceneManager::LoadScene("Other");
    Step(2);
    EXPECT_EQ(RootCanvas::Instance(), host);
}

TEST_F(DialogPrefabsTest, MessageBoxesLookAsTheStyleSays) {
    for (bool withCancel : {false, true}) {
        SCOPED_TRACE(withCancel);
        MessageBox* box = withCancel ? host->ShowDialogOkCancel("Title", "Body", nullptr, nullptr)
                                     : host->ShowDialogOk("Title", "Body", nullptr);
        ASSERT_NE(box, nullptr);
        auto* backdrop = Child(box, "Backdrop")->GetComponent<Image>();
        EXPECT_EQ(backdrop->color, Style::Palette::DIM);
        EXPECT_TRUE(backdrop->raycastTarget);
        auto* card = Child(box, "Card")->GetComponent<Image>();
        EXPECT_EQ(card->color, Style::Palette::PANEL);
        EXPECT_EQ(card->cornerRadius, Style::Space::PANEL_RADIUS);
        EXPECT_TRUE(card->shadow.enabled);
        auto* title = Child(box, "Card/Title")->GetComponent<Text>();
        auto* body = Child(box, "Card/Body")->GetComponent<Text>();
        EXPECT_EQ(title->fontSize, Style::Type::POPUP_TITLE);
        EXPECT_EQ(body->fontSize, Style::Type::BODY);
        EXPECT_EQ(title->color, Style::Palette::INK);
        auto* ok = Child(box, "Card/Buttons/OkButton");
        ASSERT_NE(ok, nullptr);
        EXPECT_NE(ok->GetComponent<SafeButton>(), nullptr);
        EXPECT_EQ(ok->GetComponent<Image>()->color, Style::Palette::GO);
        EXPECT_EQ(Child(box, "Card/Buttons/OkButton/Label")->GetComponent<Text>()->text, StringManager::Find("ui_ok"));
        EXPECT_EQ(Child(box, "Card/Buttons/OkButton/Label")->GetComponent<Text>()->fontSize, Style::Type::BUTTON);
        GameObject* cancel = Child(box, "Card/Buttons/CancelButton");
        // One check covers both kinds of box: with OK alone the lookup must give null, and with
        // cancel it must find the button.
        EXPECT_EQ(cancel != nullptr, withCancel);
        if (cancel) {
            EXPECT_EQ(cancel->GetComponent<Image>()->color, Style::Palette::SECONDARY);
            EXPECT_EQ(Child(box, "Card/Buttons/CancelButton/Label")->GetComponent<Text>()->text,
                      StringManager::Find("ui_cancel"));
        }
        // Removes this pass's box and runs a frame before the next pass asks the same host for
        // another.
        host->Clear();
        Step();
    }
}

TEST_F(DialogPrefabsTest, TheCardGrowsWithItsBody) {
    MessageBox* shortBox = host->ShowDialogOk("T", "one line", nullptr);
    MessageBox* longBox = host->ShowDialogOk("T", "one\ntwo\nthree\nfour", nullptr);
    Step(12);
    const float shortHeight = Child(shortBox, "Card")->rectTransform()->size().y;
    const float longHeight = Child(longBox, "Card")->rectTransform()->size().y;
    EXPECT_GT(shortHeight, 300);
    // The long body has three more lines than the short one, so the card must gain over 2.5 times
    // the body font size. The missing half leaves some slack below three full lines.
    EXPECT_GT(longHeight, shortHeight + 2.5f * Style::Type::BODY);
    // The card stays inside the canvas's width.
    EXPECT_LE(Child(longBox, "Card")->rectTransform()->size().x, Style::REFERENCE_SIZE.x - 2 * Style::Space::MARGIN);
}

TEST_F(DialogPrefabsTest, MessageBoxesOpenWithAScaleAndFadeAndCloseWithAFade) {
    MessageBox* box = host->ShowDialogOk("T", "B", nullptr);
    // Turns false once the object is destroyed. The raw box and card pointers can't tell, so the
    // closing loop below relies on this reference.
    Ref<GameObject> object(box->gameObject());
    RectTransform* card = Child(box, "Card")->rectTransform();
    EXPECT_EQ(Alpha(box), 0);  // nothing shows before the open begins
    std::vector<float> alphas, scales;
    // The cap of 16 frames keeps a box that never finishes opening from hanging the test; the
    // check after the loop then fails.
    for (int i = 0; i < 16 && box->IsOpening(); ++i) {
        Step();
        alphas.push_back(Alpha(box));
        scales.push_back(card->localScale().x);
    }
    EXPECT_FALSE(box->IsOpening());
    EXPECT_LE(alphas.size(), 16u);  // a short open: about a quarter second at 60 frames a second
    EXPECT_GT(alphas.size(), 6u);
    for (size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], alphas[i - 1]);
        EXPECT_GE(scales[i], scales[i - 1]);
    }
    // The first sample is taken one frame into the opening, when the card must still be clearly
    // below full size.
    EXPECT_LT(scales.front(), 0.97f);
    EXPECT_NEAR(alphas.back(), 1, 1e-3);
    EXPECT_NEAR(scales.back(), 1, 1e-3);

    Step(5);
    host->RemoveDialog(box);
    alphas.clear();
    for (int i = 0; i < 20 && object; ++i) {
        Step();
        // Step may have destroyed the box since the loop condition was tested, so the reference is
        // tested again before the box and card are read.
        if (object) {
            alphas.push_back(Alpha(box));
            EXPECT_NEAR(card->localScale().x, 1, 1e-3);  // a close only fades
        }
    }
    EXPECT_FALSE(object);
    // More than three samples show that the close is spread over frames, and they make the call to
    // back() below valid.
    ASSERT_GT(alphas.size(), 3u);
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
    // The last sample before destruction must be nearly transparent, so that the dialog doesn't
    // vanish while it can still be seen.
    EXPECT_LT(alphas.back(), 0.2f);
}

TEST_F(DialogPrefabsTest, ButtonsOfTheTopDialogTakeTheTap) {
    int oks = 0;
    host->ShowDialogOk("T", "B", [&] { ++oks; });
    // The opening test above allows at most 16 frames, so 20 let the box finish opening before it
    // is tapped.
    Step(20);
    Tap(Child(host->TopCanvas(), "Card/Buttons/OkButton")->rectTransform()->WorldRect().center());
    EXPECT_EQ(oks, 1);
}

TEST_F(DialogPrefabsTest, TheSceneTransitionFadesToTheSea) {
    auto* t = host->AddDialogPrefab<SceneTransition>(ResourcePath::PREFAB_SCENE_TRANSITION);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<Image>()->color, Style::Palette::SEA);
    EXPECT_NE(t->Animator(), nullptr);
    // Enough frames for the fade to run to its end, where the transition must be fully opaque.
    Step(40);
    EXPECT_NEAR(t->GetComponent<CanvasGroup>()->alpha, 1, 1e-3);
}

TEST_F(DialogPrefabsTest, TheBlockerDialogPassesTapsOnAndClosesAtOnce) {
    auto* blocker = host->AddDialogPrefab<BlockerUI>(ResourcePath::PREFAB_BLOCKER);
    ASSERT_NE(blocker, nullptr);
    int taps = 0;
    blocker->onClocked = [&] { ++taps; };
    Step();
    Tap({540, 960});
    EXPECT_EQ(taps, 1);
    Ref<GameObject> object(blocker->gameObject());
    host->RemoveDialog(blocker);
    // One frame must be enough here, unlike the message box, which stays alive for several frames
    // while it fades.
    Step();
    EXPECT_FALSE(object);
}

TEST_F(DialogPrefabsTest, TheGlobalUIStartsHiddenAndItsSpinnerTurns) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Instantiate(Resources::LoadPrefab(ResourcePath::PREFAB_GLOBAL_UI), canvas->transform());
    GlobalUI* ui = GlobalUI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->BlockerShown());
    EXPECT_FALSE(ui->ConnectingShown());
    ui->ShowConnecting();
    Step();
    GameObject* spinner = Child(ui, "ConnectingBlocker/Panel/Spinner");
    ASSERT_NE(spinner, nullptr);
    // Copied before the frames run, since only a change of angle is checked and not its direction
    // or speed.
    const float before = spinner->transform()->localRotationZ();
    Step(20);
    EXPECT_NE(spinner->transform()->localRotationZ(), before);
    EXPECT_EQ(Child(ui, "ConnectingBlocker/Panel/Caption")->GetComponent<Text>()->text,
              StringManager::Find("ui_connecting"));
    // The blockers take every tap.
    ui->HideConnecting();
    // The connecting overlay is hidden first, so that the raycast has to find the transparent
    // blocker and not that overlay.
    ui->EnableBlocker();
    Step();
    GameObject* hit = EventSystem::Get().Raycast({540, 960});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "TransparentBlocker");
}

}  // namespace
