#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameControllerFixture.h"
#include "core/StringManager.h"
#include "engine/Random.h"

using namespace Pelloran;
using PuzzleTest::RecBoard;

namespace {

// C A T      CAT across, CAR down the first column, RAT across the last row: spelling CAT shows
// CAR's first letter, so CAR's hint position becomes 1.
// A . .
// R A T
const char* kCart = R"({"id":"cart","type":0,"letters":"CART","rowCount":3,"colCount":3,"words":[
  {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0},
  {"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0},
  {"word":"RAT","vertical":false,"rowIndex":2,"colIndex":0}]})";
// Sorted, the words are AB, CD, EFG, so row 0 of the list board is AB although the JSON names it
// last.
const char* kThree = R"({"id":"three","type":1,"letters":"ABCDEFG","words":[{"word":"EFG"},{"word":"CD"},{"word":"AB"}]})";
// Two words of very different length, eight letters in all. This tells a draw that chooses a word
// first from one that chooses among all letters.
const char* kShortLong = R"({"id":"shortlong","type":1,"letters":"ABCDEFGH","words":[{"word":"AB"},{"word":"CDEFGH"}]})";

// Adds short ways to read the outcome of a hint: the flags and found words from the record, and
// the reveals from the board's log.
class HintTest : public PuzzleTest::GameControllerTest {
protected:
    // Holds one flag per letter of the word, true once that letter was hinted. The result is a
    // copy, so it does not follow later reveals.
    std::vector<bool> Flags(const std::string& word) { return Record().hintIndicesUsed[word]; }
    // The board calls since the last look, hints and shown words only.
    std::vector<std::string> TakeReveals(RecBoard* board) {
        // Keeps the order of the calls, so callers can check that a completed word is shown before
        // its last letter's hint. An rfind from position 0 that returns 0 is a test for the
        // prefix.
        std::vector<std::string> out;
        for (const std::string& c : board->calls)
            if (c.rfind("Hint ", 0) == 0 || c.rfind("ShowWord ", 0) == 0) out.push_back(c);
        // Drops the other calls along with the reveals, so the next look sees only what happened
        // after this one.
        board->calls.clear();
        return out;
    }
    // Needs a running level, because the active level is dereferenced without a check.
    bool Found(const std::string& word) {
        const auto& f = gc->CurrentActiveLevel()->levelSaveData->foundWords;
        return std::find(f.begin(), f.end(), word) != f.end();
    }
    int Count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }
};

using Reveals = std::vector<std::string>;

}  // namespace

TEST_F(HintTest, VideoHintsRevealTheLowestPositionOverTheSortedWords) {
    Build();
    Start(kThree);
    // Sorted AB, CD, EFG: first letters before second letters, ties to the word sorted first.
    const Reveals expected[] = {{"Hint AB0"}, {"Hint CD0"}, {"Hint EFG0"}, {"ShowWord AB", "Hint AB1"}};
    // The fourth round reveals the B of AB. Its A was hinted in the first round, so the word is
    // complete, and ShowWord reaches the board ahead of the hint itself.
    for (const Reveals& step : expected) {
        framework.clear();
        // Asks for the video only. The letter is chosen and shown when the video is reported as
        // completed, hence the check in between that the board heard nothing.
        gc->ShowHint();
        EXPECT_EQ(framework, (std::vector<std::string>{"ShowConnecting", "ShowVideo"}));
        EXPECT_TRUE(TakeReveals(list).empty()) << "nothing before the video is watched";
        videoCompleted();
        EXPECT_EQ(framework.back(), "HideConnecting");
        EXPECT_EQ(TakeReveals(list), step);
        EXPECT_EQ(sounds.back(), "hint-used");
    }
    EXPECT_EQ(Flags("AB"), (std::vector<bool>{true, true}));
    // Only the first letter was reached: four hints went to the first letters of the three words
    // and then to the second letter of AB.
    EXPECT_EQ(Flags("EFG"), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Found("AB")) << "every letter hinted: the word counts as found";
    EXPECT_EQ(gc->Coins(), 0) << "the video hint costs no coins";
}

