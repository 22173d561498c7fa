#include "puzzle/GameController.h"

#include <algorithm>
#include <cmath>

#include "core/DateUti.h"
#include "core/PopupId.h"
#include "core/SoundId.h"
#include "core/StringManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneSingleton.h"
#include "engine/Scheduler.h"
#include "puzzle/LevelCompleteInput.h"
#include "puzzle/StageCache.h"
#include "puzzle/StageProgress.h"
#include "puzzle/hints/HintRules.h"

namespace Pelloran {

namespace {
std::string Lower(const std::string& s) {
    std::string out = s;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// √n rounded to the nearest integer, halves to even.
int32_t RoundedSqrt(int32_t n) {
    // Negative numbers count as 0, as their root would not be a number. 6 gives 2 (2.45) and 7
    // gives 3 (2.65).
    double r = std::sqrt(double(std::max(n, 0)));
    return int32_t(std::nearbyint(r));
}
}  // namespace

GameController* GameController::Instance() { return Engine::SceneSingleton<GameController>::Instance(); }

void GameController::Awake() {
    Engine::SceneSingleton<GameController>::Register(this);
    for (WordBoardView* board : {wordBoardGrid.Get(), wordBoardList.Get()}) {
        if (!board) continue;
        board->Initialize();
        board->OnWordBoardCellClicked.AddListener(this, [this](int r, int c) { OnWordGridCellClicked(r, c); });
    }
    if (LetterWheelView* wheel = letterWheel.Get()) {
        wheel->Initialize();
        wheel->OnWordSelected.AddListener(this, [this](const std::string& w) { OnWordSelected(w); });
        wheel->OnSelectedLettersUpdated.AddListener(this, [this](const std::string& l) { OnSelectedLettersUpdated(l); });
    }
    if (!wordFile.empty()) _wordList.LoadWordFile(wordFile);
    _purse.onChange = [this](int64_t change) { Note([change](PlayerRecord& r) { r.CoinsChanged(change); }); };
}

void GameController::Update() {
    _wordList.HandOff();
    _cards.HandOff();
}

void GameController::OnDestroy() {
    // A result that never opened: the disk keeps the level before its last word.
    Mivaro::UserData::ReleaseBackgroundSaves();
    // The loader thread holds its own reference to the job: dropping ours is safe mid-load.
    if (auto& worker = _wordList.loadExtraWordsWorker()) worker->Stop();
    _cards.Cancel();
    Engine::SceneSingleton<GameController>::Unregister(this);
}

// ---- starting levels -------------------------------------------------------------------------

void GameController::StartLevel() {
    const StagePosition stage = StageProgress::Current();
    const auto& tasks = StageCache::GetOrLoad(stage.areaId);
    if (tasks.empty()) {
        Engine::Log::Error("area " + std::to_string(stage.areaId) + " has no tasks: nothing to start");
        ShowContentError();
        return;
    }
    int32_t task = stage.task;
    // The player's task is behind a stage asset that cannot be read: say so rather than play on
    // as if the area ended there.
    if (task >= int32_t(tasks.size()) && !StageCache::BrokenStage().empty()) ShowContentError();
    if (task < 0 || task >= int32_t(tasks.size())) {
        // A damaged save, or an area that lost tasks in an update: play the area's last task.
        int32_t last = int32_t(tasks.size()) - 1;
        Engine::Log::Error("saved task " + std::to_string(task) + " is outside area " +
                           std::to_string(stage.areaId) + "; starting task " + std::to_string(last));
        task = last;
    }
    int32_t index = stage.stageIndex;
    const auto& levels = tasks[size_t(task)].task;
    const int32_t count = levels ? int32_t(levels->LevelDatas.size()) : 0;
    if (count > 0 && (index < 0 || index >= count)) {
        int32_t clamped = std::clamp(index, 0, count - 1);
        Engine::Log::Error("saved stage index " + std::to_string(index) + " is outside task " + std::to_string(task) +
                           "; starting level " + std::to_string(clamped));
        index = clamped;
    }
    StageProgress::Follow(task, index);
    StartLevel(levels, index);
}

void GameController::StartLevel(const std::shared_ptr<CategoryInfo>& categoryInfo, int32_t levelIndex) {
    if (!categoryInfo || categoryInfo->LevelDatas.empty()) {
        Engine::Log::Error("a task without levels cannot be started");
        ShowContentError();
        return;
    }
    const int32_t n = int32_t(categoryInfo->LevelDatas.size());
    int32_t index = std::clamp(levelIndex, 0, n - 1);
    // A refused (broken) level file has no words and would complete at once: play the nearest
    // good level of the task instead, later ones first.
    auto playable = [&](int32_t i) { return !categoryInfo->LevelDatas[size_t(i)]->IsRefused(); };
    if (!playable(index)) {
        int32_t found = -1;
        for (int32_t i = index + 1; i < n && found < 0; ++i)
            if (playable(i)) found = i;
        for (int32_t i = index - 1; i >= 0 && found < 0; --i)
            if (playable(i)) found = i;
        Engine::Log::Error("level " + categoryInfo->LevelDatas[size_t(index)]->SourceName() + " is broken; " +
                           (found < 0 ? std::string("the task has no playable level")
                                      : "playing " + categoryInfo->LevelDatas[size_t(found)]->SourceName()));
        if (found < 0) {
            ShowContentError();
            return;
        }
        index = found;
    }
    ActiveLevel level;
    level.categoryInfo = categoryInfo;
    level.levelData = categoryInfo->LevelDatas[size_t(index)];
    level.levelIndex = index;
    _daily.End();
    _ladderLevel.reset();
    AttachProgress(level);
    ShowLevel(level);
}

// Progress comes from the first source that has it: this session's map, the progress store, or a
// fresh record. The map goes first because it shares the very record the word handlers change.
void GameController::AttachProgress(ActiveLevel& level) {
    level.levelSaveData = GetLevelSaveData(level.levelData->Id());
    if (level.levelSaveData) return;
    // The progress of an earlier run, when it is this level's and still fits it.
    if (progressStore) level.levelSaveData = progressStore->Restore(*level.levelData);
    if (!level.levelSaveData) level.levelSaveData = std::make_shared<LevelSaveData>(*level.levelData);
    // Map and level hold the same record, so starting this level again in the session continues
    // with the words found so far.
    _levelSaveDatas[level.levelData->Id()] = level.levelSaveData;
}

void GameController::ShowLevel(const ActiveLevel& level) {
    // Every level starts with target mode off: a mode left on in another level (or before going
    // back to the menus) would charge the first tap on this board.
    EndPlayerSelectingHint();
    _currentActiveLevel = level;
    // A day counts as played once a level is opened on it.
    if (recordStore && recordStore->record().Played(Mivaro::DateUti::Today())) recordStore->SaveInBackground();
    // The cards need the definitions only once words are found: the load starts with the first board.
    if (!definitionsFile.empty()) _cards.Load(definitionsFile);
    const LevelData& data = *level.levelData;
    if (data.LevelType() == LevelType::Grid) {
        if (auto* b = wordBoardGrid.Get()) b->Setup(level);
        if (auto* b = wordBoardList.Get()) b->Clear();
    } else if (data.LevelType() == LevelType::List) {
        if (auto* b = wordBoardList.Get()) b->Setup(level);
        if (auto* b = wordBoardGrid.Get()) b->Clear();
    }
    if (auto* e = extraWords.Get()) e->SetNumExtraWordsFound(level.levelSaveData->extraWords);
    if (auto* w = letterWheel.Get()) w->Setup(level);
    if (auto* ui = uiController.Get()) ui->OnNewLevelStarted();
    UpdateHintButtons();
}

std::shared_ptr<LevelSaveData> GameController::GetLevelSaveData(const std::string& levelId) const {
    auto it = _levelSaveDatas.find(levelId);
    return it == _levelSaveDatas.end() ? nullptr : it->second;
}

// ---- coins -----------------------------------------------------------------------------------

void GameController::GiveCoins(int32_t coins, bool applyMultiplier) {
    _purse.Give(coins, applyMultiplier ? coinsMultiplier : 1);
}

int32_t GameController::Coins() const { return _purse.Balance(); }

// ---- predicates ------------------------------------------------------------------------------

bool GameController::IsLevelCompleted(const LevelData& levelData) const {
    // A daily level is completed once any day that played it was solved: its coins pay once.
    if (auto daily = DailyPuzzle::IndexOfLevelId(levelData.Id())) return DailyRecord().IsLevelSolved(*daily);
    // So is a ladder level once solved.
    if (auto rung = Ladder::IndexOfLevelId(levelData.Id())) return LadderRecord().IsSolved(*rung);
    return levelData.GameLevelNumber <= _lastCompletedLevelNumber;
}

bool GameController::IsLevelLocked(const LevelData& levelData) const {
    return levelData.GameLevelNumber > _lastCompletedLevelNumber + 1;
}

bool GameController::IsCategoryCompleted(const CategoryInfo& categoryInfo) const {
    // Besides giving an answer for an empty category, this guards back(), which needs at least one
    // level.
    if (categoryInfo.LevelDatas.empty()) return false;
    return categoryInfo.LevelDatas.back()->GameLevelNumber <= _lastCompletedLevelNumber;
}

bool GameController::IsCategoryLocked(const CategoryInfo& categoryInfo) const {
    if (categoryInfo.LevelDatas.empty()) return false;
    return IsLevelLocked(*categoryInfo.LevelDatas.front());
}

bool GameController::IsLastLevel(const LevelData& levelData) const {
    const int32_t area = StageProgress::Current().areaId;
    if (area < LAST_AREA_ID) return false;
    const auto& tasks = StageCache::GetOrLoad(area);
    if (levelData.CategoryIndex < int32_t(tasks.size()) - 1) return false;
    if (tasks.empty()) return false;
    const int32_t files = int32_t(tasks.back().task->levelFiles.size());
    return levelData.LevelIndex >= files - 1;
}

WordBoardView* GameController::BoardFor(const LevelData& level) const {
    switch (level.LevelType()) {
        case LevelType::Grid: return wordBoardGrid.Get();
        case LevelType::List: return wordBoardList.Get();
    }
    // Reached for a type that is neither grid nor list; callers check for null.
    return nullptr;
}

// ---- word checking ---------------------------------------------------------------------------

void GameController::OnSelectedLettersUpdated(const std::string& letters) {
    if (!_currentActiveLevel) return;
    if (auto* strip = selectedLetters.Get()) strip->SetSelectedLetters(letters, _currentActiveLevel->categoryInfo->color);
}

void GameController::OnWordSelected(const std::string& word) {
    if (!_currentActiveLevel || word.empty()) return;
    ActiveLevel& level = *_currentActiveLevel;
    LevelSaveData& record = *level.levelSaveData;
    std::optional<WordData> wordData = level.levelData->GetLevelWordData(word);
    SelectedLettersView* strip = selectedLetters.Get();

    if (Contains(record.foundWords, word)) {
        if (strip) strip->SetAlreadyFound();
        if (wordData) {
            if (WordBoardView* board = BoardFor(*level.levelData)) board->ShakeWord(*wordData);
        } else if (auto* e = extraWords.Get()) {
            e->Shake();
        }
        Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::WordAlreadyFound));
    } else if (wordData) {
        FoundWord(level, *wordData);
        KeepProgress();
        if (strip) strip->SetCorrect();
        Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::WordCorrect));
    } else if (_wordList.IsExtraWord(Lower(word))) {
        FoundExtraWord(level, word);
        KeepProgress();
        if (strip) {
            auto* e = extraWords.Get();
            strip->SetExtraWord(e ? e->gameObject()->rectTransform() : nullptr);
        }
        Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::WordExtra));
    } else {
        if (strip) strip->SetWrong();
        Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::WordInvalid));
    }
}

