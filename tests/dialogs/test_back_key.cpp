/*
 * Checks which part of the interface takes the back key when a dialog, a popup and a screen could
 * all answer it. The fixture shows "pack" over "main", so a press that gets through to the screens
 * is visible as a return to "main". One test walks the combinations with a single press each; the
 * other presses again while a dialog's close animation is running. Step counts matter, because the
 * boxes need 10 frames to open and 10 to close.
 */
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"

using namespace Engine;
using namespace Mivaro;
using namespace Quarnell;

namespace {

// A scene with the screens "main" and "pack" (showing "pack"), a popup that may be open, and the
// dialog host over them: the back key goes to a dialog first, then a popup, then the screens.
class BackKeyTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        host = MakeHost();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* screensObject = GameObject::CreateUI("Screens", canvas->transform(), false);
        screens = screensObject->AddComponent<ScreenManager>();
        for (const char* id : {"main", "pack"}) {
            GameObject* g = GameObject::CreateUI(id, screensObject->transform());
            g->rectTransform()->Stretch();
            auto* s = g->AddComponent<Screen>();
            s->id = id;
            // Screen transitions are switched off and the popup's duration is 0 below, so the
            // dialog animations are the ones the step counts have to cover.
            s->showTransition.animate = s->hideTransition.animate = false;
            screens->screens.emplace_back(s);
        }
        GameObject* popupsObject = GameObject::CreateUI("Popups", canvas->transform(), false);
        popups = popupsObject->AddComponent<PopupManager>();
        GameObject* p = GameObject::CreateUI("settings", popupsObject->transform());
        p->SetActive(false);
        popup = p->AddComponent<Popup>();
        popup->animDuration = 0;
        popups->popupInfos.push_back({"settings", popup});
        // The managers are activated only once their screen and popup lists are filled.
        screensObject->SetActive(true);
        popupsObject->SetActive(true);
        Step(2);
        // Showing "pack" after "main" gives the back key somewhere to return to.
        screens->Show("pack");
        Step(2);
    }
    bool PopupOpen() const { return !popups->activePopups.empty(); }

    RootCanvas* host = nullptr;
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    Popup* popup = nullptr;
};

// The cases share one scene, so each must put back what it changed. In the first row the popup
// stays open and the screen stays put, which proves that one press reaches one taker only.
TEST_F(BackKeyTest, EachPressGoesToTheTopmostTaker) {
    struct Case {
        const char* what;
        bool dialog, popupOpen;
        // After one press: the dialog's action ran, the popup is open, the screen shown.
        bool dialogActed, popupStillOpen;
        std::string screen;
    };
    const std::vector<Case> cases = {
        {"dialog over popup over screen", true, true, true, true, "pack"},
        {"dialog over screen", true, false, true, false, "pack"},
        {"popup over screen", false, true, false, false, "pack"},
        {"screen alone", false, false, false, false, "main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (screens->CurrentScreenId() != "pack") screens->Show("pack");
        if (c.popupOpen) popups->Show("settings");
        int acted = 0;
        if (c.dialog) host->ShowDialogOk("T", "B", [&] { ++acted; });
        // 12 frames are 0.6 s, past the 0.5 s opening, so the press meets a fully open box.
        Step(12);
        PressEscape();
        Step(2);
        EXPECT_EQ(acted > 0, c.dialogActed);
        EXPECT_EQ(PopupOpen(), c.popupStillOpen);
        EXPECT_EQ(screens->CurrentScreenId(), c.screen);
        // 15 frames are 0.75 s, enough for the box to finish closing before the next case starts.
        // A popup the press did not reach is then closed by hand.
        Step(15);
        if (PopupOpen()) popups->CloseActivePopup();
        Step(2);
    }
}

// The second press is the fourth frame from the first, about 0.2 s into a 0.5 s close, and must
// not fall through to the screens. Another 12 frames end the close, and the third press then leads
// back to "main".
TEST_F(BackKeyTest, TheKeyWaitsWhileADialogCloses) {
    host->ShowDialogOk("T", "B", nullptr);
    Step(12);
    PressEscape();  // closes the box
    Step(2);
    PressEscape();  // swallowed: the close still plays
    EXPECT_EQ(screens->CurrentScreenId(), "pack");
    Step(12);
    PressEscape();
    Step(2);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
}

}  // namespace