TEST_F(HintTest, AFailedOrUnavailableVideoRevealsNothingAndSaysSo) {
    const std::string error = "Dialog [] " + Mivaro::StringManager::Find("ui_dialog_error_video");
    struct Case {
        const char* name;
        bool wired;
        std::vector<std::string> framework;
    };
    const Case cases[] = {
        {"failed", true, {"ShowConnecting", "ShowVideo", "HideConnecting", error}},
        {"no video service", false, {error}},
    };
    for (const Case& c : cases) {
        Build();
        // With no video callback set, the controller goes straight to the error dialog. It never
        // shows the connecting overlay, so there is none to hide.
        if (!c.wired) gc->showRewardedVideo = nullptr;
        // Replaces the log sink with one that discards its messages, which keeps the failures
        // provoked here out of the test output.
        Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
        Start(kThree);
        framework.clear();
        sounds.clear();
        gc->ShowHint();
        if (c.wired) videoFailed();
        EXPECT_EQ(framework, c.framework) << c.name;
        EXPECT_TRUE(TakeReveals(list).empty()) << c.name;
        // The record is checked as well as the board, since a letter marked as hinted but never
        // shown would be lost to later hints.
        EXPECT_EQ(Flags("AB"), (std::vector<bool>{false, false})) << c.name;
        EXPECT_TRUE(sounds.empty()) << c.name;
        // Every round builds its own controller, so the old one is destroyed and a frame is run
        // before the next is made.
        Engine::Destroy(gc->gameObject());
        Frames(1);
    }
}

// How a video request ends, and that only its first answer counts: an early close says the hint
// comes with the whole video; a request the player cancelled shows nothing whatever answers
// later, and neither does a second answer of an ended request.
TEST_F(HintTest, AVideoRequestEndsOnceAndACancelledOneShowsNothing) {
    const std::string error = "Dialog [] " + Mivaro::StringManager::Find("ui_dialog_error_video");
    const std::string early = "Dialog [] " + Mivaro::StringManager::Find("ui_dialog_video_closed_early");
    // The expected framework list covers the whole request, from ShowHint to the last answer. A
    // late answer that still had an effect would show up as an extra entry.
    struct Case {
        const char* name;
        // Runs while the request is pending. The lambdas capture the fixture, so they call the
        // callbacks as they stand at that moment and not as they were when the table was built.
        std::function<void()> act;  // after ShowHint
        std::vector<std::string> framework;
        int reveals;
    };
    const Case cases[] = {
        {"completed", [this] { videoCompleted(); }, {"ShowConnecting", "ShowVideo", "HideConnecting"}, 1},
        {"failed", [this] { videoFailed(); }, {"ShowConnecting", "ShowVideo", "HideConnecting", error}, 0},
        {"closed early", [this] { videoClosedEarly(); },
         {"ShowConnecting", "ShowVideo", "HideConnecting", early}, 0},
        {"cancelled, then failed",
         [this] {
             // Cancelling hides the overlay and passes CancelVideo on. The answer that follows
             // belongs to a request that has ended, so it adds neither a dialog nor a reveal.
             gc->CancelVideoHint();
             videoFailed();
         },
         {"ShowConnecting", "ShowVideo", "HideConnecting", "CancelVideo"}, 0},
        {"cancelled, then completed",
         [this] {
             gc->CancelVideoHint();
             videoCompleted();
         },
         {"ShowConnecting", "ShowVideo", "HideConnecting", "CancelVideo"}, 0},
        {"failed twice",
         [this] {
             // The first failure ends the request and shows the dialog; the second must not show
             // it again.
             videoFailed();
             videoFailed();
         },
         {"ShowConnecting", "ShowVideo", "HideConnecting", error}, 0},
    };
    for (const Case& c : cases) {
        Build();
        Start(kThree);
        framework.clear();
        gc->ShowHint();
        EXPECT_TRUE(gc->VideoHintPending()) << c.name;
        c.act();
        EXPECT_FALSE(gc->VideoHintPending()) << c.name;
        EXPECT_EQ(framework, c.framework) << c.name;
        // The one reveal of the completed case is the A of AB. AB has another hidden letter, so no
        // ShowWord comes with it.
        EXPECT_EQ(int(TakeReveals(list).size()), c.reveals) << c.name;
        // Here the request has already ended in every case, so comparing the same list again
        // proves that CancelVideo is not sent a second time.
        gc->CancelVideoHint();
        EXPECT_EQ(framework, c.framework) << c.name << ": a cancel with no request does nothing";
        Engine::Destroy(gc->gameObject());
        Frames(1);
    }
}