void GameController::FoundWord(ActiveLevel& level, const WordData& wordData) {
    LevelSaveData& record = *level.levelSaveData;
    record.foundWords.push_back(wordData.Word);
    Note([](PlayerRecord& r) { r.WordFound(); });
    WordBoardView* board = BoardFor(*level.levelData);
    if (level.levelData->LevelType() == LevelType::Grid) {
        auto& grid = record.characterGrid;
        for (int32_t i = 0; i < int32_t(wordData.Word.size()); ++i) {
            const int32_t r = wordData.RowOf(i), c = wordData.ColOf(i);
            if (r < 0 || r >= int32_t(grid.size()) || c < 0 || c >= int32_t(grid[size_t(r)].size())) continue;
            grid[size_t(r)][size_t(c)] = char16_t(static_cast<unsigned char>(wordData.Word[size_t(i)]));
        }
        for (const WordData& crossing : HintRules::CompleteCrossingWords(level, wordData))
            if (board) board->ShowWord(crossing);
    }
    if (board) board->ShowWord(wordData);
    if (IsBoardComplete(level)) CompleteLevel(level);
}

void GameController::FoundExtraWord(ActiveLevel& level, const std::string& word) {
    LevelSaveData& record = *level.levelSaveData;
    ++record.extraWords;
    Note([](PlayerRecord& r) { r.ExtraWordFound(); });
    record.foundWords.push_back(word);
    if (auto* e = extraWords.Get()) e->SetNumExtraWordsFound(record.extraWords);
}

