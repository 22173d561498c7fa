// The ladder's part of the game controller: the levels after the island, their own completion.
#include "core/PopupId.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle/StageProgress.h"

namespace Pelloran {

namespace {

// The position the final message leaves a finished island at: area 4's last task, its last level
// (or past them, as a hand-written save may be).
bool IslandFinished(const StagePosition& at) {
    if (at.areaId < StageProgress::LAST_AREA_ID) return false;
    const auto& tasks = StageCache::GetOrLoad(StageProgress::LAST_AREA_ID);
    if (tasks.empty() || !tasks.back().task) return false;
    const int32_t stages = int32_t(tasks.back().task->levelFiles.size());
    return at.areaId > StageProgress::LAST_AREA_ID || at.task > int32_t(tasks.size()) - 1 ||
           (at.task == int32_t(tasks.size()) - 1 && at.stageIndex >= stages - 1);
}

}  // namespace

void GameController::AttachLadder(std::shared_ptr<LadderProgressStore> store) {
    ladderStore = std::move(store);
    if (ladderStore) {
        // A step and the save paying it are written as one; the coins are read as they are now.
        ladderStore->payment = [] {
            const auto& user = Mivaro::UserData::Instance();
            return std::make_pair(user.currency.virtual_currency, LadderProgressStore::SaveJob(user.SaveJob()));
        };
        ladderStore->Settle(Mivaro::UserData::Instance().currency.virtual_currency);
    }
    // A save from before the ladder, its island already finished, gets it at once.
    if (!LadderOpen() && IslandFinished(StageProgress::Current())) {
        Engine::Log::Info("the island is finished in the save: the ladder opens");
        OpenLadder();
    }
}

void GameController::OpenLadder() {
    if (LadderOpen()) return;
    if (ladderStore)
        ladderStore->Open();
    else
        _ladderMemory.Open();
    onLadderOpened.Invoke();
}

bool GameController::StartLadderLevel() { return StartLadderLevel(LadderRecord().Solved()); }

bool GameController::StartLadderLevel(int32_t index) {
    if (!LadderOpen()) return false;
    const std::optional<Ladder::Info> info = Ladder::ReadInfo();
    if (!info) {
        Engine::Invoke(showDialogOk, std::string(), Mivaro::StringManager::Find("ui_ladder_unavailable"));
        return false;
    }
    // Only a level solved before, or the next one, is played.
    index = std::clamp(index, 0, LadderRecord().Solved());
    if (index >= info->count) {
        Engine::Invoke(showDialogOk, std::string(), Mivaro::StringManager::Find("ui_ladder_finished"));
        return false;
    }
    std::optional<ActiveLevel> level = Ladder::Read(index, ladderColor);
    if (!level) {
        Engine::Invoke(showDialogOk, std::string(),
                       Mivaro::StringManager::FormatArgs(Mivaro::StringManager::Find("ui_ladder_level_error"),
                                                         {std::to_string(int64_t{index} + 1)}));
        return false;
    }
    _daily.End();
    _ladderLevel = index;
    AttachProgress(*level);
    ShowLevel(*level);
    return true;
}

void GameController::CompleteLadderLevel(ActiveLevel& level) {
    const LevelData& data = *level.levelData;
    const int32_t index = *_ladderLevel;
    const int32_t extra = level.levelSaveData->extraWords;
    _levelSaveDatas.erase(data.Id());

    // Without the ladder's file the level cannot be counted nor paid: it stays to be played.
    const std::optional<Ladder::Info> info = Ladder::ReadInfo();
    const bool first = info && !LadderRecord().IsSolved(index);
    const int32_t before = Coins();
    if (first) GiveCoins(info->coinsAwarded, true);
    const int32_t award = Coins() - before;
    // Extra words pay as on any level; the task award and the island position are not touched.
    if (extra >= 1) GiveCoins(extra, true);
    const int32_t after = Coins();
    // The step and the save of its coins land together (one job of the save writer).
    bool savedWithStep = false;
    if (first && ladderStore) {
        ladderStore->Solve(index);
        savedWithStep = ladderStore->Writable() && ladderStore->payment;
    } else if (first) {
        _ladderMemory.Solve(index);
    }
    if (!savedWithStep) _purse.Save();
    // The level's progress goes only behind the step and the coins.
    if (progressStore) progressStore->Discard(data);
    UpdateHintButtons();
    const bool hasNext = info && index + 1 < info->count;
    const std::vector<std::any> popup = {std::any(int32_t(index + 1)), std::any(first), std::any(award),
                                         std::any(extra),               std::any(before), std::any(after),
                                         std::any(hasNext)};
    StartRoutine(ShowLadderCompletePopup(index, popup));
}

Engine::Routine GameController::ShowLadderCompletePopup(int32_t index, std::vector<std::any> data) {
    co_await Engine::WaitForSeconds(POPUP_DELAY);
    Engine::Invoke(showPopup, Mivaro::PopupIdString(Mivaro::PopupId::LadderComplete), std::move(data),
                   Engine::Action<bool, const std::vector<std::any>&>(
                       [ref = Engine::Ref<GameController>(this), index](bool cancelled, const std::vector<std::any>& out) {
                           if (auto* self = ref.Get()) self->OnLadderCompletePopupClosed(index, cancelled, out);
                       }));
}

void GameController::OnLadderCompletePopupClosed(int32_t index, bool cancelled, const std::vector<std::any>& outData) {
    const auto* action = !cancelled && outData.size() == 1 ? std::any_cast<std::string>(&outData[0]) : nullptr;
    // Next plays the following level on the game screen; when it cannot (the last level, a
    // missing file) its message shows at home.
    if (action && *action == "next" && StartLadderLevel(index + 1)) return;
    Engine::Invoke(screenHome);
    if (auto* ui = uiController.Get()) ui->UpdateUI();
}

}  // namespace Pelloran