TEST_F(HintTest, ALetterShownByACrossingWordMovesThatWordsHintOn) {
    Build();
    Start(kCart);
    // Spelling CAT fills the top row, including cell (0,0), which is also CAR's first letter.
    gc->OnWordSelected("CAT");
    grid->calls.clear();
    // CAR's C shows through CAT: CAR's position is 1, so RAT (position 0) goes first; then CAR
    // and RAT tie at 1 and CAR, sorted first, wins; its last hidden cell completes it.
    struct Step {
        Reveals reveals;
        int32_t carIndex, ratIndex;  // afterwards
    };
    // Hinting RAT0 fills cell (2,0), which is CAR's last letter too. CAR then lacks only its A,
    // and hinting index 1 completes it without a hint for index 2. An index of -1 means that the
    // word needs no more hints.
    const Step steps[] = {
        {{"Hint RAT0"}, 1, 1},
        {{"ShowWord CAR", "Hint CAR1"}, -1, 1},
        {{"Hint RAT1"}, -1, 2},
        {{"ShowWord RAT", "Hint RAT2"}, -1, -1},
    };
    const auto& level = *gc->CurrentActiveLevel();
    const auto& words = level.levelData->Words();  // CAR, CAT, RAT
    ASSERT_EQ(words[0].Word, "CAR");
    EXPECT_EQ(gc->GetHintIndex(level, words[0]), 1);
    EXPECT_EQ(gc->GetHintIndex(level, words[1]), -1) << "found";
    for (const Step& s : steps) {
        // Reveals by the same order as the video hint but without asking for a video, and returns
        // whether there was a letter to reveal.
        EXPECT_TRUE(gc->DebugShowHint());
        EXPECT_EQ(TakeReveals(grid), s.reveals);
        EXPECT_EQ(gc->GetHintIndex(level, words[0]), s.carIndex);
        EXPECT_EQ(gc->GetHintIndex(level, words[2]), s.ratIndex);
    }
    EXPECT_EQ(level.levelSaveData->characterGrid[2], (std::vector<char16_t>{u'R', u'A', u'T'}));
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 1) << "the hints filled the board";
    EXPECT_FALSE(gc->DebugShowHint()) << "nothing left to reveal";
    EXPECT_TRUE(sounds.empty() || sounds.back() != "hint-used") << "the debug hint is silent";
}

TEST_F(HintTest, AMultiHintWithFewerCellsLeftRevealsThemCompletesAndChargesInFull) {
    Build();
    Support::SetCoins(60);
    Start(PuzzleTest::kStack);
    gc->OnWordSelected("EAT");
    gc->OnWordSelected("TEA");
    grid->calls.clear();
    ui->hintButtons.clear();
    // Five letters per hint is more than the three cells that stay hidden once EAT and TEA are
    // spelled. The test relies on that, so a changed default stops it here.
    ASSERT_EQ(gc->numToShowForMultiHint, 5);
    gc->ShowMultiHint();
    EXPECT_EQ(gc->Coins(), 10) << "the full price although only 3 letters were hidden";
    const Reveals reveals = TakeReveals(grid);
    EXPECT_EQ(int(std::count_if(reveals.begin(), reveals.end(), [](auto& r) { return r.rfind("Hint ", 0) == 0; })), 3);
    // Each revealed cell goes through ATE, the first sorted word covering it; its first cell
    // completes ETA down the first column.
    for (const char* r : {"Hint ATE0", "Hint ATE1", "Hint ATE2", "ShowWord ETA", "ShowWord ATE"})
        EXPECT_EQ(Count(reveals, r), 1) << r;
    // The bottom row is read from the record, which shows that the reveals were stored and not
    // only sent to the board.
    EXPECT_EQ(Record().characterGrid[2], (std::vector<char16_t>{u'A', u'T', u'E'}));
    EXPECT_EQ(sounds.back(), "hint-used");
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 1);
    EXPECT_EQ(ui->hintButtons, (std::vector<bool>{false})) << "the hint buttons go off with the full board";
    // Turns the delay into frames at 60 per second. The cast drops any fraction of a frame, and
    // the two extra frames more than make up for it.
    Frames(int(GameController::POPUP_DELAY * 60) + 2);
    EXPECT_EQ(popups, (std::vector<std::string>{"level_complete"}));
}

