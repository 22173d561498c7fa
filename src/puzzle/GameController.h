#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/CoinPurse.h"
#include "puzzle/DailyLevel.h"
#include "puzzle/DailyProgressStore.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/ExtraWords.h"
#include "puzzle/Ladder.h"
#include "puzzle/LadderProgressStore.h"
#include "puzzle/DefinitionCards.h"
#include "puzzle/LevelProgressStore.h"
#include "puzzle/LevelSaveData.h"
#include "puzzle/LoadExtraWordsWorker.h"
#include "puzzle/PlayerRecordStore.h"
#include "puzzle/PuzzleViews.h"

namespace Pelloran {

// The rule keeper of the word puzzle: starts levels from the saved island position, judges each
// selected word, fills the board, grants points and coins and opens the level-complete popup.
class GameController : public Engine::Component {
public:
    // The scene's single instance (recorded on creation, else found in the loaded scene).
    static GameController* Instance();

    // Authored on the scene object.
    Engine::Ref<WordBoardView> wordBoardGrid;
    Engine::Ref<WordBoardView> wordBoardList;
    Engine::Ref<LetterWheelView> letterWheel;
    Engine::Ref<SelectedLettersView> selectedLetters;
    Engine::Ref<ExtraWords> extraWords;
    Engine::Ref<UIControllerView> uiController;
    std::string wordFile = "Words/words";  // resource path of the word list
    // Resource path of the definitions asset, loaded off the main thread when the first level
    // shows; empty: every word is unknown.
    std::string definitionsFile = DefinitionLibrary::DEFAULT_ASSET;
    int32_t coinsMultiplier = 1;
    int32_t coinCostPerHint = 10;
    int32_t coinCostPerTargetHint = 25;
    int32_t coinCostPerMultiHint = 50;
    int32_t numToShowForMultiHint = 5;
    bool debugDisableLocking = false;
    // Where the current level's progress is kept across restarts (set by the scene); none: the
    // progress lives in memory only.
    std::shared_ptr<LevelProgressStore> progressStore;
    // The daily puzzle's progress file (set by the scene through AttachDaily); none: it lives in
    // memory only.
    std::shared_ptr<DailyProgressStore> dailyStore;
    // The player's record (levels, words, hints, coins, days played), in a file of its own.
    std::shared_ptr<PlayerRecordStore> recordStore;
    // The ladder's progress file (set by the scene through AttachLadder); none: this run's only.
    std::shared_ptr<LadderProgressStore> ladderStore;
    // The colour of the ladder's levels.
    Engine::Color ladderColor = Engine::Color::Hex("#117A65");
    // Told when the ladder opens (the home screen shows its button).
    Engine::Event<> onLadderOpened;
    // The colour of the daily levels (wheel line, strip, found cells).
    Engine::Color dailyColor = Engine::Color::Hex("#8E44AD");
    // Set by the island view once it exists: the click action of the game screen's island button.
    Engine::Action<> islandButtonAction;

    // Starts the player's current stage.
    void StartLevel();
    // Starts a level of a task; an index past the end starts the task's last level.
    void StartLevel(const std::shared_ptr<CategoryInfo>& categoryInfo, int32_t levelIndex);

    // ---- the daily puzzle (GameControllerDaily.cpp) ----
    // Takes the daily puzzle's store: a solved day is written with the save of its coins, and a
    // day an earlier run left in flight is settled against the saved coins.
    void AttachDaily(std::shared_ptr<DailyProgressStore> store);
    // Starts the daily level of today's local date (Mivaro::DateUti::Today). It finishes through
    // the popup "daily_complete", never through "level_complete": the island position stays, no
    // stage-clear event is sent, no task award is paid. False (with the content-error message)
    // when the level cannot be read.
    bool StartDailyLevel();
    // The date the daily level on screen was opened for; nothing while a task level plays.
    const std::optional<DailyPuzzle::Date>& CurrentDailyDate() const { return _daily.Date(); }
    // The days solved and the streak (the store's, or this run's when there is no store).
    const DailyProgress& DailyRecord() const { return _daily.Record(dailyStore.get()); }

