#include "puzzle/StageProgress.h"

#include "core/UserData.h"
#include "engine/Log.h"
#include "puzzle/StageCache.h"
#include "services/AnalyticsManager.h"

namespace Pelloran {

StageProgress::Step StageProgress::Next(StagePosition before, int32_t stages, int32_t tasks) {
    Step step;
    step.after = before;
    step.clear.ClearedStageIndex = before.stageIndex;
    if (before.stageIndex < stages - 1) {
        step.after.stageIndex = before.stageIndex + 1;
        return step;
    }
    step.clear.ClearedTaskId = before.task;
    // With 3 stages and 5 tasks, {1, 4, 1} has already gone to {1, 4, 2} above. From {1, 4, 2} the
    // task is the last one, as 4 >= 5 - 1, so the position becomes {2, 0, 0} with ClearedAreaId 1.
    const bool lastTask = before.task >= tasks - 1;
    if (lastTask && before.areaId >= LAST_AREA_ID) {
        step.clear.IsClearAll = step.clear.IsClearTask = true;
        step.moved = false;
        return step;
    }
    if (lastTask) {
        step.clear.ClearedAreaId = before.areaId;
        // Finishing an area sets IsClearArea but not IsClearTask, whereas the very end sets
        // IsClearTask together with IsClearAll.
        step.clear.IsClearArea = true;
        step.after = {before.areaId + 1, 0, 0};
    } else {
        step.clear.IsClearTask = true;
        step.after = {before.areaId, before.task + 1, 0};
    }
    return step;
}

StagePosition StageProgress::Current() {
    const auto& stage = Mivaro::UserData::Instance().stage;
    return {stage.current_area_id, stage.current_task, stage.current_stage_index};
}

void StageProgress::Follow(int32_t task, int32_t stageIndex) {
    auto& stage = Mivaro::UserData::Instance().stage;
    stage.current_task = task;
    stage.current_stage_index = stageIndex;
}

std::optional<StageProgress::Step> StageProgress::Advance(int32_t stages) {
    if (stages < 1) {
        Engine::Log::Error("StageProgress: a finished task without stages moves nothing");
        return std::nullopt;
    }
    const StagePosition before = Current();
    // The area's task count matters only once the task is finished.
    const int32_t tasks =
        before.stageIndex < stages - 1 ? 0 : int32_t(StageCache::GetOrLoad(before.areaId).size());
    const Step step = Next(before, stages, tasks);
    auto& user = Mivaro::UserData::Instance();
    if (!step.moved) {
        // The game's last level: the position stays, but the coins it earned are saved.
        user.SaveInBackground();
        return step;
    }
    user.stage.current_area_id = step.after.areaId;
    user.stage.current_task = step.after.task;
    user.stage.current_stage_index = step.after.stageIndex;
    // Off the main thread; a failed save is reported by the record, and the new position stays in
    // memory for the next save.
    user.SaveInBackground();
    Mivaro::AnalyticsManager::SendStageClear(step.after.areaId, step.after.task, step.after.stageIndex);
    return step;
}

}  // namespace Pelloran
