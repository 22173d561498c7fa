#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "content/Content.h"
#include "core/GameSettings.h"
#include "core/UserData.h"
#include "engine/Scene.h"
#include "puzzle_ui/FirstWordPointer.h"
#include "support/StartedGame.h"

using namespace Engine;
using nlohmann::json;

namespace {

class ScreenKeysTest : public StartedGameTest {
protected:
    void Tab(bool back = false) { PressChord(Key::Tab, false, false, back); }
    json Focus() { return State()["focus"]; }
    std::string Focused() {
        const json f = Focus();
        return f.is_null() || f["button"].is_null() ? std::string("none") : f["button"].get<std::string>();
    }
};

}  // namespace

// Home → the task list → the level list → the level, and back, by Tab, Shift+Tab, Enter and
// Escape alone: each screen's focus starts on its first button and shows its ring once a key is
// used, and a keyboard player's ring follows to the next screen.
TEST_F(ScreenKeysTest, TheMenusByKeyboardAlone) {
    EXPECT_EQ(Focus(), (json{{"button", "PlayButton"}, {"ring", false}})) << "no ring before a key";
    Press(Key::Return);
    Step(40);
    EXPECT_EQ(State()["screen"], "main") << "Enter without the ring does nothing on a screen";
    Tab();
    EXPECT_EQ(Focus(), (json{{"button", "PlayButton"}, {"ring", true}})) << "the first Tab shows where the focus is";
    // Tab reads the home screen as a page: the top row, Play, the daily panel's row, the record.
    EXPECT_EQ(State()["focusOrder"], (json{"HelpButton", "SettingsButton", "PlayButton", "DailyButton",
                                           "CalendarButton", "RecordButton"}));
    Tab();
    EXPECT_EQ(Focused(), "DailyButton");
    Tab();
    EXPECT_EQ(Focused(), "CalendarButton");
    Tab(true);
    Tab(true);
    EXPECT_EQ(Focused(), "PlayButton") << "Shift+Tab goes back";
    Tab(true);
    EXPECT_EQ(Focused(), "SettingsButton") << "the top row comes before Play";
    Tab();
    Press(Key::Return);
    Step(40);
    ASSERT_EQ(State()["screen"], "pack");
    EXPECT_EQ(Focus(), (json{{"button", "TaskRow"}, {"ring", true}}));
    Tab();
    EXPECT_EQ(Focused(), "LevelsButton");
    Tab();
    EXPECT_EQ(Focused(), "BackButton") << "the top bar's back button is in the list's order";
    Tab();
    EXPECT_EQ(Focused(), "TaskRow") << "round again; the locked rows take no focus";
    Tab(true);
    Tab(true);
    EXPECT_EQ(Focused(), "LevelsButton");
    Press(Key::Space);
    Step(40);
    ASSERT_EQ(State()["screen"], "level") << "Space presses what the ring shows";
    EXPECT_EQ(Focused(), "LevelTile") << "only the current level takes the focus";
    Press(Key::Return);
    Step(60);
    ASSERT_EQ(State()["screen"], "game");
    Press(Key::Escape);
    Step(40);
    EXPECT_EQ(State()["screen"], "level");
    Press(Key::Escape);
    Step(40);
    Press(Key::Escape);
    Step(40);
    EXPECT_EQ(State()["screen"], "main");
    // The pointer takes the ring away; the focus stays.
    InputEvent move;
    move.type = InputEvent::Type::PointerMove;
    move.position = {10, 10};
    backend->Push(move);
    Step();
    EXPECT_FALSE(Focus()["ring"].get<bool>());
}

