#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "content/dialogs/QuitQuestion.h"
#include "support/StartedGame.h"

using namespace Engine;
using nlohmann::json;

namespace {

class PopupKeysTest : public StartedGameTest {};

}  // namespace

// Every popup and dialog: what Enter, Space and Escape do while it is on top, and that no key
// reaches the wheel under it.
TEST_F(PopupKeysTest, EnterSpaceAndEscapeOnEachPopupAndDialog) {
    Play();
    const std::string letters = Controller()->CurrentActiveLevel()->levelData->Letters();
    int oks = 0, cancels = 0;
    auto notEnoughCoins = [&] {
        auto& currency = Mivaro::UserData::Instance().currency;
        currency.ConsumeVirtualCurrency(currency.virtual_currency);
        Click("MultiHintButton");
    };
    auto okBox = [&] { Mivaro::RootCanvas::Instance()->ShowDialogOk("body", [&] { ++oks; }); };
    auto okCancelBox = [&] {
        Mivaro::RootCanvas::Instance()->ShowDialogOkCancel("body", [&] { ++oks; }, [&] { ++cancels; });
    };
    struct Case {
        const char* window;
        std::function<void()> open;
        Key key;
        bool staysOpen;
        int oks, cancels;  // the message box's actions run, in all
    };
    const Case cases[] = {
        {"not_enough_coins", notEnoughCoins, Key::Space, true, 0, 0},
        {"not_enough_coins", notEnoughCoins, Key::Return, false, 0, 0},  // OK is its only button
        {"not_enough_coins", notEnoughCoins, Key::Escape, false, 0, 0},
        {"message_box_ok", okBox, Key::Space, true, 0, 0},
        {"message_box_ok", okBox, Key::Return, false, 1, 0},
        {"message_box_ok", okBox, Key::Escape, false, 2, 0},  // the back key is its OK
        {"message_box_ok_cancel", okCancelBox, Key::Space, true, 2, 0},
        {"message_box_ok_cancel", okCancelBox, Key::Return, false, 3, 0},  // OK is the default
        {"message_box_ok_cancel", okCancelBox, Key::Escape, false, 3, 1},  // the back key is Cancel
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.window) + " key " + std::to_string(int(c.key));
        c.open();
        Step(40);
        auto open = [&] {
            json s = State();
            return s["popups"].size() + s["dialogs"].size() > 0;
        };
        ASSERT_TRUE(open()) << what;
        const std::string order = WheelOrder();
        Press(c.key);
        Step(40);
        EXPECT_EQ(open(), c.staysOpen) << what;
        EXPECT_EQ(oks, c.oks) << what;
        EXPECT_EQ(cancels, c.cancels) << what;
        EXPECT_EQ(WheelOrder(), order) << what << ": Space shuffled the wheel under it";
        EXPECT_EQ(State()["screen"], "game") << what << ": the key went on to the screen";
        if (c.staysOpen) {
            // Letters typed at it select nothing on the wheel; Escape closes it for the next row.
            Press(Key(int(Key::A) + (letters[0] - 'A')));
            EXPECT_TRUE(Wheel()->selectedLetterUIs.empty()) << what;
            Mivaro::SafeButton::ResetClickThrottle();
            if (State()["dialogs"].size())
                Mivaro::RootCanvas::Instance()->TopCanvas()->OnBackKey();
            else
                Quarnell::PopupManager::Instance()->CloseActivePopup();
            Step(40);
            ASSERT_FALSE(open()) << what;
            oks = c.oks;  // a box closed by its back key ran OK or Cancel: not this row's count
            cancels = c.cancels;
        }
    }
}

// The level-complete popup: Enter presses Next (the next level starts), Space does nothing, and
// Escape, which may not close it, leaves it open and the screen where it is.
TEST_F(PopupKeysTest, EnterIsNextOnTheLevelCompletePopupAndEscapeLeavesItOpen) {
    Play();
    CompleteLevel();
    Step(120);  // the popup's result plays out
    const std::string order = WheelOrder();
    Press(Key::Space);
    Press(Key::Escape);
    Step(30);
    json s = State();
    EXPECT_EQ(s["popups"], json::array({"level_complete"}));
    EXPECT_EQ(s["screen"], "game");
    EXPECT_EQ(WheelOrder(), order);
    EXPECT_EQ(s["focus"]["button"], "NextButton");
    Press(Key::Return);
    Step(40);
    s = State();
    EXPECT_EQ(s["popups"], json::array());
    EXPECT_EQ(s["level"]["index"], 1) << "Next started the second level";
    EXPECT_TRUE(Wheel()->selectedLetterUIs.empty()) << "the Enter that pressed Next tried no word";
}

