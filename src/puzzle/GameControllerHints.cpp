// The hint operations of GameController: the video hint, the multi hint and the target hint.
#include <algorithm>
#include <climits>
#include <utility>

#include "core/PopupId.h"
#include "core/SoundId.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "puzzle/GameController.h"

namespace Pelloran {

namespace {

bool IsFound(const LevelSaveData& record, const std::string& word) {
    return std::find(record.foundWords.begin(), record.foundWords.end(), word) != record.foundWords.end();
}

// The letter cell at (row, col) of the record's grid, or NO_CELL outside it.
char16_t GridCell(const LevelSaveData& record, int32_t row, int32_t col) {
    const auto& grid = record.characterGrid;
    if (row < 0 || row >= int32_t(grid.size()) || col < 0 || col >= int32_t(grid[size_t(row)].size()))
        return LevelSaveData::NO_CELL;
    return grid[size_t(row)][size_t(col)];
}

bool ShowsLetter(char16_t cell) { return cell != LevelSaveData::HIDDEN_CELL && cell != LevelSaveData::NO_CELL; }

// The word's hint flags, made (all false) when the record has none for it.
std::vector<bool>& HintFlags(LevelSaveData& record, const WordData& word) {
    std::vector<bool>& flags = record.hintIndicesUsed[word.Word];
    if (flags.size() != word.Word.size()) flags.resize(word.Word.size(), false);
    return flags;
}

}  // namespace

// ---- buttons --------------------------------------------------------------------------------

void GameController::ShowHint() {
    if (!_currentActiveLevel) return;
    Engine::Ref<GameController> self(this);
    // Each answer acts only for the request it belongs to: one the player cancelled, or one
    // answered already, shows nothing (no message box over whatever screen is up by then).
    auto answer = [self]() -> GameController* {
        GameController* gc = self.Get();
        if (!gc || !gc->_videoHintPending) return nullptr;
        gc->_videoHintPending = false;
        Engine::Invoke(gc->hideConnecting);
        return gc;
    };
    Engine::Action<> completed = [answer] {
        GameController* gc = answer();
        if (!gc) return;
        if (gc->_currentActiveLevel && gc->ShowHint(*gc->_currentActiveLevel)) gc->KeepProgress();
        Engine::Invoke(gc->playSound, std::string("hint-used"));
    };
    auto error = [](GameController& gc) {
        Engine::Invoke(gc.showDialogOk, std::string(), Mivaro::StringManager::Find("ui_dialog_error_video"));
    };
    Engine::Action<> failed = [answer, error] {
        if (GameController* gc = answer()) error(*gc);
    };
    // The player closed the video before its end: the hint comes with the whole video.
    Engine::Action<> closedEarly = [answer] {
        if (GameController* gc = answer())
            Engine::Invoke(gc->showDialogOk, std::string(), Mivaro::StringManager::Find("ui_dialog_video_closed_early"));
    };
    if (!showRewardedVideo) {
        // No ad service in this scene: the video cannot be shown, and nothing is given for it.
        Engine::Log::Error("video hint: no rewarded video is available");
        error(*this);
        return;
    }
    _videoHintPending = true;
    Engine::Invoke(showConnecting);
    showRewardedVideo(std::move(completed), std::move(failed), std::move(closedEarly));
}

void GameController::CancelVideoHint() {
    if (!_videoHintPending) return;
    _videoHintPending = false;
    Engine::Invoke(hideConnecting);
    Engine::Invoke(cancelRewardedVideo);
}

void GameController::ShowMultiHint() {
    if (!_currentActiveLevel) return;
    if (Coins() < coinCostPerMultiHint) {
        ShowNotEnoughCoins(coinCostPerMultiHint);
        return;
    }
    Mivaro::UserData::Instance().currency.ConsumeVirtualCurrency(coinCostPerMultiHint);
    ShowMultiHint(*_currentActiveLevel, numToShowForMultiHint);
    KeepProgress();
    Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::HintUsed));
}

void GameController::TogglePlayerSelectingHint() {
    if (!_currentActiveLevel) return;
    if (_playerSelectingHint) {
        EndPlayerSelectingHint();
    } else if (Coins() < coinCostPerTargetHint) {
        ShowNotEnoughCoins(coinCostPerTargetHint);
    } else {
        _playerSelectingHint = true;
        if (auto* ui = uiController.Get()) ui->UpdatePlayerSelectingHint();
    }
}