    // ---- the ladder after the island (GameControllerLadder.cpp) ----
    // Takes the ladder's store: a step an earlier run left in flight is settled against the saved
    // coins, and a save whose island is already finished (its position on area 4's last level,
    // where the final message leaves it) opens the ladder.
    void AttachLadder(std::shared_ptr<LadderProgressStore> store);
    // Opens the ladder (the final message "ui_all_area_finished" shows), kept in its file.
    void OpenLadder();
    bool LadderOpen() const { return LadderRecord().IsOpen(); }
    const LadderProgress& LadderRecord() const { return ladderStore ? ladderStore->progress() : _ladderMemory; }
    // Starts the next unsolved ladder level (or `index`, one solved before or the next). It
    // finishes through the popup "ladder_complete": the island position stays, no stage-clear
    // event is sent, its coins are paid once. False, with a message, when the ladder is not open,
    // all its levels are solved, or the level cannot be read; nothing is lost then.
    bool StartLadderLevel();
    bool StartLadderLevel(int32_t index);
    // The ladder level on screen (index from 0); nothing while another level plays.
    const std::optional<int32_t>& CurrentLadderLevel() const { return _ladderLevel; }

    std::shared_ptr<LevelSaveData> GetLevelSaveData(const std::string& levelId) const;
    void GiveCoins(int32_t coins, bool applyMultiplier);
    int32_t Coins() const;

    bool IsLevelCompleted(const LevelData& levelData) const;
    bool IsLevelLocked(const LevelData& levelData) const;
    bool IsCategoryCompleted(const CategoryInfo& categoryInfo) const;
    bool IsCategoryLocked(const CategoryInfo& categoryInfo) const;
    bool IsLastLevelInGameCompleted() const { return false; }
    bool IsLastLevel(const LevelData& levelData) const;

    // Handlers attached to the wheel, the boards and the popup.
    void OnWordSelected(const std::string& word);
    void OnSelectedLettersUpdated(const std::string& letters);
    // A tapped board cell (grid: board row and column; list: word index and letter index): in
    // target-hint mode it reveals that letter; otherwise a cell of a found word opens its card.
    void OnWordGridCellClicked(int row, int col);
    void OnLevelCompletePopupClosed(bool cancelled, const std::vector<std::any>& outData);

    // ---- the extra-words list (GameControllerExtraWords.cpp) ----
    // The extra words found in the current level, as selected, in the order found (none without a level).
    std::vector<std::string> ExtraWordsFound() const;
    // Opens the popup "extra_words" with ExtraWordsFound() (the extra-words button); nothing without a level.
    void ShowExtraWords();
    // The record popup, with the daily puzzle's figures as of today.
    void ShowRecord();
    // The record as it stands (an empty one without a store).
    RecordSummary Record() const;
    // ---- definitions (GameControllerDefinitions.cpp) ----
    // Opens "definition_card" with [word, its senses, its Japanese meaning]; nothing for a word
    // the asset lacks.
    void ShowDefinition(const std::string& word);
    DefinitionLibrary& definitions() { return _cards.library(); }

    // ---- hints (GameControllerHints.cpp) ----
    // Video hint: one letter, paid with a rewarded video watched to the end.
    void ShowHint();
    // Escape while the video is being fetched: the request ends, the indicator goes, and no
    // answer of the ad service for it shows anything afterwards. Nothing without a request.
    void CancelVideoHint();
    bool VideoHintPending() const { return _videoHintPending; }
    // Multi hint: numToShowForMultiHint random letters for coinCostPerMultiHint coins.
    void ShowMultiHint();
    // Target-hint mode on (when affordable) or off; in it, the next tap on a hidden cell reveals
    // that letter for coinCostPerTargetHint coins.
    void TogglePlayerSelectingHint();
    void EndPlayerSelectingHint();
    // One letter as the video hint picks it, free; false without a level or with nothing hidden.
    bool DebugShowHint();
    // The letter position a single hint would reveal in the word, or -1.
    int32_t GetHintIndex(const ActiveLevel& level, const WordData& word) const;
    // The current level has a board with letters still hidden: hints can be bought.
    bool HintsAvailable() const;

    const std::optional<ActiveLevel>& CurrentActiveLevel() const { return _currentActiveLevel; }
    bool PlayerSelectingHint() const { return _playerSelectingHint; }
    int32_t GamePoints() const { return _gamePoints; }
    int32_t LastCompletedLevelNumber() const { return _lastCompletedLevelNumber; }
    bool DebugDisableLocking() const { return debugDisableLocking; }
    int32_t CoinCostPerHint() const { return coinCostPerHint; }
    int32_t CoinCostPerTargetHint() const { return coinCostPerTargetHint; }
    int32_t CoinCostPerMultiHint() const { return coinCostPerMultiHint; }

    const ExtraWordList& wordList() const { return _wordList; }
    // The board of a level's type (nullptr when the scene has none).
    WordBoardView* BoardFor(const LevelData& level) const;
    const std::map<std::string, std::shared_ptr<LevelSaveData>>& levelSaveDatas() const { return _levelSaveDatas; }

