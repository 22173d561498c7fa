/*
 * Checks the dialogs as the state report describes them, and how clicks and the back key reach
 * them in a started game. A test opens a dialog through App::ShowDialog, runs frames until it has
 * settled, acts on it and reads a new report. A closed dialog leaves the list at once, while the
 * blocker stays on until its closing has played, so the moment of reading matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/StateReport.h"
#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/GlobalUI.h"
#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "screens/ScreenManager.h"
#include "support/StartedGame.h"

using namespace Engine;
using nlohmann::json;

namespace {

class DialogStateTest : public StartedGameTest {
protected:
    DialogStateTest() : StartedGameTest("wi-dialog-state") {}
    // Runs a single frame, enough to deliver the key; waiting for what it sets off is left to the
    // test.
    void Escape() {
        PushKeyDown(Key::Escape);
        Step();
    }
};

TEST_F(DialogStateTest, TheStateListsDialogsTopLastWithTheirTextsAndButtons) {
    json s = State();
    EXPECT_EQ(s["dialogs"], json::array());
    EXPECT_EQ(s["connecting"], false);
    EXPECT_EQ(s["blocker"], false);

    // An empty string means success; otherwise the result is the reason, as the unknown kind at
    // the end shows.
    ASSERT_EQ(App::ShowDialog("ok", "ui_dialog_error_video"), "");
    ASSERT_EQ(App::ShowDialog("review", ""), "");
    Step(30);
    s = State();
    ASSERT_EQ(s["dialogs"].size(), 2u);
    EXPECT_EQ(s["dialogs"][0]["kind"], "message_box_ok");
    EXPECT_EQ(s["dialogs"][0]["title"], "");
    EXPECT_EQ(s["dialogs"][0]["body"], Mivaro::StringManager::Find("ui_dialog_error_video"));
    EXPECT_EQ(s["dialogs"][0]["buttons"], json({"OkButton"}));
    EXPECT_EQ(s["dialogs"][1]["kind"], "message_box_ok_cancel");
    EXPECT_EQ(s["dialogs"][1]["title"], Mivaro::StringManager::Find("ui_review_confirm_title"));
    // Arrays compare element by element, so the order of the buttons counts too.
    EXPECT_EQ(s["dialogs"][1]["buttons"], json({"OkButton", "CancelButton"}));
    EXPECT_NE(std::find(s["buttons"].begin(), s["buttons"].end(), "CancelButton"), s["buttons"].end());

    EXPECT_EQ(App::ShowDialog("banner", "x"), "no dialog of kind 'banner'");
}

TEST_F(DialogStateTest, ClickReachesTheTopDialogsButtonEvenWhenTheSceneHasOneOfTheSameName) {
    // A scene button of the same name, found first, lies under the dialog's backdrop.
    GameObject* canvas = SceneManager::GetActiveScene()->roots().front().get();
    GameObject* decoy = GameObject::CreateUI("OkButton", canvas->transform());
    RectTransform* rt = decoy->rectTransform();
    // Both anchors at the same corner give the decoy a fixed size, independent of its parent's.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {150, 150};
    rt->sizeDelta = {200, 120};
    decoy->AddComponent<Image>();
    int decoyClicks = 0;
    decoy->AddComponent<Button>()->onClick.AddListener([&] { ++decoyClicks; });

    ASSERT_EQ(App::ShowDialog("ok", "ui_dialog_error_video"), "");
    Step(30);
    Click("OkButton");
    // Needed beside the empty dialog list below: together they show that the click reached the
    // dialog's button and no other.
    EXPECT_EQ(decoyClicks, 0);
    json s = State();
    EXPECT_EQ(s["dialogs"], json::array());
    EXPECT_EQ(s["blocker"], true);  // the close plays
    Step(30);
    EXPECT_EQ(State()["blocker"], false);
}

TEST_F(DialogStateTest, TheBackKeyClosesTheDialogBeforeTheScreenGoesBack) {
    Click("PlayButton");
    Step(60);
    Click("TaskRow");  // the current task, first in the list
    Step(60);
    ASSERT_EQ(Quarnell::ScreenManager::Instance()->CurrentScreenId(), "game");
    ASSERT_EQ(App::ShowDialog("okcancel", "ui_dialog_error_video"), "");
    Step(30);
    Escape();
    EXPECT_EQ(State()["dialogs"], json::array());
    // Waits before looking at the screen, so that a screen change set off by the same key press
    // would have shown by now.
    Step(60);
    EXPECT_EQ(Quarnell::ScreenManager::Instance()->CurrentScreenId(), "game");
    // With no dialog left to take it, this press goes to the screen.
    Escape();
    Step(60);
    EXPECT_EQ(Quarnell::ScreenManager::Instance()->CurrentScreenId(), "pack") << "back to the task list it came from";
}

TEST_F(DialogStateTest, ConnectingAndTheGlobalBlockerShowInTheState) {
    ASSERT_NE(Mivaro::GlobalUI::Instance(), nullptr);
    ASSERT_EQ(App::SetConnecting(true), "");
    EXPECT_EQ(State()["connecting"], true);
    // Switched on while connecting is still on, and off before it, so the last report shows that
    // neither flag stays behind.
    Mivaro::GlobalUI::Instance()->EnableBlocker();
    EXPECT_EQ(State()["blocker"], true);
    Mivaro::GlobalUI::Instance()->DisableBlocker();
    ASSERT_EQ(App::SetConnecting(false), "");
    json s = State();
    EXPECT_EQ(s["connecting"], false);
    EXPECT_EQ(s["blocker"], false);
}

}  // namespace