void GameController::ShowContentError() {
    Engine::Invoke(showDialogOk, std::string(), Mivaro::StringManager::Find("ui_dialog_content_error"));
}

void GameController::KeepProgress() {
    if (!progressStore || !_currentActiveLevel) return;
    const ActiveLevel& level = *_currentActiveLevel;
    // A full board's progress was discarded with the level.
    if (IsBoardComplete(level)) return;
    progressStore->Save(*level.levelData, *level.levelSaveData);
}

void GameController::Note(const std::function<void(PlayerRecord&)>& change) {
    if (!recordStore) return;
    change(recordStore->record());
    recordStore->SaveInBackground();
}

RecordSummary GameController::Record() const {
    RecordSummary summary;
    if (recordStore) summary.record = recordStore->record();
    const auto today = Mivaro::DateUti::Today();
    const DailyProgress& daily = DailyRecord();
    summary.dailySolved = daily.DaysSolvedCount();
    summary.dailyStreak = daily.StreakOn(today);
    summary.dailyBestStreak = daily.BestStreak();
    return summary;
}

void GameController::ShowRecord() {
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::Record), std::vector<std::any>{Record()}, nullptr);
}

bool GameController::IsBoardComplete(const ActiveLevel& level) const { return HintRules::IsBoardComplete(level); }