// The focus shows once the keyboard is used: Tab puts the ring on the default button, the next
// Tab moves it, Enter presses the focused one; the pointer takes the ring away.
TEST_F(PopupKeysTest, TabShowsAndMovesTheFocusRingAndEnterPressesTheFocusedButton) {
    int oks = 0, cancels = 0;
    Mivaro::RootCanvas::Instance()->ShowDialogOkCancel("body", [&] { ++oks; }, [&] { ++cancels; });
    Step(40);
    json s = State();
    EXPECT_EQ(s["focus"], (json{{"button", "OkButton"}, {"ring", false}})) << "no ring before a key";
    Press(Key::Tab);
    EXPECT_EQ(State()["focus"], (json{{"button", "OkButton"}, {"ring", true}}));
    Press(Key::Tab);
    EXPECT_EQ(State()["focus"], (json{{"button", "CancelButton"}, {"ring", true}}));
    Press(Key::Left);
    EXPECT_EQ(State()["focus"]["button"], "OkButton");
    Press(Key::Right);
    ASSERT_EQ(State()["focus"]["button"], "CancelButton");
    // A pointer press anywhere hides the ring, the focus stays.
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    down.position = {10, 10};
    backend->Push(down);
    down.type = InputEvent::Type::PointerUp;
    backend->Push(down);
    Step();
    EXPECT_EQ(State()["focus"], (json{{"button", "CancelButton"}, {"ring", false}}));
    Press(Key::Return);
    Step(30);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(State()["dialogs"], json::array());
}

// Escape on the home screen asks first; Escape (or Cancel) stays, Enter (OK) quits. Closing the
// window quits at once.
TEST_F(PopupKeysTest, EscapeAtHomeAsksBeforeQuitting) {
    ASSERT_EQ(State()["screen"], "main");
    Press(Key::Escape);
    Step(30);
    json s = State();
    ASSERT_EQ(s["dialogs"].size(), 1u);
    EXPECT_EQ(s["dialogs"][0]["kind"], "message_box_ok_cancel");
    EXPECT_EQ(s["dialogs"][0]["title"], Mivaro::StringManager::Find("ui_quit_confirm_title"));
    EXPECT_EQ(s["dialogs"][0]["body"], Mivaro::StringManager::Find("ui_quit_confirm_body"));
    EXPECT_FALSE(app->Quitting());
    Press(Key::Escape);
    Step(30);
    EXPECT_EQ(State()["dialogs"], json::array());
    EXPECT_FALSE(app->Quitting()) << "the back key is Cancel";
    Press(Key::Escape);
    Step(30);
    ASSERT_EQ(State()["dialogs"].size(), 1u);
    Press(Key::Return);
    EXPECT_TRUE(app->Quitting());
}

TEST_F(PopupKeysTest, ClosingTheWindowQuitsWithoutAsking) {
    backend->RequestQuit();
    Step();
    EXPECT_TRUE(app->Quitting());
    EXPECT_EQ(State()["dialogs"], json::array());
}

// F11 and Alt+Enter switch full screen and back; the game never sees them (Alt+Enter tries no
// word on the wheel), a plain Enter still does.
TEST_F(PopupKeysTest, F11AndAltEnterToggleFullScreenAndReachNothingElse) {
    Play();
    EXPECT_EQ(State()["window"]["fullscreen"], false);
    const std::string first = Controller()->CurrentActiveLevel()->levelData->Words()[0].Word;
    for (char c : first) Press(Key(int(Key::A) + (c - 'A')));
    Press(Key::Return, true);
    EXPECT_EQ(State()["window"]["fullscreen"], true);
    EXPECT_EQ(Wheel()->selectedLetterUIs.size(), first.size()) << "Alt+Enter tried no word";
    Press(Key::F11);
    EXPECT_EQ(State()["window"]["fullscreen"], false);
    Press(Key::F11);
    EXPECT_EQ(State()["window"]["fullscreen"], true);
    Press(Key::Return);
    Step(10);
    EXPECT_EQ(State()["level"]["found"], json::array({first}));
}

TEST(WindowTitle, TheNameInTheUiLanguageAndInLatinLetters) {
    EXPECT_EQ(Content::WindowTitle("ワードアイランド"), "ワードアイランド — Word Island");
    EXPECT_EQ(Content::WindowTitle("Word Island"), "Word Island") << "an English UI names it once";
    EXPECT_EQ(Content::WindowTitle("ui_title"), "Word Island") << "no name in the string table";
    EXPECT_EQ(Content::WindowTitle(""), "Word Island");
}
