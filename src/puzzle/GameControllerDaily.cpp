// The daily puzzle's part of the game controller: today's level, and its own completion.
#include "core/PopupId.h"
#include "core/DateUti.h"
#include "core/UserData.h"
#include "engine/Scheduler.h"
#include "puzzle/GameController.h"

namespace Pelloran {

using Mivaro::DateUti;

void GameController::AttachDaily(std::shared_ptr<DailyProgressStore> store) {
    dailyStore = std::move(store);
    if (!dailyStore) return;
    // A solved day and the save paying it are written as one; the coins are read as they are now.
    dailyStore->payment = [] {
        const auto& user = Mivaro::UserData::Instance();
        return std::make_pair(user.currency.virtual_currency, DailyProgressStore::SaveJob(user.SaveJob()));
    };
    dailyStore->Settle(Mivaro::UserData::Instance().currency.virtual_currency);
}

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
    const int32_t before = Coins();
    // The reward and the extra words (they pay as on any level) are given before the day is
    // written with the save holding them; the task award and the island position are not touched.
    const DailyProgress::Solved solved = _daily.Solve(dailyStore.get(), today, [this, extra](const DailyProgress::Solved& s) {
        GiveCoins(s.reward, false);
        if (extra >= 1) GiveCoins(extra, true);
    });
    const int32_t after = Coins();
    const bool savedWithDay = solved.firstTime && dailyStore && dailyStore->payment && !dailyStore->path().empty();
    if (after != before && !savedWithDay) _purse.Save();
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