void GameController::EndPlayerSelectingHint() {
    if (!_playerSelectingHint) return;
    _playerSelectingHint = false;
    if (auto* ui = uiController.Get()) ui->UpdatePlayerSelectingHint();
}

void GameController::OnWordGridCellClicked(int row, int col) {
    if (!_currentActiveLevel) return;
    if (!_playerSelectingHint) {
        // Outside target-hint mode a found word's cell opens its card; in it, a tap stays a hint tap.
        if (const std::string word = FoundWordAt(row, col); !word.empty()) ShowDefinition(word);
        return;
    }
    const ActiveLevel& level = *_currentActiveLevel;
    LevelSaveData& record = *level.levelSaveData;
    const LevelData& data = *level.levelData;
    if (data.LevelType() == LevelType::List) {
        const auto& words = data.Words();
        if (row < 0 || row >= int(words.size())) return;
        const WordData& word = words[size_t(row)];
        if (IsFound(record, word.Word) || col < 0 || col >= int(word.Word.size())) return;
        if (HintFlags(record, word)[size_t(col)]) return;
        ShowLetterForTargetHint(word, col);
    } else if (data.LevelType() == LevelType::Grid) {
        if (GridCell(record, row, col) != LevelSaveData::HIDDEN_CELL) return;
        int32_t index = 0;
        std::optional<WordData> word = data.GetLevelWordData(row, col, index);
        if (!word) return;
        ShowLetterForTargetHint(*word, index);
    }
}

bool GameController::DebugShowHint() {
    if (!_currentActiveLevel) return false;
    return ShowHint(*_currentActiveLevel);
}

bool GameController::HintsAvailable() const { return _currentActiveLevel && !IsBoardComplete(*_currentActiveLevel); }

void GameController::UpdateHintButtons() {
    if (auto* ui = uiController.Get()) ui->UpdateHintButtons();
}

void GameController::ShowNotEnoughCoins(int32_t price) {
    const int32_t missing = std::max(price - Coins(), 0);
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::NotEnoughCoins), std::vector<std::any>{std::any(missing)},
                   Engine::Action<bool, const std::vector<std::any>&>());
}

// ---- choosing letters -----------------------------------------------------------------------

int32_t GameController::GetHintIndex(const ActiveLevel& level, const WordData& word) const {
    const LevelSaveData& record = *level.levelSaveData;
    if (IsFound(record, word.Word)) return -1;
    const int32_t length = int32_t(word.Word.size());
    int32_t start = 0;
    auto it = record.hintIndicesUsed.find(word.Word);
    if (it != record.hintIndicesUsed.end()) {
        const auto& flags = it->second;
        while (start < int32_t(flags.size()) && flags[size_t(start)]) ++start;
        if (start == int32_t(flags.size()) && !flags.empty()) return -1;
    }
    if (level.levelData->LevelType() == LevelType::Grid) {
        // Letters a crossing word already shows need no hint.
        while (start < length && ShowsLetter(GridCell(record, word.RowOf(start), word.ColOf(start)))) ++start;
    }
    return start >= length ? -1 : start;
}

bool GameController::ShowHint(ActiveLevel& level) {
    std::optional<WordData> best;
    int32_t bestIndex = INT32_MAX;
    // Only a strictly smaller position replaces the best: ties go to the word sorted first.
    for (const WordData& word : level.levelData->Words()) {
        const int32_t i = GetHintIndex(level, word);
        if (i != -1 && i < bestIndex) {
            best = word;
            bestIndex = i;
        }
    }
    if (!best) return false;
    ShowLetterForHint(level, *best, bestIndex);
    return true;
}

void GameController::ShowMultiHint(ActiveLevel& level, int32_t count) {
    switch (level.levelData->LevelType()) {
        case LevelType::Grid: ShowMultiHintForGrid(level, count); break;
        case LevelType::List: ShowMultiHintForList(level, count); break;
    }
}

