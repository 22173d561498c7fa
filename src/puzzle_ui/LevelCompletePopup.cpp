/*
 * Opening the popup moves the shared user data on by one stage, then fills the texts for the stage
 * just finished. OnShowing copies the old position before it calls AdvanceProgress, which edits
 * that position in place, records in _clearData what was completed and saves. The next button only
 * closes the popup with its action, so progress doesn't depend on it being pressed.
 */
#include "puzzle_ui/LevelCompletePopup.h"

#include <any>

#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/StageCache.h"

namespace Pelloran {

namespace {
// The stored type must match T exactly: any_cast on a pointer gives null for any other type, so a
// 64-bit integer read as int32_t yields the fallback, just like a missing entry.
template <class T>
T Get(const Quarnell::PopupData& data, size_t i, T fallback) {
    if (i >= data.size()) return fallback;
    if (const T* v = std::any_cast<T>(&data[i])) return *v;
    return fallback;
}
void SetText(const Engine::Ref<Engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->text = s;
}
}  // namespace

void LevelCompletePopup::Awake() {
    if (auto* b = nextButton.Get()) b->onClick.AddListener(this, [this] { OnPlayNextClicked(); });
}

void LevelCompletePopup::AdvanceProgress(int stages) {
    auto& user = Mivaro::UserData::Instance();
    auto& stage = user.stage;
    const int area = stage.current_area_id, task = stage.current_task, idx = stage.current_stage_index;
    // Reset first, because each branch below sets only the fields for what it finished.
    _clearData = {};
    // An index at or past the task's last level ends the task (a crafted save can hold any
    // index; adding one to INT32_MAX would overflow).
    if (idx < stages - 1) {
        _clearData.ClearedStageIndex = idx;
        stage.current_stage_index += 1;
    } else {
        const int tasks = int(StageCache::GetOrLoad(area).size());
        _clearData.ClearedTaskId = task;
        _clearData.ClearedStageIndex = idx;
        if (area == 4 && task == tasks - 1) {
            _clearData.IsClearAll = _clearData.IsClearTask = true;
            return;  // the very end: nothing moves, nothing is saved
        }
        // With 3 tasks, finishing task 2 leads to task 0 of the next area, while finishing task 1
        // leads to task 2. Closing an area sets IsClearArea but leaves IsClearTask false.
        if (task == tasks - 1) {
            _clearData.ClearedAreaId = area;
            _clearData.IsClearArea = true;
            stage.current_area_id += 1;
            stage.current_task = 0;
            stage.current_stage_index = 0;
        } else {
            _clearData.IsClearTask = true;
            stage.current_task += 1;
            stage.current_stage_index = 0;
        }
    }
    // A failed save is only logged; the position in memory stays advanced.
    if (!user.Save()) Engine::Log::Error("the new island position could not be saved");
}

void LevelCompletePopup::OnShowing(const Quarnell::PopupData& inData) {
    const ActiveLevel level = Get<ActiveLevel>(inData, 0, ActiveLevel{});
    const auto& stage = Mivaro::UserData::Instance().stage;
    // Copied by value because AdvanceProgress changes stage itself. At index 4 of 10 the saved
    // index becomes 5, while the texts still show stage 5 and "5 / 10".
    const int area = stage.current_area_id, task = stage.current_task, idx = stage.current_stage_index;
    // Without category info the count is 0, and the saved position is left alone.
    const int stages = level.categoryInfo ? int(level.categoryInfo->levelFiles.size()) : 0;
    if (stages > 0) AdvanceProgress(stages);

    const std::string label = Mivaro::StringManager::GetTaskName(area, task) + std::to_string(idx + 1);
    SetText(packNameText, Mivaro::StringManager::GetAreaName(area));
    SetText(levelText, Mivaro::StringManager::Format(Mivaro::StringManager::Find("ui_stage_clear"), label));
    SetText(categoryText, std::to_string(idx + 1) + " / " + std::to_string(stages));
    const int pointsBefore = Get<int32_t>(inData, 2, 0), points = Get<int32_t>(inData, 3, 0);
    SetText(gamePointsText, std::to_string(pointsBefore + points));
    const int extra = Get<int32_t>(inData, 7, 0);
    const int award = Get<int32_t>(inData, 4, 0);
    // The coins shown are the sum of two before/after differences: 100 to 120 and 120 to 125 give
    // "+25".
    std::string coins = "+" + std::to_string(Get<int32_t>(inData, 6, 0) - Get<int32_t>(inData, 5, 0) +
                                             Get<int32_t>(inData, 9, 0) - Get<int32_t>(inData, 8, 0));
    SetText(extraWordsText, Mivaro::StringManager::FormatArgs(Mivaro::StringManager::Find("ui_extra_words_coins"),
                                                              {std::to_string(extra), coins}));
    (void)award;
    SetText(nextLevelButtonText, Mivaro::StringManager::Find("ui_next"));
}

void LevelCompletePopup::OnPlayNextClicked() {
    if (!isShowing) return;
    HideWithAction(PlayNextAction);
}

}  // namespace Pelloran