// ---- completing a level ----------------------------------------------------------------------

void GameController::CompleteLevel(ActiveLevel& level) {
    Note([](PlayerRecord& r) { r.LevelCleared(); });
    if (_daily.Date()) {
        CompleteDailyLevel(level);
        return;
    }
    if (_ladderLevel) {
        CompleteLadderLevel(level);
        return;
    }
    const LevelData& data = *level.levelData;
    _lastCompletedLevelNumber = std::max(_lastCompletedLevelNumber, data.GameLevelNumber);
    const int32_t extra = level.levelSaveData->extraWords;
    _levelSaveDatas.erase(data.Id());
    // The level's saved progress stays on disk until the result has saved the new position and
    // coins (ShowLevelCompletePopup): a game ending before then comes back before the last word.
    // Until then no other save (a sound switch) writes the coins given below without the position.
    Mivaro::UserData::HoldBackgroundSaves();

    const int32_t pointsBefore = _gamePoints;
    const int32_t points = int32_t(data.Letters().size()) * RoundedSqrt(data.GameLevelNumber);
    _gamePoints += points;

    const int32_t coinsBefore = Coins();
    int32_t award = 0, taskBefore = 0, taskAfter = 0;
    if (IsCategoryCompleted(*level.categoryInfo)) {
        award = level.categoryInfo->coinsAwarded;
        taskBefore = Coins();
        GiveCoins(award, true);
        taskAfter = Coins();
    }
    int32_t x = 0, extraBefore = 0, extraAfter = 0;
    if (extra >= 1) {
        x = extra;
        extraBefore = Coins();
        GiveCoins(x, true);
        extraAfter = Coins();
    }
    if (Coins() > coinsBefore) Engine::Invoke(holdCoinBalance, coinsBefore, Coins());
    const bool last = IsLastLevel(data);
    // A full board has nothing left to hint: the hint buttons stay off until the next level.
    UpdateHintButtons();
    // The board celebrates while the popup waits.
    if (WordBoardView* board = BoardFor(data)) board->Celebrate(POPUP_DELAY);

    LevelCompleteInput in;
    in.level = level;
    in.currentGamePoints = pointsBefore;
    in.awardedGamePoints = points;
    in.categoryCoinsAwarded = award;
    in.categoryCoinsAmountFrom = taskBefore;
    in.categoryCoinsAmountTo = taskAfter;
    in.extraWordsCoinsAwarded = x;
    in.extraWordsCoinsAmountFrom = extraBefore;
    in.extraWordsCoinsAmountTo = extraAfter;
    in.isLastLevel = last;
    StartRoutine(ShowLevelCompletePopup(in.ToPopupData()));
}

