// The daily puzzle's part of the game controller: today's level, and its own completion.
#include "core/PopupId.h"
#include "core/DateUti.h"
#include "engine/Scheduler.h"
#include "puzzle/GameController.h"

namespace Pelloran {

using Mivaro::DateUti;

bool GameController::StartDailyLevel() {
    const DailyPuzzle::Date today = DateUti::Today();
    std::optional<ActiveLevel> level = DailyLevel::Read(today, dailyColor);
    if (!level) {
        ShowContentError();
        return false;
    }
    _daily.Begin(today);
    _ladderLevel.reset();
    AttachProgress(*level);
    ShowLevel(*level);
    return true;
}

void GameController::CompleteDailyLevel(ActiveLevel& level) {
    const LevelData& data = *level.levelData;
    const int32_t extra = level.levelSaveData->extraWords;
    _levelSaveDatas.erase(data.Id());

    const DailyPuzzle::Date today = DateUti::Today();
    const DailyPuzzle::Date day = _daily.Date().value_or(today);
    const DailyProgress::Solved solved = _daily.Solve(dailyStore.get(), today);
    const int32_t before = Coins();
    GiveCoins(solved.reward, false);
    // Extra words pay as on any level; the task award and the island position are not touched.
    if (extra >= 1) GiveCoins(extra, true);
    const int32_t after = Coins();
    if (after != before) _purse.Save();
    // The level's progress goes only behind the solved day and the coins.
    if (progressStore) progressStore->Discard(data);
    UpdateHintButtons();
    StartRoutine(ShowDailyCompletePopup(
        DailyLevel::PopupData(day, solved, extra, before, after, DailyRecord().BestStreak())));
}

Engine::Routine GameController::ShowDailyCompletePopup(std::vector<std::any> data) {
    co_await Engine::WaitForSeconds(POPUP_DELAY);
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::DailyComplete), std::move(data),
                   Engine::Action<bool, const std::vector<std::any>&>(
                       [ref = Engine::Ref<GameController>(this)](bool cancelled, const std::vector<std::any>& out) {
                           if (auto* self = ref.Get()) self->OnDailyCompletePopupClosed(cancelled, out);
                       }));
}

void GameController::OnDailyCompletePopupClosed(bool cancelled, const std::vector<std::any>& outData) {
    Engine::Invoke(screenHome);
    if (auto* ui = uiController.Get()) ui->UpdateUI();
    const auto* action = !cancelled && outData.size() == 1 ? std::any_cast<std::string>(&outData[0]) : nullptr;
    if (action && *action == "calendar")
        Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::DailyCalendar), std::vector<std::any>{},
                       Engine::Action<bool, const std::vector<std::any>&>());
}

}  // namespace Pelloran
