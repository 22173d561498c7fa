/*
 * Checks that the wheel can be played from the keyboard: typed letters build a selection,
 * BackSpace and Escape undo it, Return hands the word on and Space shuffles. Keys go in through
 * the fixture's Type and Key, which push the input and step a frame, so results can be read
 * straight afterwards. Typing shares the selection, line and listeners with dragging but leaves
 * the state Idle. The later tests cover when keys must have no effect: during a shuffle or a drag,
 * while the wheel is covered or inactive, and while a popup or dialog is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_wheel_fixture.h"
#include "dialogs/RootCanvas.h"
#include "engine/ui/Image.h"
#include "screens/Popup.h"
#include "screens/PopupManager.h"

using Engine::Vector2;
using Pelloran::LetterWheel;

namespace {

// Gives the wheel-local centres in the order of selection, which is the order the line must run
// through.
std::vector<Vector2> Centres(const LetterWheel* wheel) {
    std::vector<Vector2> out;
    for (auto& r : wheel->selectedLetterUIs) out.push_back(wheel->LetterPosition(r.Get()));
    return out;
}

}  // namespace

TEST_F(WheelTest, TypingSelectsTheNextUnselectedLetterShowingIt) {
    // The word repeats both l and e, so the choice among equal letters shows: e takes index 1 and
    // not 3, and the second l takes index 4 because index 0 is already in use.
    wheel->Setup(MakeLevel("level"));
    Type("L");  // either case
    Type("e");
    Type("z");  // on no letter: nothing
    Type("l");  // the second l
    Type("l");  // no l left
    EXPECT_EQ(Selected(), (std::vector<std::string>{"l", "e", "l"}));
    ASSERT_EQ(wheel->selectedLetterUIs.size(), 3u);
    EXPECT_EQ(wheel->selectedLetterUIs[0].Get(), Letter(0));
    EXPECT_EQ(wheel->selectedLetterUIs[1].Get(), Letter(1));
    EXPECT_EQ(wheel->selectedLetterUIs[2].Get(), Letter(4));
    EXPECT_TRUE(Letter(4)->IsIndicatorVisible());
    EXPECT_EQ(Letter(4)->letterText->color, wheel->selectedTextColor);
    EXPECT_EQ(updates, (std::vector<std::string>{"l", "le", "lel"}));
    // The line joins the typed letters; there is no finger to run on to.
    const auto& line = wheel->uiLine->LinePoints();
    const auto centres = Centres(wheel);
    ASSERT_EQ(line.size(), centres.size());
    for (size_t i = 0; i < line.size(); ++i) EXPECT_LT(Vector2::Distance(line[i], centres[i]), 1e-3f) << i;
    // Typed letters do not count as a press, and no word goes out before Return.
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(words.empty());
}

TEST_F(WheelTest, OneTextEventCanCarrySeveralLetters) {
    wheel->Setup(MakeLevel("stone"));
    // The characters are handled one after another within a single frame, each raising its own
    // update, and upper case matches the lower-case letters.
    Type("NOTE");
    EXPECT_EQ(Selected(), (std::vector<std::string>{"n", "o", "t", "e"}));
    EXPECT_EQ(updates, (std::vector<std::string>{"n", "no", "not", "note"}));
}

TEST_F(WheelTest, BackSpaceTakesTheLastLetterBackAndReportsTheShorterSelection) {
    wheel->Setup(MakeLevel("abc"));
    // Typed out of level order, so BackSpace has to remove b because it was selected last, not
    // because of its index.
    Type("cab");
    Key("BackSpace");
    EXPECT_EQ(Selected(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(updates.back(), "ca");
    EXPECT_FALSE(Letter(1)->IsIndicatorVisible());
    EXPECT_EQ(Letter(1)->letterText->color, wheel->normalTextColor);
    EXPECT_EQ(wheel->uiLine->LinePoints().size(), 2u);
    Key("BackSpace");
    Key("BackSpace");
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    // Taking back the final letter is reported as an empty string, so listeners can clear what
    // they show.
    EXPECT_EQ(updates, (std::vector<std::string>{"c", "ca", "cab", "ca", "c", ""}));
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
    const size_t raised = updates.size();
    Key("BackSpace");  // nothing left: nothing to report
    EXPECT_EQ(updates.size(), raised);
    // The letter taken back can be typed again.
    Type("b");
    EXPECT_EQ(Selected(), std::vector<std::string>{"b"});
}

TEST_F(WheelTest, ReturnHandsTheWordOnLikeARelease) {
    wheel->Setup(MakeLevel("abc"));
    // Return on an empty selection raises no word, just as a release without a letter does.
    Key("Return");  // nothing selected: no word
    EXPECT_TRUE(words.empty());
    Type("ba");
    Key("Return");
    EXPECT_EQ(words, std::vector<std::string>{"ba"});
    EXPECT_EQ(updates, (std::vector<std::string>{"b", "ba"}));  // none on the hand-over
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Letter(i)->IsIndicatorVisible());
}

TEST_F(WheelTest, EscapeDropsASelectionAndOnlyThenKeepsTheBackKey) {
    wheel->Setup(MakeLevel("abc"));
    Type("ab");
    Key("Escape");
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
    // Key has stepped one frame, and the mark is read for that frame: the wheel used Escape to
    // drop its selection, so the key is already spent.
    EXPECT_TRUE(Engine::Input::KeyUsed(Engine::Key::Escape));
    EXPECT_EQ(updates.back(), "");  // the strip empties with the selection
    EXPECT_TRUE(words.empty());

    // With nothing selected the wheel leaves Escape unmarked and raises no second empty update.
    const size_t raised = updates.size();
    Key("Escape");
    EXPECT_FALSE(Engine::Input::KeyUsed(Engine::Key::Escape));  // left to the back key
    EXPECT_EQ(updates.size(), raised);
}

TEST_F(WheelTest, SpaceShufflesAndIsRefusedWithTypedLetters) {
    wheel->Setup(MakeLevel("abcde"));
    const Vector2 first = Local(0);
    Key("space");
    EXPECT_TRUE(wheel->isAnimatingLetters);
    Type("a");  // letters in motion take no keys
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    // Enough frames for the shuffle to end. The first letter must have changed its place by then.
    Step(30);
    EXPECT_FALSE(wheel->isAnimatingLetters);
    EXPECT_GE(Vector2::Distance(Local(0), first), 1.0f);

    Type("a");
    const Vector2 a = Local(0);
    // Typing keeps the state Idle, so here it is the selection itself, not a held finger, that
    // makes the wheel refuse the shuffle.
    Key("space");
    EXPECT_FALSE(wheel->isAnimatingLetters);
    EXPECT_LT(Vector2::Distance(Local(0), a), 1e-3f);
}

TEST_F(WheelTest, KeysAreIgnoredDuringADrag) {
    wheel->Setup(MakeLevel("abc"));
    Down(CanvasOf(0));
    Step();
    // None of these keys may touch the finger's selection: not adding b or c, removing a, handing
    // on the word, shuffling or cancelling.
    Type("bc");
    Key("BackSpace");
    Key("Return");
    Key("space");
    Key("Escape");
    // Escape stays unmarked although a letter is selected, because the selection belongs to the
    // drag.
    EXPECT_FALSE(Engine::Input::KeyUsed(Engine::Key::Escape));
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    EXPECT_TRUE(words.empty());
    EXPECT_FALSE(wheel->isAnimatingLetters);
    // The drag goes on as if no key had been pressed: c is still free to take, and the word and
    // updates hold just the finger's letters.
    Move(CanvasOf(2));
    Step();
    Up(CanvasOf(2));
    Step();
    EXPECT_EQ(words, std::vector<std::string>{"ac"});
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "ac"}));
}

TEST_F(WheelTest, KeysDoNotReachAWheelThatIsCoveredOrAway) {
    wheel->Setup(MakeLevel("abc"));
    // A popup's blocker over the whole screen.
    Engine::Canvas* popup = MakeCanvas("Popup", 10);
    auto* blocker = Engine::GameObject::CreateUI("Blocker", popup->transform());
    blocker->rectTransform()->Stretch();
    blocker->AddComponent<Engine::Image>()->color = Engine::Color::Black().WithAlpha(0.5f);
    Step();
    Type("a");
    Key("space");
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_FALSE(wheel->isAnimatingLetters);

    // Uncovering the wheel is enough for keys to work again, without a new Setup.
    blocker->SetActive(false);
    Type("a");
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});

    // The selection is dropped during the call itself, before any frame runs. The b typed while
    // the wheel is inactive must not turn up once it is active again.
    wheel->gameObject()->SetActive(false);  // the game screen is left: the selection goes
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    Type("b");
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    wheel->gameObject()->SetActive(true);
    Type("b");
    EXPECT_EQ(Selected(), std::vector<std::string>{"b"});
}

// An open popup or dialog has the keys even where it leaves the wheel uncovered (a small window,
// one still fading in): typed letters, Space and Enter do nothing on the wheel until it is gone.
TEST_F(WheelTest, KeysDoNotReachTheWheelWhileAPopupOrDialogIsOpenAnywhere) {
    wheel->Setup(MakeLevel("abc"));
    auto* managerObject = Engine::GameObject::CreateUI("Popups", canvas->transform(), false);
    auto* manager = managerObject->AddComponent<Quarnell::PopupManager>();
    auto* popupObject = Engine::GameObject::CreateUI("small", managerObject->transform(), false);
    // At this size the popup does not cover the wheel, so the keys must be held back because a
    // popup is open, not because something lies on top.
    popupObject->rectTransform()->sizeDelta = {10, 10};  // nowhere near the wheel
    auto* popup = popupObject->AddComponent<Quarnell::Popup>();
    // The popup is listed before the manager is switched on, so the entry is already there when
    // the manager first runs, and Show can find it by name.
    manager->popupInfos.push_back({"small", popup});
    managerObject->SetActive(true);
    Step();
    manager->Show("small");
    Step();
    Type("a");
    Key("space");
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_FALSE(wheel->isAnimatingLetters);
    popup->Hide(true);
    Step();
    Type("a");
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    // Empties the selection before the dialog half. A leftover a would fail the checks that expect
    // nothing, and later just b, to be selected.
    Key("Escape");
    ASSERT_TRUE(wheel->selectedLetterUIs.empty());

    // The dialog host with a dialog registered (drawn nowhere near the wheel either).
    auto* hostObject = Engine::GameObject::CreateUI("Host", canvas->transform());
    auto* host = hostObject->AddComponent<Mivaro::RootCanvas>();
    auto* dialogObject = Engine::GameObject::CreateUI("Dialog", hostObject->transform());
    auto* dialog = dialogObject->AddComponent<Mivaro::RootCanvasDialog>();
    host->AddDialog(dialog);
    dialogObject->rectTransform()->sizeDelta = {-1070, -1910};  // shrunk to a corner
    Step();
    Type("b");
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    // Once the host holds no dialog the keys reach the wheel again, and the b typed earlier has
    // not been kept for later.
    host->Clear();
    Step();
    Type("b");
    EXPECT_EQ(Selected(), std::vector<std::string>{"b"});
}