TEST_F(HintTest, AMultiHintOnAListPicksEachUnfinishedWordWithEqualChance) {
    Build();
    Start(kShortLong);
    // At no cost the loop can ask thousands of times without running out of coins.
    gc->coinCostPerMultiHint = 0;
    // One letter per hint, so each call is exactly one draw.
    gc->numToShowForMultiHint = 1;
    // The fixed seed gives the same draws on every run, so the tolerances below cannot fail by
    // chance now and then.
    Engine::Random::Seed(20261223);
    // AB has one hidden letter, CDEFGH six: a pick chooses the word first, then its letter.
    const int draws = 4000;
    int shortWord = 0;
    std::map<int, int> longPositions;
    for (int i = 0; i < draws; ++i) {
        // Every draw starts from the same state. Without this reset a drawn B would leave AB
        // found, and all later draws would fall on CDEFGH.
        Record().foundWords.clear();
        Record().hintIndicesUsed = {{"AB", {true, false}}, {"CDEFGH", std::vector<bool>(6, false)}};
        gc->ShowMultiHint();
        const auto& ab = Record().hintIndicesUsed["AB"];
        const auto& longFlags = Record().hintIndicesUsed["CDEFGH"];
        const int longCount = int(std::count(longFlags.begin(), longFlags.end(), true));
        // The A of AB is set by the reset and is not counted. Exactly one of the other seven
        // letters must have turned true.
        ASSERT_EQ(int(ab[1]) + longCount, 1) << "one letter per pick";
        if (ab[1]) ++shortWord;
        for (int k = 0; k < 6; ++k)
            if (longFlags[size_t(k)]) ++longPositions[k];
    }
    // Four standard deviations of a fair coin over 4000 draws is about 0.032; picking letters
    // instead of words would give 1/7.
    EXPECT_NEAR(double(shortWord) / draws, 0.5, 0.035);
    // Positions are measured only against the draws that chose the long word, about 2000 of the
    // 4000.
    const int longDraws = draws - shortWord;
    // Within the long word each letter should come up one time in six. Over about 2000 draws one
    // standard deviation is near 0.0083, so 0.035 is a little more than four of them.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(double(longPositions[k]) / longDraws, 1.0 / 6, 0.035) << k;
}

TEST_F(HintTest, AMultiHintNeverRevealsALetterTwice) {
    Build();
    Start(kShortLong);
    // Enough for exactly two multi hints at 50 each.
    Support::SetCoins(100);
    gc->ShowMultiHint();  // five of the eight letters
    gc->ShowMultiHint();  // the last three; still the full price
    EXPECT_EQ(gc->Coins(), 0);
    const Reveals reveals = TakeReveals(list);
    for (const char* r : {"Hint AB0", "Hint AB1", "Hint CDEFGH0", "Hint CDEFGH5", "ShowWord AB", "ShowWord CDEFGH"})
        EXPECT_EQ(Count(reveals, r), 1) << r;
    // Eight letters and two completed words make ten calls. A letter revealed twice would raise
    // the number.
    EXPECT_EQ(reveals.size(), 10u) << ::testing::PrintToString(reveals);
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 1);
}

TEST_F(HintTest, TargetModeOnAListRevealsOneTappedLetterAndKeepsItsPriceOnce) {
    Build();
    Support::SetCoins(60);
    Start(PuzzleTest::kList);  // sorted ART, RAT
    gc->OnWordSelected("RAT");
    list->calls.clear();
    // The steps form one continuous session: mode, coins and hinted letters carry over from line
    // to line, so their order matters.
    struct Step {
        const char* action;  // "toggle" or "tap R C"
        bool selecting;
        int coins;
        Reveals reveals;
    };
    // Rows follow the sorted words, ART as 0 and RAT as 1. The price of 25 is taken once, by the
    // tap that reveals the R of ART, and brings 60 down to 35.
    const Step steps[] = {
        {"tap 0 0", false, 60, {}},             // the mode is off: a tap does nothing
        {"toggle", true, 60, {}},
        {"tap 1 0", true, 60, {}},              // RAT is found: nothing, the mode stays on
        {"tap 0 1", false, 35, {"Hint ART1"}},  // charged once, the mode ends
        {"tap 0 2", false, 35, {}},
        {"toggle", true, 35, {}},
        {"tap 0 1", true, 35, {}},              // already hinted
        {"tap 5 0", true, 35, {}},              // no such word
        {"toggle", false, 35, {}},              // off again, nothing charged
        {"toggle", true, 35, {}},
    };
    for (const Step& s : steps) {
        const std::string a = s.action;
        if (a == "toggle") {
            gc->TogglePlayerSelectingHint();
        } else {
            int r = 0, c = 0;
            // Both numbers must be read, or a mistyped action would silently tap cell (0,0).
            ASSERT_EQ(std::sscanf(s.action, "tap %d %d", &r, &c), 2);
            // Taps go through the board's own event, so the controller's subscription to it is
            // tested along with the rule.
            list->OnWordBoardCellClicked.Invoke(r, c);
        }
        EXPECT_EQ(gc->PlayerSelectingHint(), s.selecting) << a;
        EXPECT_EQ(gc->Coins(), s.coins) << a;
        EXPECT_EQ(TakeReveals(list), s.reveals) << a;
    }
    EXPECT_TRUE(popups.empty());
    // Five changes of the mode: on by toggle, off by the paid reveal, on, off and on again by
    // toggle. Taps that revealed nothing told the overlay nothing.
    EXPECT_EQ(ui->selecting, (std::vector<bool>{true, false, true, false, true}));
}

