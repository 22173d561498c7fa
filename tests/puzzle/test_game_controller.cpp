/*
 * Plays levels through the game controller and checks what reaches the views, the saved record,
 * the coin balance and the popups. Selections go in through OnWordSelected, and the fixture's
 * views note each call as text, so a test can compare both the calls and their order. A test
 * builds the controller first and then starts a level by task and index. Words that are not on the
 * board need WaitForWordList before them, and the completion popup needs Frames to let its delay
 * run out. The record, the sounds and the popups carry over from one selection to the next, so the
 * rows of a case table often depend on the rows before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameControllerFixture.h"

using namespace Pelloran;
using PuzzleTest::GameControllerTest;

TEST_F(GameControllerTest, CreationWiresViewsAndIsTheInstance) {
    Build();
    EXPECT_EQ(GameController::Instance(), gc);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"Initialize"}));
    EXPECT_EQ(list->calls, (std::vector<std::string>{"Initialize"}));
    EXPECT_EQ(wheel->calls, (std::vector<std::string>{"Initialize"}));
    wheel->OnSelectedLettersUpdated.Invoke("TE");
    // The wheel is already connected after Build, but without a level its letters must not reach
    // the strip. The same event is sent again once a level runs, which shows that the level made
    // the difference.
    EXPECT_TRUE(strip->calls.empty()) << "no level yet";
    gc->StartLevel(Task(4, 0), 1);
    wheel->OnSelectedLettersUpdated.Invoke("TE");
    EXPECT_EQ(strip->calls.back(), "Letters TE");
}

TEST_F(GameControllerTest, StartLevelSetsUpTheBoardOfItsTypeAndClearsTheOther) {
    Build();
    gc->StartLevel(Task(4, 0), 1);
    EXPECT_EQ(grid->calls.back(), "Setup stack");
    EXPECT_EQ(list->calls.back(), "Clear");
    EXPECT_EQ(wheel->calls.back(), "Setup TEA");
    EXPECT_EQ(ui->calls.back(), "OnNewLevelStarted");
    gc->StartLevel(Task(4, 0), 0);
    EXPECT_EQ(list->calls.back(), "Setup list1");
    EXPECT_EQ(grid->calls.back(), "Clear");
    // Index 99 is clamped to 2, as this task has three levels.
    gc->StartLevel(Task(4, 0), 99);
    EXPECT_EQ(gc->CurrentActiveLevel()->levelIndex, 2) << "past the end starts the last level";
}

TEST_F(GameControllerTest, JudgesSelectionsInOrder) {
    Build();
    WaitForWordList();
    gc->StartLevel(Task(4, 0), 1);
    struct Case {
        const char* word;
        const char* strip;
        const char* sound;
        int extraWords;
    };
    // The rows form one sequence on one level: the second EAT and the second TAE are "already
    // found" only because of the row before each. TAE is accepted through the word list, which is
    // why the test waits for it first.
    const Case cases[] = {
        {"EAT", "Correct", "word-correct", 0},
        {"EAT", "AlreadyFound", "word-already-found", 0},  // and the board shakes it
        {"TAE", "Extra", "word-extra", 1},
        {"TAE", "AlreadyFound", "word-already-found", 1},  // counted once
        {"TTT", "Wrong", "word-invalid", 1},
        {"tea", "Correct", "word-correct", 1},  // the level lookup ignores case
    };
    for (const Case& c : cases) {
        gc->OnWordSelected(c.word);
        EXPECT_EQ(strip->calls.back(), c.strip) << c.word;
        EXPECT_EQ(sounds.back(), c.sound) << c.word;
        EXPECT_EQ(Record().extraWords, c.extraWords) << c.word;
    }
    // Board words and extra words share this list in the order found, and "tea" is kept in the
    // board's spelling. The extra-word counter moved for TAE alone.
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{"EAT", "TAE", "TEA"}));
    EXPECT_NE(std::find(grid->calls.begin(), grid->calls.end(), "ShakeWord EAT"), grid->calls.end());
    EXPECT_EQ(extra->shownText(), "1");
}

TEST_F(GameControllerTest, BeforeTheHandOffOnlyBoardWordsCount) {
    Build();
    gc->StartLevel(Task(4, 0), 1);
    // This test leaves out WaitForWordList on purpose. If the list were already there, TAE would
    // count as an extra word and the check below would prove nothing, so the premise is asserted
    // first.
    ASSERT_FALSE(gc->wordList().allWords().has_value()) << "checked on the frame of creation";
    gc->OnWordSelected("TAE");
    EXPECT_EQ(strip->calls.back(), "Wrong");
    gc->OnWordSelected("ATE");
    EXPECT_EQ(strip->calls.back(), "Correct");
}

TEST_F(GameControllerTest, CrossingWordCompletedByOthersCompletesTheBoard) {
    Build();
    gc->StartLevel(Task(4, 0), 1);
    gc->OnWordSelected("EAT");
    gc->OnWordSelected("TEA");
    // ETA runs down the first column through the first letters of EAT, TEA and ATE. Two of these
    // rows open E and T, and the A comes only with ATE.
    EXPECT_EQ(Record().foundWords.size(), 2u) << "ETA still misses its last letter";
    // The level is copied before the last word, because completing it drops the saved data that a
    // later lookup by name would need.
    auto level = *gc->CurrentActiveLevel();
    gc->OnWordSelected("ATE");
    EXPECT_EQ(level.levelSaveData->foundWords, (std::vector<std::string>{"EAT", "TEA", "ATE", "ETA"}));
    // The crossing word is shown before the word itself, with no verdict of its own.
    std::vector<std::string> tail(grid->calls.end() - 2, grid->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowWord ETA", "ShowWord ATE"}));
    // Four words end up found but only three were selected, so the correct sound plays three
    // times.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "word-correct"), 3);
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 1);
    EXPECT_TRUE(popups.empty()) << "the popup waits half a second";
    // Half a second is 30 frames at 60 per second, and two more leave room for rounding.
    Frames(int(GameController::POPUP_DELAY * 60) + 2);
    EXPECT_EQ(popups, (std::vector<std::string>{"level_complete"}));
    EXPECT_EQ(popupData.size(), 11u);
}

TEST_F(GameControllerTest, CompletionAwardsWithMultiplier) {
    Build();
    WaitForWordList();
    gc->coinsMultiplier = 2;
    Mivaro::UserData::Instance().currency.AddVirtualCurrency(5);
    gc->StartLevel(Task(4, 0), 0);  // list level RAT / ART, task award 40
    // The counter is set directly to spare finding three extra words, and it must come after
    // StartLevel, which provides the record.
    Record().extraWords = 3;
    gc->OnWordSelected("RAT");
    gc->OnWordSelected("ART");
    Frames(40);
    ASSERT_EQ(popupData.size(), 11u);
    // any_cast throws unless the type matches exactly, so the order of the slots and their types
    // are both part of what the popup relies on.
    EXPECT_EQ(std::any_cast<bool>(popupData[1]), false);
    EXPECT_EQ(std::any_cast<int32_t>(popupData[2]), 0);
    EXPECT_EQ(std::any_cast<int32_t>(popupData[3]), 3) << "three letters, three points";
    EXPECT_EQ(std::any_cast<int32_t>(popupData[4]), 40);
    EXPECT_EQ(std::any_cast<int32_t>(popupData[5]), 5);
    // The balance climbs in two steps, each doubled by the multiplier: 5 + 40 * 2 = 85 for the
    // task, then 85 + 3 * 2 = 91 for the three extra words. The award slot itself holds the plain
    // 40.
    EXPECT_EQ(std::any_cast<int32_t>(popupData[6]), 85);
    EXPECT_EQ(std::any_cast<int32_t>(popupData[7]), 3);
    EXPECT_EQ(std::any_cast<int32_t>(popupData[8]), 85);
    EXPECT_EQ(std::any_cast<int32_t>(popupData[9]), 91);
    EXPECT_EQ(gc->Coins(), 91);
    EXPECT_EQ(gc->GamePoints(), 3);
}

// At completion the board of the level celebrates for the popup's wait, and the coin balance shown
// is held at the balance before the awards: their coins fly from the popup later.
TEST_F(GameControllerTest, AFullBoardCelebratesThenThePopupOpensWithTheBalanceHeld) {
    Build();
    WaitForWordList();
    Mivaro::UserData::Instance().currency.AddVirtualCurrency(5);
    std::vector<std::pair<int, int>> holds;
    gc->holdCoinBalance = [&](int shown, int until) { holds.emplace_back(shown, until); };
    gc->StartLevel(Task(4, 0), 0);  // list level RAT / ART, task award 40
    Record().extraWords = 2;
    gc->OnWordSelected("RAT");
    EXPECT_TRUE(list->celebrations.empty()) << "not before the board is full";
    gc->OnWordSelected("ART");
    EXPECT_EQ(list->celebrations, (std::vector<float>{GameController::POPUP_DELAY}));
    EXPECT_TRUE(grid->celebrations.empty()) << "only the board of the level";
    EXPECT_TRUE(popups.empty()) << "the popup waits while the board celebrates";
    // The hook gets the balance before and after the awards. With no multiplier set that is 5 + 40
    // + 2 = 47, one coin for each extra word.
    EXPECT_EQ(holds, (std::vector<std::pair<int, int>>{{5, 47}}));
    Frames(40);
    EXPECT_EQ(popups, (std::vector<std::string>{"level_complete"}));
}

TEST_F(GameControllerTest, IsLastLevelOnlyAtTheEndOfAreaFour) {
    Build();
    auto& stage = Mivaro::UserData::Instance().stage;
    struct Case {
        int area, task, index;
        bool last;
    };
    // The first row is the one last level, and each of the others differs from it in a single
    // value: the index, the task or the area.
    const Case cases[] = {{4, 1, 2, true}, {4, 1, 1, false}, {4, 0, 2, false}, {3, 1, 2, false}};
    for (const Case& c : cases) {
        // The saved area is set along with the task's own, so that both name the same area when
        // IsLastLevel is asked.
        stage.current_area_id = c.area;
        const LevelData& level = *Task(c.area, c.task)->LevelDatas[size_t(c.index)];
        EXPECT_EQ(gc->IsLastLevel(level), c.last) << c.area << "/" << c.task << "/" << c.index;
    }
}

TEST_F(GameControllerTest, LeftLevelResumesAndCompletedLevelStartsBlank) {
    Build();
    auto task = Task(4, 0);
    gc->StartLevel(task, 1);
    gc->OnWordSelected("EAT");
    gc->StartLevel(task, 0);
    gc->StartLevel(task, 1);
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{"EAT"}));
    // Row 0, column 1 is the A of EAT, so the opened cells come back together with the found
    // words.
    EXPECT_EQ(Record().characterGrid[0][1], u'A');
    gc->OnWordSelected("TEA");
    gc->OnWordSelected("ATE");
    // TEA and ATE also complete ETA, which fills the board. The record is then gone, and the next
    // start has nothing to resume.
    EXPECT_EQ(gc->GetLevelSaveData("stack"), nullptr);
    gc->StartLevel(task, 1);
    EXPECT_TRUE(Record().foundWords.empty());
    EXPECT_EQ(Record().characterGrid[0][1], LevelSaveData::HIDDEN_CELL);
}

TEST_F(GameControllerTest, PopupCloseDecidesWhatComesNext) {
    Build();
    auto task = Task(4, 0);
    struct Case {
        int index;
        bool cancelled;
        std::vector<std::any> out;
        std::string screen;  // "" none
        int nextIndex;       // -1: unchanged
        bool updatesUI = false;
    };
    std::vector<Case> cases;
    cases.push_back({0, false, {std::any(std::string("play_next"))}, "", 1});
    cases.push_back({2, false, {std::any(std::string("play_next"))}, "Home", -1, true});  // the task's last level
    cases.push_back({0, true, {}, "Back", -1});
    // Closing without any answer goes back just as cancelling does, whereas an answer that is not
    // known, as in the next row, changes neither the screen nor the level.
    cases.push_back({0, false, {}, "Back", -1});
    cases.push_back({0, false, {std::any(std::string("other"))}, "", -1});
    for (const Case& c : cases) {
        screens.clear();
        gc->StartLevel(task, c.index);
        // Starting a level calls the UI too, so those calls are cleared to leave only what closing
        // the popup causes.
        ui->calls.clear();
        gc->OnLevelCompletePopupClosed(c.cancelled, c.out);
        EXPECT_EQ(screens.empty() ? "" : screens.back(), c.screen) << c.index;
        EXPECT_EQ(gc->CurrentActiveLevel()->levelIndex, c.nextIndex < 0 ? c.index : c.nextIndex);
        EXPECT_EQ(std::count(ui->calls.begin(), ui->calls.end(), "UpdateUI"), c.updatesUI ? 1 : 0) << c.index;
    }
}

TEST_F(GameControllerTest, SavedPositionOutsideItsListsIsClampedAndKept) {
    Build();
    std::vector<std::string> errors;
    Engine::Log::SetSink([&](Engine::LogLevel, const std::string& m) { errors.push_back(m); });
    const int32_t tasks = int32_t(StageCache::GetOrLoad(4).size());
    const int32_t lastLevels = int32_t(Task(4, tasks - 1)->LevelDatas.size());
    const int32_t firstLevels = int32_t(Task(4, 0)->LevelDatas.size());
    struct Case {
        int32_t task, index;
        int32_t wantTask, wantIndex;
        bool logs;
    };
    // A task outside the area goes to the last task on either side, so -1 does not become 0. An
    // index goes to the nearer end instead: -5 becomes 0 and INT32_MAX the last level.
    const Case cases[] = {
        {7, 1, tasks - 1, 1, true},                                    // a task past the area's last
        {-1, 0, tasks - 1, 0, true},                                   // a negative task
        {0, INT32_MAX, 0, firstLevels - 1, true},                      // an index past the task's levels
        {0, -5, 0, 0, true},                                           // a negative index
        {tasks - 1, lastLevels - 1, tasks - 1, lastLevels - 1, false},  // in range: as saved
    };
    for (const Case& c : cases) {
        auto& stage = Mivaro::UserData::Instance().stage;
        stage.current_area_id = 4;
        stage.current_task = c.task;
        stage.current_stage_index = c.index;
        errors.clear();
        // Without arguments the level comes from the saved area, task and index set just above.
        gc->StartLevel();
        ASSERT_TRUE(gc->CurrentActiveLevel().has_value());
        EXPECT_EQ(gc->CurrentActiveLevel()->levelData->CategoryIndex, c.wantTask) << c.task << "/" << c.index;
        EXPECT_EQ(gc->CurrentActiveLevel()->levelIndex, c.wantIndex) << c.task << "/" << c.index;
        // The saved position now names what is played, so it advances from there.
        EXPECT_EQ(stage.current_task, c.wantTask) << c.task << "/" << c.index;
        EXPECT_EQ(stage.current_stage_index, c.wantIndex) << c.task << "/" << c.index;
        EXPECT_EQ(!errors.empty(), c.logs) << c.task << "/" << c.index;
    }
}

TEST_F(GameControllerTest, BrokenLevelFileIsSkippedNotCompleted) {
    Build();
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    // The task is copied so that the broken level replaces an entry in the copy and not in the
    // task other code may hold.
    auto task = std::make_shared<CategoryInfo>(*Task(4, 0));
    task->LevelDatas[1] = std::make_shared<LevelData>("{broken", "Levels/broken");
    gc->StartLevel(task, 1);
    ASSERT_TRUE(gc->CurrentActiveLevel().has_value());
    EXPECT_EQ(gc->CurrentActiveLevel()->levelIndex, 2) << "the next good level";
    // Passing over the broken level must not count as finishing it.
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 0);
    auto allBroken = std::make_shared<CategoryInfo>();
    allBroken->levelFiles = {"Levels/broken"};
    allBroken->LevelDatas = {std::make_shared<LevelData>("", "Levels/broken")};
    gc->StartLevel(allBroken, 0);
    EXPECT_EQ(gc->CurrentActiveLevel()->levelIndex, 2) << "nothing playable: the level on screen stays";
}

TEST_F(GameControllerTest, PredicatesFollowTheLastCompletedLevel) {
    Build();
    auto task = Task(4, 0);
    const LevelData& level = *task->LevelDatas[0];
    EXPECT_FALSE(gc->IsLevelCompleted(level));
    EXPECT_FALSE(gc->IsLevelLocked(level));
    EXPECT_FALSE(gc->IsCategoryCompleted(*task));
    // A task without levels is neither completed nor locked, although "all its levels are done"
    // would hold trivially for it.
    EXPECT_FALSE(gc->IsCategoryCompleted(CategoryInfo{}));
    EXPECT_FALSE(gc->IsCategoryLocked(CategoryInfo{}));
    gc->StartLevel(task, 0);
    gc->OnWordSelected("RAT");
    gc->OnWordSelected("ART");
    EXPECT_TRUE(gc->IsLevelCompleted(level));
    EXPECT_TRUE(gc->IsCategoryCompleted(*task));
    EXPECT_FALSE(gc->IsLastLevelInGameCompleted());
}

TEST_F(GameControllerTest, DestroyedMidLoadIsSafe) {
    Build();
    Engine::Destroy(gc->gameObject());
    // The controller goes away before its word list has been handed over. The frames let the
    // destruction take effect, and afterwards gc must not be used, so the check asks the static
    // Instance.
    Frames(2);
    EXPECT_EQ(GameController::Instance(), nullptr);
}
