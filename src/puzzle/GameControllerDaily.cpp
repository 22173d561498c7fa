// The daily puzzle's part of the game controller: today's level, and its own completion.
#include "core/PopupId.h"
#include "core/DateUti.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"
#include "puzzle/GameController.h"

namespace Pelloran {

using Mivaro::DateUti;

bool GameController::StartDailyLevel() {
    const DailyPuzzle::Date today = DateUti::Today();
    const int32_t index = DailyPuzzle::LevelIndexOf(today);
    const std::string path = DailyPuzzle::LevelPath(index);
    auto text = Engine::Resources::LoadText(path);
    auto data = text ? std::make_shared<LevelData>(*text, path) : nullptr;
    // A level that does not parse, or is another day's, has nothing to play.
    if (!data || data->IsRefused() || data->Id() != DailyPuzzle::LevelId(index) || data->Words().empty()) {
        Engine::Log::Error("the daily level " + path + " of " + DateUti::FormatDate(today) +
                           (text ? " is broken" : " is missing"));
        ShowContentError();
        return false;
    }
    data->LevelIndex = index;
    data->CategoryIndex = -1;
    data->GameLevelNumber = 1;
    data->PackLevelNumber = 1;
    auto day = std::make_shared<CategoryInfo>();
    day->color = dailyColor;
    day->levelFiles = {path};
    day->LevelDatas = {data};

    ActiveLevel level;
    level.categoryInfo = day;
    level.levelData = data;
    level.levelIndex = 0;
    _dailyDate = today;
    AttachProgress(level);
    ShowLevel(level);
    return true;
}

void GameController::CompleteDailyLevel(ActiveLevel& level) {
    const LevelData& data = *level.levelData;
    const int32_t extra = level.levelSaveData->extraWords;
    _levelSaveDatas.erase(data.Id());
    if (progressStore) progressStore->Discard(data);

    // The day the puzzle was opened for counts, also when it is finished after midnight.
    const DailyPuzzle::Date date = _dailyDate.value_or(DateUti::Today());
    const DailyProgress::Solved solved = dailyStore ? dailyStore->Solve(date) : _dailyMemory.Solve(date);
    const int32_t before = Coins();
    GiveCoins(solved.reward, false);
    // Extra words pay as on any level; the task award and the island position are not touched.
    if (extra >= 1) GiveCoins(extra, true);
    const int32_t after = Coins();
    // A failed save is reported by the record.
    if (after != before) Mivaro::UserData::Instance().SaveInBackground();
    UpdateHintButtons();

    _popupInData = {std::any(DateUti::FormatDate(date)), std::any(solved.firstTime), std::any(solved.streak),
                    std::any(solved.reward),             std::any(extra),            std::any(before),
                    std::any(after),                     std::any(DailyRecord().BestStreak())};
    StartRoutine(ShowDailyCompletePopup(_popupInData));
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
