// The hint operations of GameController: the video hint, the multi hint and the target hint. The
// rules (which letter, what a letter finds) are HintRules'; here are the prices, views and sounds.
#include <algorithm>
#include <utility>

#include "core/PopupId.h"
#include "core/SoundId.h"
#include "core/StringManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "puzzle/GameController.h"
#include "puzzle/hints/HintRules.h"

namespace Pelloran {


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
        if (gc->_currentActiveLevel && gc->ShowHint(*gc->_currentActiveLevel)) {
            gc->Note([](PlayerRecord& r) { r.HintUsed(PlayerRecord::Hint::Video); });
            gc->KeepProgress();
        }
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
    if (!_purse.CanAfford(coinCostPerMultiHint)) {
        ShowNotEnoughCoins(coinCostPerMultiHint);
        return;
    }
    _purse.Spend(coinCostPerMultiHint);
    Note([](PlayerRecord& r) { r.HintUsed(PlayerRecord::Hint::Multi); });
    ShowMultiHint(*_currentActiveLevel, numToShowForMultiHint);
    KeepProgress();
    Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::HintUsed));
}

void GameController::TogglePlayerSelectingHint() {
    if (!_currentActiveLevel) return;
    if (_playerSelectingHint) {
        EndPlayerSelectingHint();
    } else if (!_purse.CanAfford(coinCostPerTargetHint)) {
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
        if (const std::string word = DefinitionCards::FoundWordAt(*_currentActiveLevel, row, col); !word.empty())
            ShowDefinition(word);
        return;
    }
    if (auto pick = HintRules::TargetAt(*_currentActiveLevel, row, col)) ShowLetterForTargetHint(pick->word, pick->index);
}

bool GameController::DebugShowHint() {
    if (!_currentActiveLevel) return false;
    // Uses the same choice as the video hint, but without the video, the sound or the KeepProgress
    // call.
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
    return HintRules::HintIndex(level, word);
}

bool GameController::ShowHint(ActiveLevel& level) {
    std::optional<LetterPick> pick = HintRules::SingleHint(level);
    if (!pick) return false;
    ShowLetterForHint(level, pick->word, pick->index);
    return true;
}

void GameController::ShowMultiHint(ActiveLevel& level, int32_t count) {
    switch (level.levelData->LevelType()) {
        case LevelType::Grid: ShowMultiHintForGrid(level, count); break;
        case LevelType::List: ShowMultiHintForList(level, count); break;
    }
}

void GameController::ShowMultiHintForGrid(ActiveLevel& level, int32_t count) { RevealPicked(level, count); }

void GameController::ShowMultiHintForList(ActiveLevel& level, int32_t count) { RevealPicked(level, count); }

void GameController::RevealPicked(ActiveLevel& level, int32_t count) {
    HintRules::MultiHintPicker picker(level);
    for (int32_t revealed = 0; revealed < count; ++revealed) {
        std::optional<LetterPick> pick = picker.Next();
        if (!pick) return;
        ShowLetterForHint(level, pick->word, pick->index);
    }
}

// ---- revealing ------------------------------------------------------------------------------

void GameController::ShowLetterForTargetHint(const WordData& word, int32_t letterIndex) {
    // The balance was compared with the price when the mode was turned on; it floors at 0.
    _purse.Spend(coinCostPerTargetHint);
    Note([](PlayerRecord& r) { r.HintUsed(PlayerRecord::Hint::Target); });
    EndPlayerSelectingHint();
    if (_currentActiveLevel) ShowLetterForHint(*_currentActiveLevel, word, letterIndex);
    KeepProgress();
    Engine::Invoke(playSound, Mivaro::SoundIdString(Mivaro::SoundId::HintUsed));
}

void GameController::ShowLetterForHint(ActiveLevel& level, const WordData& word, int32_t letterIndex) {
    const HintRules::Reveal reveal = HintRules::RevealLetter(level, word, letterIndex);
    if (!reveal.valid) return;
    WordBoardView* board = BoardFor(*level.levelData);
    if (board) {
        for (const WordData& found : reveal.nowFound) board->ShowWord(found);
        board->ShowLetterForHint(word, letterIndex);
    }
    if (HintRules::IsBoardComplete(level)) CompleteLevel(level);
}

}  // namespace Pelloran