Engine::Routine GameController::ShowLevelCompletePopup(std::vector<std::any> data) {
    co_await Engine::WaitForSeconds(POPUP_DELAY);
    const std::shared_ptr<LevelData> level = _currentActiveLevel ? _currentActiveLevel->levelData : nullptr;
    // The result saves the new position with the coins as it opens.
    Mivaro::UserData::ReleaseBackgroundSaves();
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::LevelComplete), std::move(data),
                   Engine::Action<bool, const std::vector<std::any>&>(
                       [ref = Engine::Ref<GameController>(this)](bool cancelled, const std::vector<std::any>& out) {
                           if (auto* self = ref.Get()) self->OnLevelCompletePopupClosed(cancelled, out);
                       }));
    // The result has queued the save of the new position and the coins: the level's progress
    // goes behind it, so the disk always holds the level either in progress or completed.
    if (progressStore && level) progressStore->Discard(*level);
}

// A single result of "play_next" starts the next level, and any other single result changes
// nothing here. A cancelled popup, or one with no result or several, goes back a screen.
void GameController::OnLevelCompletePopupClosed(bool cancelled, const std::vector<std::any>& outData) {
    if (!cancelled && outData.size() == 1) {
        // The pointer form of any_cast gives null for another type, where the value form would
        // throw.
        const auto* text = std::any_cast<std::string>(&outData[0]);
        if (text && *text == "play_next" && _currentActiveLevel) PlayNextLevel(*_currentActiveLevel);
        return;
    }
    Engine::Invoke(screenBack);
}

void GameController::PlayNextLevel(const ActiveLevel& level) {
    const int32_t files = int32_t(level.categoryInfo->levelFiles.size());
    // With 5 level files, index 4 ends the task and leads home, while index 3 goes on to 4.
    if (level.levelIndex == files - 1) {
        Engine::Invoke(screenHome);
        if (auto* ui = uiController.Get()) ui->UpdateUI();
        return;
    }
    // Going through StartLevel applies its clamping and its search past broken levels to the next
    // level too.
    StartLevel(level.categoryInfo, level.levelIndex + 1);
}

}  // namespace Pelloran