// On the game screen the keys are shared with the wheel: letters and Enter spell until Tab shows
// the ring; then Enter and Space press the focused button, and typing gives the keys back.
TEST_F(ScreenKeysTest, OnTheGameScreenEnterSpellsUntilTabAndTypingEndsTheRing) {
    Play();
    const auto& words = Controller()->CurrentActiveLevel()->levelData->Words();
    const std::string word = words.front().Word;
    TypeWord(word);
    Step(30);
    const auto& found = Controller()->CurrentActiveLevel()->levelSaveData->foundWords;
    ASSERT_EQ(found.size(), 1u) << "Enter without the ring tries the word";
    const std::string order = WheelOrder();
    Tab();
    ASSERT_TRUE(Focus()["ring"].get<bool>());
    EXPECT_EQ(Focused(), "BackButton");
    // Round to the shuffle button: Space and Enter press it instead of shuffling or spelling.
    for (int i = 0; i < 20 && Focused() != "ShuffleButton"; ++i) Tab();
    ASSERT_EQ(Focused(), "ShuffleButton");
    Press(Key::Return);
    Step(40);
    EXPECT_NE(WheelOrder(), order) << "Enter pressed Shuffle";
    // A letter goes to the wheel and the ring steps aside: Enter is the word's again.
    Press(Key(int(Key::A) + (words[1].Word[0] - 'A')));
    EXPECT_FALSE(Focus()["ring"].get<bool>());
    for (size_t i = 1; i < words[1].Word.size(); ++i) Press(Key(int(Key::A) + (words[1].Word[i] - 'A')));
    Press(Key::Return);
    Step(30);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(State()["screen"], "game");
}

// The hints and the extra words have keys of their own on the game screen; Escape in target mode
// leaves the mode first, the level only after.
TEST_F(ScreenKeysTest, HintKeysAndEscapeInTargetMode) {
    // A level of eight cells and no coin cells: the multi hint's five letters leave it open.
    Support::SetPosition(1, 2, 1);
    Play();
    ASSERT_GT(Controller()->CurrentActiveLevel()->levelData->Words().size(), 2u);
    Support::SetCoins(200);
    Press(Key::Digit3);
    Step(10);
    ASSERT_TRUE(State()["hintMode"].get<bool>()) << "3 is ◎";
    Press(Key::Escape);
    Step(40);
    EXPECT_FALSE(State()["hintMode"].get<bool>());
    EXPECT_EQ(State()["screen"], "game") << "Escape left the mode, not the level";
    EXPECT_EQ(Mivaro::UserData::Instance().currency.virtual_currency, 200) << "leaving the mode costs nothing";
    Press(Key::Digit2);
    Step(40);
    EXPECT_EQ(Mivaro::UserData::Instance().currency.virtual_currency, 150) << "2 is ??";
    Press(Key::Digit4);
    Step(40);
    EXPECT_EQ(State()["popups"], json::array({"extra_words"})) << "4 is ★";
    Press(Key::Digit2);
    Step(40);
    EXPECT_EQ(Mivaro::UserData::Instance().currency.virtual_currency, 150) << "the keys are the popup's while it is open";
    Press(Key::Escape);
    Step(40);
    EXPECT_TRUE(State()["popups"].empty());
    Press(Key::Digit1);
    Step(2);
    EXPECT_TRUE(State()["connecting"].get<bool>()) << "1 is ?: the video is asked for";
}

// The settings popup: Tab reaches both switches, Enter and Space flip them.
TEST_F(ScreenKeysTest, TheSettingsSwitchesAreInTheTabOrder) {
    Click("SettingsButton");
    Step(40);
    ASSERT_EQ(State()["popups"], json::array({"settings"}));
    const bool music = State()["menus"]["settings"]["music"].get<bool>();
    const bool sound = State()["menus"]["settings"]["sound"].get<bool>();
    EXPECT_EQ(Focused(), "CloseButton") << "Enter on the settings closes them, it flips no switch";
    for (int i = 0; i < 12 && Focused() != "MusicToggle"; ++i) Tab();
    ASSERT_EQ(Focused(), "MusicToggle");
    Press(Key::Return);
    Step(30);
    EXPECT_NE(State()["menus"]["settings"]["music"].get<bool>(), music);
    Tab();
    ASSERT_EQ(Focused(), "SoundToggle");
    Press(Key::Space);
    Step(30);
    EXPECT_NE(State()["menus"]["settings"]["sound"].get<bool>(), sound);
    EXPECT_EQ(Mivaro::UserData::Instance().setting.enable_se, !sound) << "saved through the switch's own path";
    Tab(true);
    EXPECT_EQ(Focused(), "MusicToggle") << "Shift+Tab goes back in a popup too";
}