    // Seconds between the full board and the level-complete popup.
    static constexpr float POPUP_DELAY = 0.5f;
    static constexpr int32_t LAST_AREA_ID = 4;

    // How the controller reaches the framework around it. Each is set by the scene (the popup
    // and screen managers, the sound manager); a missing one is skipped. Tests record through them.
    Engine::Action<const std::string&> playSound;
    Engine::Action<const std::string&, std::vector<std::any>, Engine::Action<bool, const std::vector<std::any>&>> showPopup;
    Engine::Action<> screenBack;
    Engine::Action<> screenHome;
    // The rewarded video of the video hint: sets the video's completion, failure and early-close
    // actions (replacing those of an earlier request) and shows it. The ad facade runs exactly
    // one of them per request, on the main thread. Unset, the video hint reports the video as
    // failed.
    Engine::Action<Engine::Action<>, Engine::Action<>, Engine::Action<>> showRewardedVideo;
    // The player gave up waiting for the video: the request is dropped (nothing shows it later).
    Engine::Action<> cancelRewardedVideo;
    // The full-screen waiting indicator.
    Engine::Action<> showConnecting;
    Engine::Action<> hideConnecting;
    // An OK message box: title, body.
    Engine::Action<const std::string&, const std::string&> showDialogOk;
    // A completed level's coins are credited now but fly to the balance later, from the
    // level-complete popup: the balance shown stays at the first value until it reaches the second.
    Engine::Action<int, int> holdCoinBalance;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLevel(const ActiveLevel& level);
    void FoundWord(ActiveLevel& level, const WordData& wordData);
    void FoundExtraWord(ActiveLevel& level, const std::string& word);
    bool IsBoardComplete(const ActiveLevel& level) const;
    void CompleteLevel(ActiveLevel& level);
    Engine::Routine ShowLevelCompletePopup(std::vector<std::any> data);
    void PlayNextLevel(const ActiveLevel& level);
    // The progress record of a level about to start: this run's, else the progress file's when it
    // fits, else a fresh one (kept for the rest of the run).
    void AttachProgress(ActiveLevel& level);
    void CompleteDailyLevel(ActiveLevel& level);
    // Handler of the popup "daily_complete": home, then the calendar on ["calendar"].
    void OnDailyCompletePopupClosed(bool cancelled, const std::vector<std::any>& outData);
    Engine::Routine ShowDailyCompletePopup(std::vector<std::any> data);
    void CompleteLadderLevel(ActiveLevel& level);
    // Handler of the popup "ladder_complete": the following level on ["next"], else home.
    void OnLadderCompletePopupClosed(int32_t index, bool cancelled, const std::vector<std::any>& outData);
    Engine::Routine ShowLadderCompletePopup(int32_t index, std::vector<std::any> data);

    bool ShowHint(ActiveLevel& level);
    void ShowLetterForHint(ActiveLevel& level, const WordData& word, int32_t letterIndex);
    void ShowMultiHint(ActiveLevel& level, int32_t count);
    void ShowMultiHintForGrid(ActiveLevel& level, int32_t count);
    void ShowMultiHintForList(ActiveLevel& level, int32_t count);
    // Reveals up to `count` letters the multi hint's picker draws, one after the other.
    void RevealPicked(ActiveLevel& level, int32_t count);
    void ShowLetterForTargetHint(const WordData& word, int32_t letterIndex);
    // Opens "not_enough_coins" with the coins missing for `price`.
    void ShowNotEnoughCoins(int32_t price);
    void UpdateHintButtons();
    // The message box for a level or task the game's data cannot give.
    void ShowContentError();
    // Writes the current level's progress (and the player record) unless the board is full.
    void KeepProgress();
    // Changes the player's record and queues its save.
    void Note(const std::function<void(PlayerRecord&)>& change);

    std::map<std::string, std::shared_ptr<LevelSaveData>> _levelSaveDatas;
    CoinPurse _purse;
    ExtraWordList _wordList;
    DefinitionCards _cards;
    std::optional<ActiveLevel> _currentActiveLevel;
    bool _playerSelectingHint = false;
    // A video hint asked for and not answered yet.
    bool _videoHintPending = false;
    int32_t _gamePoints = 0;
    int32_t _lastCompletedLevelNumber = 0;
    DailyLevel _daily;
    std::optional<int32_t> _ladderLevel;
    LadderProgress _ladderMemory;
};

}  // namespace Pelloran