void GameController::ShowMultiHintForGrid(ActiveLevel& level, int32_t count) {
    const auto& grid = level.levelSaveData->characterGrid;
    std::vector<std::pair<int32_t, int32_t>> hidden;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            if (grid[r][c] == LevelSaveData::HIDDEN_CELL) hidden.emplace_back(int32_t(r), int32_t(c));
    if (count < 1) return;
    int32_t revealed = 0;
    while (revealed < count && !hidden.empty()) {
        const int k = Engine::Random::Range(0, int(hidden.size()));
        const auto [row, col] = hidden[size_t(k)];
        hidden.erase(hidden.begin() + k);
        int32_t index = 0;
        std::optional<WordData> word = level.levelData->GetLevelWordData(row, col, index);
        if (!word) continue;
        ShowLetterForHint(level, *word, index);
        ++revealed;
    }
}

void GameController::ShowMultiHintForList(ActiveLevel& level, int32_t count) {
    struct Candidate {
        WordData word;
        std::vector<int32_t> positions;
    };
    LevelSaveData& record = *level.levelSaveData;
    std::vector<Candidate> candidates;
    for (const WordData& word : level.levelData->Words()) {
        if (IsFound(record, word.Word)) continue;
        const std::vector<bool>& flags = HintFlags(record, word);
        Candidate c{word, {}};
        for (size_t i = 0; i < flags.size(); ++i)
            if (!flags[i]) c.positions.push_back(int32_t(i));
        if (!c.positions.empty()) candidates.push_back(std::move(c));
    }
    if (count < 1) return;
    int32_t revealed = 0;
    // Each unfinished word is equally likely, whatever its number of hidden letters.
    while (revealed < count && !candidates.empty()) {
        const int w = Engine::Random::Range(0, int(candidates.size()));
        Candidate& c = candidates[size_t(w)];
        const int p = Engine::Random::Range(0, int(c.positions.size()));
        const int32_t position = c.positions[size_t(p)];
        c.positions.erase(c.positions.begin() + p);
        WordData word = c.word;
        if (c.positions.empty()) candidates.erase(candidates.begin() + w);
        ShowLetterForHint(level, word, position);
        ++revealed;
    }
}

// ---- revealing ------------------------------------------------------------------------------

void GameController::ShowLetterForTargetHint(const WordData& word, int32_t letterIndex) {
    // The balance was compared with the price when the mode was turned on; it floors at 0.
    Mivaro::UserData::Instance().currency.ConsumeVirtualCurrency(coinCostPerTargetHint);
    EndPlayerSelectingHint();
    if (_currentActiveLevel) ShowLetterForHint(*_currentActiveLevel, word, letterIndex);
    KeepProgress();
    Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::HintUsed));
}

void GameController::ShowLetterForHint(ActiveLevel& level, const WordData& word, int32_t letterIndex) {
    LevelSaveData& record = *level.levelSaveData;
    std::vector<bool>& flags = HintFlags(record, word);
    if (letterIndex < 0 || letterIndex >= int32_t(flags.size())) return;
    flags[size_t(letterIndex)] = true;
    WordBoardView* board = BoardFor(*level.levelData);

    if (level.levelData->LevelType() == LevelType::Grid) {
        const int32_t row = word.RowOf(letterIndex), col = word.ColOf(letterIndex);
        if (GridCell(record, row, col) != LevelSaveData::NO_CELL)
            record.characterGrid[size_t(row)][size_t(col)] =
                char16_t(static_cast<unsigned char>(word.Word[size_t(letterIndex)]));
        bool complete = true;
        for (int32_t i = 0; i < int32_t(word.Word.size()) && complete; ++i)
            complete = ShowsLetter(GridCell(record, word.RowOf(i), word.ColOf(i)));
        if (complete && !IsFound(record, word.Word)) {
            record.foundWords.push_back(word.Word);
            if (board) board->ShowWord(word);
        }
        for (const WordData& crossing : CrossingWordsCompleted(level, word))
            if (board) board->ShowWord(crossing);
    } else if (level.levelData->LevelType() == LevelType::List) {
        const bool all = std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
        if (all && !IsFound(record, word.Word)) {
            record.foundWords.push_back(word.Word);
            if (board) board->ShowWord(word);
        }
    }
    if (board) board->ShowLetterForHint(word, letterIndex);
    if (IsBoardComplete(level)) CompleteLevel(level);
}

}  // namespace Pelloran