// A dialog over a screen: Shift+Tab goes backwards round its buttons.
TEST_F(ScreenKeysTest, ShiftTabGoesBackwardsInADialog) {
    Mivaro::RootCanvas::Instance()->ShowDialogOkCancel("body", nullptr, nullptr);
    Step(40);
    Tab();
    ASSERT_EQ(Focused(), "OkButton");
    Tab(true);
    EXPECT_EQ(Focused(), "CancelButton");
    Tab(true);
    EXPECT_EQ(Focused(), "OkButton");
}

// Ctrl+Q quits at once from anywhere (over a dialog too), without the question and without the
// letter reaching the wheel.
TEST_F(ScreenKeysTest, ControlQQuitsWithoutAsking) {
    Play();
    Mivaro::RootCanvas::Instance()->ShowDialogOk("body", nullptr);
    Step(20);
    PressChord(Key::Q, false, true, false);
    EXPECT_TRUE(app->Quitting());
    EXPECT_EQ(State()["dialogs"].size(), 1u) << "no quit question was added";
    EXPECT_TRUE(Wheel()->selectedLetterUIs.empty());
}

// Ctrl+M mutes and unmutes through the switches: saved as they are, shown in an open settings
// popup, and the switches as they were come back (one off stays off).
TEST_F(ScreenKeysTest, ControlMMutesAndUnmutes) {
    auto& setting = Mivaro::UserData::Instance().setting;
    auto mute = [&] { PressChord(Key::M, false, true, false); };
    ASSERT_TRUE(setting.enable_bgm && setting.enable_se);
    Click("SettingsButton");
    Step(40);
    mute();
    EXPECT_FALSE(setting.enable_bgm);
    EXPECT_FALSE(setting.enable_se);
    EXPECT_FALSE(State()["menus"]["settings"]["music"].get<bool>()) << "the open popup shows it";
    mute();
    EXPECT_TRUE(setting.enable_bgm && setting.enable_se);
    EXPECT_TRUE(State()["menus"]["settings"]["sound"].get<bool>());
    // Sounds off by their switch: the mute takes the music too, and unmuting gives back music only.
    for (int i = 0; i < 12 && Focused() != "SoundToggle"; ++i) Tab();
    Press(Key::Return);
    ASSERT_FALSE(setting.enable_se);
    mute();
    EXPECT_FALSE(setting.enable_bgm || setting.enable_se);
    mute();
    EXPECT_TRUE(setting.enable_bgm);
    EXPECT_FALSE(setting.enable_se);
    EXPECT_TRUE(Wheel()->selectedLetterUIs.empty());
}

// How to play: F1 on any screen, the home screen's button and the settings' button open it on
// its first page; the arrow keys and the buttons turn its pages (no page past either end); Enter
// or Escape closes it, and over the settings Escape closes it first.
TEST_F(ScreenKeysTest, TheHelpOpensByF1AndItsButtonsAndTurnsItsPages) {
    auto help = [&] { return State()["help"]; };
    Press(Key::F1);
    Step(30);
    ASSERT_EQ(State()["popups"], json::array({"help"}));
    EXPECT_EQ(help()["page"], 0);
    EXPECT_EQ(help()["pages"], 4);
    const std::string first = help()["title"].get<std::string>();
    EXPECT_NE(first, "ui_help_spell_title") << "the page's title comes from the string table";
    Press(Key::Left);
    EXPECT_EQ(help()["page"], 0) << "no page before the first";
    for (int i = 0; i < 5; ++i) Press(Key::Right);
    EXPECT_EQ(help()["page"], 3) << "no page after the last";
    Click("PreviousPageButton");
    Step();
    EXPECT_EQ(help()["page"], 2);
    EXPECT_EQ(Focused(), "CloseButton");
    Press(Key::Return);
    Step(30);
    EXPECT_TRUE(State()["popups"].empty()) << "Enter closes it from any page";

    Click("HelpButton");
    Step(30);
    EXPECT_EQ(help()["page"], 0) << "it opens on its first page again";
    Press(Key::Escape);
    Step(30);
    EXPECT_TRUE(State()["popups"].empty());

    Click("SettingsButton");
    Step(30);
    Click("HelpButton");
    Step(30);
    EXPECT_EQ(State()["popups"], json::array({"settings", "help"}));
    Press(Key::F1);
    Step(10);
    EXPECT_EQ(State()["popups"], json::array({"settings", "help"})) << "F1 over a popup opens nothing more";
    Press(Key::Escape);
    Step(30);
    EXPECT_EQ(State()["popups"], json::array({"settings"}));
    Press(Key::Escape);
    Step(30);

    Play();
    Press(Key::F1);
    Step(30);
    EXPECT_EQ(State()["popups"], json::array({"help"})) << "F1 on the game screen";
    EXPECT_TRUE(Wheel()->selectedLetterUIs.empty());
}

