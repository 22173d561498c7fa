/*
 * Puts a real GameController into a headless scene and surrounds it with recorders. SetUp writes a
 * word list, three levels and the stage files of areas 3 and 4, then starts the application. A
 * test calls Build first, then WaitForWordList if it needs the words, then starts a level. What
 * the controller asks of its views and actions ends up in lists in call order, and the callbacks
 * of popups and videos are kept, so the test decides how they end.
 */
#pragma once
// The game controller on a headless scene with recording views and actions, shared by the
// controller's and the hints' tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UserData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"
#include "support/LevelBuilder.h"

namespace PuzzleTest {

using namespace Pelloran;


// Views that record what the controller asks of them.
struct RecBoard : WordBoardView {
    std::vector<std::string> calls;
    void Initialize() override { calls.push_back("Initialize"); }
    void Setup(const ActiveLevel& l) override { calls.push_back("Setup " + l.levelData->Id()); }
    void Clear() override { calls.push_back("Clear"); }
    void ShowWord(const WordData& w) override { calls.push_back("ShowWord " + w.Word); }
    // The letter's index follows the word without a space, so index 1 of EAT is recorded as "Hint
    // EAT1".
    void ShowLetterForHint(const WordData& w, int i) override { calls.push_back("Hint " + w.Word + std::to_string(i)); }
    void ShakeWord(const WordData& w) override { calls.push_back("ShakeWord " + w.Word); }
    // Kept apart from `calls`: the time each celebration was given.
    std::vector<float> celebrations;
    void Celebrate(float seconds) override { celebrations.push_back(seconds); }
};
struct RecWheel : LetterWheelView {
    std::vector<std::string> calls;
    void Initialize() override { calls.push_back("Initialize"); }
    void Setup(const ActiveLevel& l) override { calls.push_back("Setup " + l.levelData->Letters()); }
};
struct RecStrip : SelectedLettersView {
    std::vector<std::string> calls;
    // The colour is dropped, so tests compare only the letters and do not depend on the palette.
    void SetSelectedLetters(const std::string& s, Engine::Color) override { calls.push_back("Letters " + s); }
    void SetCorrect() override { calls.push_back("Correct"); }
    void SetWrong() override { calls.push_back("Wrong"); }
    void SetAlreadyFound() override { calls.push_back("AlreadyFound"); }
    void SetExtraWord(Engine::RectTransform*) override { calls.push_back("Extra"); }
};
// Besides its calls, this view asks the controller for its state at the moment it is notified. A
// controller that notified first and changed its state afterwards would leave the old value in
// these lists.
struct RecUI : UIControllerView {
    std::vector<std::string> calls;
    // What the controller reported when it asked the view to follow the target mode and the
    // hint buttons: PlayerSelectingHint and HintsAvailable at each call.
    std::vector<bool> selecting, hintButtons;
    void OnNewLevelStarted() override { calls.push_back("OnNewLevelStarted"); }
    void UpdateUI() override { calls.push_back("UpdateUI"); }
    void UpdatePlayerSelectingHint() override { selecting.push_back(GameController::Instance()->PlayerSelectingHint()); }
    void UpdateHintButtons() override { hintButtons.push_back(GameController::Instance()->HintsAvailable()); }
};

// E A T      three stacked words and ETA down the first column: ETA is completed by the others.
// T E A
// A T E
inline constexpr const char* kStack = R"({"id":"stack","type":0,"letters":"TEA","rowCount":3,"colCount":3,"words":[
  {"word":"EAT","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[]},
  {"word":"TEA","vertical":false,"rowIndex":1,"colIndex":0,"coinIndices":[]},
  {"word":"ATE","vertical":false,"rowIndex":2,"colIndex":0,"coinIndices":[]},
  {"word":"ETA","vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[]}]})";
// Entries of this type carry no direction, row or column, unlike the grid level above.
inline constexpr const char* kList = R"({"id":"list1","type":1,"letters":"RAT","words":[{"word":"RAT"},{"word":"ART"}]})";
inline constexpr const char* kList2 = R"({"id":"list2","type":1,"letters":"DOG","words":[{"word":"DOG"},{"word":"GOD"}]})";

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dirs = std::make_unique<Support::GameDirs>("wi_gc");
        // "tae" can be spelled from TEA and "tar" from RAT, but no level lists them, which leaves
        // tests valid words outside the level.
        dirs->WriteAsset("Words/words.txt", "eat\ntea\nate\neta\ntae\nrat\nart\ntar\ndog\ngod\n");
        dirs->WriteAsset("Levels/stack.json", kStack);
        dirs->WriteAsset("Levels/list1.json", kList);
        dirs->WriteAsset("Levels/list2.json", kList2);
        // Each area gets two tasks with the same three levels in the same order. The number passed
        // along is 30 for area 3 and 40 for area 4, so the two areas can be told apart.
        for (int area : {3, 4}) {
            for (int task = 0; task < 2; ++task)
                dirs->WriteAsset("Stage/area_" + std::to_string(area) + "/task_" + std::to_string(task) + ".json",
                                 Support::StageFile({"Levels/list1", "Levels/stack", "Levels/list2"}, 10 * area));
        }
        // The cache is static. Without clearing it, areas loaded from an earlier test's files
        // could be served again.
        StageCache::Clear();
        app = Support::StartHeadless(backend);
    }
    void TearDown() override {
        // The application stops while its files still exist, and the directories go last.
        Support::StopHeadless(app);
        StageCache::Clear();
        dirs.reset();
    }

    // The scene: built inactive, fields set, then activated (creation wiring runs then).
    void Build(bool withWordList = true) {
        auto* g = Engine::GameObject::Create("game", nullptr, false);
        grid = g->AddComponent<RecBoard>();
        list = g->AddComponent<RecBoard>();
        wheel = g->AddComponent<RecWheel>();
        strip = g->AddComponent<RecStrip>();
        ui = g->AddComponent<RecUI>();
        // ExtraWords is the real component, not a recorder, and sits on a UI child of the game
        // object.
        extra = Engine::GameObject::CreateUI("extra", g->transform())->AddComponent<ExtraWords>();
        gc = g->AddComponent<GameController>();
        gc->wordBoardGrid = grid;
        gc->wordBoardList = list;
        gc->letterWheel = wheel;
        gc->selectedLetters = strip;
        gc->uiController = ui;
        gc->extraWords = extra;
        // SetUp writes no file of this name, so the controller can be tested with a word list it
        // cannot load.
        if (!withWordList) gc->wordFile = "Words/none";
        gc->playSound = [this](const std::string& id) { sounds.push_back(id); };
        // Every id is kept, but the data and the callback are those of the latest popup: a second
        // popup replaces them.
        gc->showPopup = [this](const std::string& id, std::vector<std::any> data,
                               Engine::Action<bool, const std::vector<std::any>&> cb) {
            popups.push_back(id);
            popupData = std::move(data);
            popupClosed = std::move(cb);
        };
        gc->screenBack = [this] { screens.push_back("Back"); };
        gc->screenHome = [this] { screens.push_back("Home"); };
        gc->showConnecting = [this] { framework.push_back("ShowConnecting"); };
        gc->hideConnecting = [this] { framework.push_back("HideConnecting"); };
        gc->showDialogOk = [this](const std::string& title, const std::string& body) {
            framework.push_back("Dialog [" + title + "] " + body);
        };
        gc->showRewardedVideo = [this](Engine::Action<> completed, Engine::Action<> failed, Engine::Action<> closedEarly) {
            framework.push_back("ShowVideo");
            videoCompleted = std::move(completed);
            videoFailed = std::move(failed);
            videoClosedEarly = std::move(closedEarly);
        };
        gc->cancelRewardedVideo = [this] { framework.push_back("CancelVideo"); };
        g->SetActive(true);
    }
    void WaitForWordList() {
        // The list is loaded by a worker, and frames are run between the short waits so that its
        // result can arrive. The loop gives up after 500 rounds, about 5 s of waiting at most.
        for (int i = 0; i < 500 && !gc->wordList().allWords(); ++i) {
            if (auto& w = gc->wordList().loadExtraWordsWorker()) w->WaitUntilStopped(std::chrono::milliseconds(10));
            app->Frame();
        }
        // An ASSERT in a helper ends only the helper. The test goes on, with the failure recorded.
        ASSERT_TRUE(gc->wordList().allWords().has_value());
    }
    // Starts a one-level task (no coins for its clear) made from the level file's text.
    void Start(const char* json) {
        // The task is built by hand and bypasses the stage cache, so the level needs no file. The
        // path is only a name and has to be the same in both lists.
        auto task = std::make_shared<CategoryInfo>();
        task->levelFiles = {"Levels/test"};
        task->LevelDatas = {std::make_shared<LevelData>(json, "Levels/test")};
        task->LevelDatas[0]->GameLevelNumber = 1;  // as the stage catalogue numbers a task's first level
        task->coinsAwarded = 0;
        gc->StartLevel(task, 0);
        ASSERT_TRUE(gc->CurrentActiveLevel().has_value());
    }
    std::shared_ptr<CategoryInfo> Task(int area, int task) {
        // Takes areas 3 and 4 with tasks 0 and 1, the ones SetUp wrote. The index is not checked.
        return StageCache::GetOrLoad(area)[size_t(task)].task;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Needs a started level. The reference is to the controller's own record, so a change made
    // through it is seen by the controller.
    LevelSaveData& Record() { return *gc->CurrentActiveLevel()->levelSaveData; }

    std::unique_ptr<Support::GameDirs> dirs;
    Engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine::Application> app;
    // The scene's objects own these components. The pointers are null before Build and must not be
    // used once the application has stopped.
    RecBoard *grid = nullptr, *list = nullptr;
    RecWheel* wheel = nullptr;
    RecStrip* strip = nullptr;
    RecUI* ui = nullptr;
    ExtraWords* extra = nullptr;
    GameController* gc = nullptr;
    std::vector<std::string> sounds, popups, screens;
    std::vector<std::any> popupData;
    Engine::Action<bool, const std::vector<std::any>&> popupClosed;
    // Connecting indicator, dialogs and video requests, in call order; the last request's actions.
    std::vector<std::string> framework;
    Engine::Action<> videoCompleted, videoFailed, videoClosedEarly;
};

}  // namespace PuzzleTest