// A level starts with target mode off, whichever way it starts (the next level after a result,
// the same level again from the menus, another task's level): the first tap on its board is a
// tap, never a paid reveal.
TEST_F(HintTest, EveryLevelStartsWithTargetModeOff) {
    Build();
    Support::SetCoins(100);
    struct Case {
        const char* how;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"the same level again", [&] { Start(PuzzleTest::kList); }},
        {"another level", [&] { Start(kCart); }},
        {"a task's level", [&] { gc->StartLevel(Task(4, 0), 0); }},
    };
    for (const Case& c : cases) {
        // Each case begins on the list level with the mode switched on, so there is something for
        // the next start to turn off.
        Start(PuzzleTest::kList);
        gc->TogglePlayerSelectingHint();
        ASSERT_TRUE(gc->PlayerSelectingHint()) << c.how;
        // Forgets the switch to on, so the list holds only what the new start reports.
        ui->selecting.clear();
        c.start();
        EXPECT_FALSE(gc->PlayerSelectingHint()) << c.how;
        EXPECT_EQ(ui->selecting, (std::vector<bool>{false})) << c.how << ": the overlay is told";
        const int coins = gc->Coins();
        // The cases end on different kinds of board, so both are tapped. The first letter is still
        // hidden on the new level, and with the mode left on this tap would have cost coins.
        grid->OnWordBoardCellClicked.Invoke(0, 0);
        list->OnWordBoardCellClicked.Invoke(0, 0);
        EXPECT_EQ(gc->Coins(), coins) << c.how << ": a tap on the new board charged";
    }
}

TEST_F(HintTest, ATapAfterTheBalanceFellBelowThePriceStillRevealsAndLeavesZero) {
    Build();
    Support::SetCoins(60);
    Start(PuzzleTest::kStack);
    // Switching the mode on needs the price of 25 to be at hand but takes nothing. The multi hint
    // below then spends 50 of the 60 coins.
    gc->TogglePlayerSelectingHint();
    gc->ShowMultiHint();
    ASSERT_EQ(gc->Coins(), 10);
    // A reference into the record, so it would follow later changes. Within this test the name
    // hides the fixture's grid board.
    const auto& grid = Record().characterGrid;
    int row = -1, col = -1;
    // Looks for the first hidden cell row by row, since the letters revealed by the multi hint are
    // random. Both loops stop once row is set. At most five of the nine cells are shown, so one is
    // found.
    for (int r = 0; r < 3 && row < 0; ++r)
        for (int c = 0; c < 3 && row < 0; ++c)
            if (grid[size_t(r)][size_t(c)] == LevelSaveData::HIDDEN_CELL) row = r, col = c;
    ASSERT_GE(row, 0);
    gc->OnWordGridCellClicked(row, col);
    EXPECT_NE(Record().characterGrid[size_t(row)][size_t(col)], LevelSaveData::HIDDEN_CELL);
    // The tap costs 25 with only 10 left, and the balance stops at 0 instead of going to -15.
    EXPECT_EQ(gc->Coins(), 0);
    EXPECT_FALSE(gc->PlayerSelectingHint());
}