// The first level's pointer: once, on the first level, over the wheel, tracing the first word;
// the player's key stops it; the fact is kept in the game's settings file, so the next start
// (a new Home scene) shows none.
TEST_F(ScreenKeysTest, TheFirstLevelsPointerShowsOnceAndAKeyStopsIt) {
    ASSERT_FALSE(Mivaro::GameSettings::Get().GetBool(Pelloran::FirstWordPointer::SEEN_KEY));
    Play();  // a second on the level: the pointer has started
    const std::string first = Controller()->CurrentActiveLevel()->levelData->Words().front().Word;
    ASSERT_EQ(State()["pointer"], (json{{"shown", true}, {"word", first}}));
    EXPECT_TRUE(Mivaro::GameSettings::Get().GetBool(Pelloran::FirstWordPointer::SEEN_KEY));
    Press(Key::Tab);
    Step(20);
    EXPECT_FALSE(State()["pointer"]["shown"].get<bool>()) << "a key stops it";
    Mivaro::UserData::FlushSaves();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(Content::StartScene()));
    Step(10);
    Play();
    Step(120);
    EXPECT_FALSE(State()["pointer"]["shown"].get<bool>()) << "seen once is seen";
}

// A found word's card by key: Tab stops on each found word of the board (not on hidden cells),
// Enter opens its card; in target mode the stops are the hidden cells and Enter reveals one.
TEST_F(ScreenKeysTest, AFoundWordsCardAndATargetHintByKey) {
    Play();
    Step(120);  // past the pointer
    const auto& words = Controller()->CurrentActiveLevel()->levelData->Words();
    TypeWord(words.front().Word);
    Step(30);
    Tab();
    int cellStops = 0;
    for (int i = 0; i < 20 && Focused() != "WordBoardCell"; ++i) Tab();
    ASSERT_EQ(Focused(), "WordBoardCell");
    for (int i = 0; i < 20; ++i) {
        cellStops += Focused() == "WordBoardCell";
        Tab();
    }
    EXPECT_GT(cellStops, 0);
    for (int i = 0; i < 20 && Focused() != "WordBoardCell"; ++i) Tab();
    Press(Key::Return);
    Step(30);
    ASSERT_EQ(State()["popups"], json::array({"definition_card"}));
    EXPECT_EQ(State()["definitionCard"]["word"], words.front().Word);
    Press(Key::Escape);
    Step(30);
    // Target mode: the stops are the hidden cells; Enter on one reveals its letter.
    Support::SetCoins(100);
    Press(Key::Digit3);
    Step(10);
    ASSERT_TRUE(State()["hintMode"].get<bool>());
    auto hinted = [&] {
        int n = 0;
        const json state = State();  // held: a member of the temporary would dangle
        for (const json& c : state["level"]["cells"]) n += c["state"] != "blank";
        return n;
    };
    const int before = hinted();
    for (int i = 0; i < 30 && Focused() != "WordBoardCell"; ++i) Tab();
    ASSERT_EQ(Focused(), "WordBoardCell");
    Press(Key::Return);
    Step(30);
    EXPECT_EQ(hinted(), before + 1);
    EXPECT_FALSE(State()["hintMode"].get<bool>());
    const int coins = Mivaro::UserData::Instance().currency.virtual_currency;
    EXPECT_TRUE(coins == 75 || coins == 76) << coins << ": charged once (and a coin cell's coin, when it had one)";
    EXPECT_TRUE(State()["popups"].empty()) << "a target tap opens no card";
}