TEST_F(HintTest, ATargetHintCompletesTheCrossingWordThroughItsCell) {
    Build();
    // Exactly the price of one target hint, which must be enough.
    Support::SetCoins(25);
    Start(PuzzleTest::kStack);
    gc->OnWordSelected("EAT");
    gc->OnWordSelected("TEA");
    grid->calls.clear();
    sounds.clear();
    gc->TogglePlayerSelectingHint();
    // Hidden cells take taps; a cell that shows a letter or holds no cell does nothing.
    for (auto [r, c] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{7, 7}}) {
        // The first two cells show letters of EAT and TEA, and (7,7) lies outside the grid. None
        // of these taps may use up the mode.
        grid->OnWordBoardCellClicked.Invoke(r, c);
        EXPECT_TRUE(gc->PlayerSelectingHint()) << r << "," << c;
    }
    EXPECT_TRUE(TakeReveals(grid).empty());
    // The A in cell (2,0) ends ETA, whose E and T already show through EAT and TEA.
    grid->OnWordBoardCellClicked.Invoke(2, 0);  // through ATE (sorted first), ETA's last cell
    EXPECT_EQ(TakeReveals(grid), (Reveals{"ShowWord ETA", "Hint ATE0"}));
    EXPECT_TRUE(Found("ETA"));
    // ATE gave its name to the hint, yet its T and E are still hidden.
    EXPECT_FALSE(Found("ATE"));
    EXPECT_EQ(gc->Coins(), 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"hint-used"}));
}

TEST_F(HintTest, NotEnoughCoinsOpensThePopupWithTheShortfallAndChargesNothing) {
    Build();
    Start(PuzzleTest::kList);
    struct Case {
        const char* hint;
        int coins;
        int shortfall;
    };
    // The shortfall is the price less the balance: 50 - 49 = 1 for the multi hint and 25 - 10 = 15
    // for the target hint.
    const Case cases[] = {{"multi", 0, 50}, {"multi", 49, 1}, {"target", 10, 15}, {"target", 24, 1}};
    for (const Case& c : cases) {
        Support::SetCoins(c.coins);
        popups.clear();
        list->calls.clear();
        if (std::string(c.hint) == "multi")
            gc->ShowMultiHint();
        else
            gc->TogglePlayerSelectingHint();
        ASSERT_EQ(popups, (std::vector<std::string>{"not_enough_coins"})) << c.hint << " " << c.coins;
        ASSERT_EQ(popupData.size(), 1u);
        // any_cast throws unless the stored type is exactly int32_t, so this checks the type of
        // the popup's argument too.
        EXPECT_EQ(std::any_cast<int32_t>(popupData[0]), c.shortfall) << c.hint << " " << c.coins;
        EXPECT_EQ(gc->Coins(), c.coins);
        EXPECT_FALSE(gc->PlayerSelectingHint());
        EXPECT_TRUE(TakeReveals(list).empty());
    }
    EXPECT_TRUE(ui->selecting.empty()) << "the mode never turned on";
}

TEST_F(HintTest, HintsAreAvailableOnlyWhileTheBoardHasHiddenLetters) {
    Build();
    EXPECT_FALSE(gc->HintsAvailable()) << "no level";
    // Without a level all three entry points must return quietly, with no video request, no popup
    // and no mode change.
    gc->ShowHint();
    gc->ShowMultiHint();
    gc->TogglePlayerSelectingHint();
    EXPECT_TRUE(framework.empty() && popups.empty() && !gc->PlayerSelectingHint()) << "no level: nothing happens";
    auto task = Task(4, 0);
    gc->StartLevel(task, 0);
    EXPECT_EQ(ui->hintButtons, (std::vector<bool>{true}));
    gc->OnWordSelected("RAT");
    gc->OnWordSelected("ART");
    // The second word fills the board and switches the buttons off at once, without waiting for
    // the result popup.
    EXPECT_EQ(ui->hintButtons, (std::vector<bool>{true, false}));
    EXPECT_FALSE(gc->HintsAvailable());
    // Passes the popup's answer in directly, so no frames have to be run for the delay. The next
    // level starts and the buttons come back on.
    gc->OnLevelCompletePopupClosed(false, {std::any(std::string("play_next"))});
    EXPECT_EQ(ui->hintButtons, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(gc->HintsAvailable());
}

TEST_F(HintTest, AVideoHintAfterTheBoardFilledRevealsNothingButStillSounds) {
    Build();
    Start(kThree);
    // All three words are found here, so the hint below has no hidden letter to choose.
    for (const char* w : {"AB", "CD", "EFG"}) gc->OnWordSelected(w);
    list->calls.clear();
    sounds.clear();
    // The request is made although the board is full. The completed video then finds no letter,
    // and the sound is its only effect.
    gc->ShowHint();
    videoCompleted();
    EXPECT_TRUE(TakeReveals(list).empty());
    EXPECT_EQ(sounds, (std::vector<std::string>{"hint-used"}));
}
