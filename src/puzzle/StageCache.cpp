/*
 * Keeps the tasks of one area in memory, each with its level files already turned into LevelData
 * objects. GetOrLoad returns the held list when the area matches and otherwise rebuilds it from
 * the assets, sharing its state through static members.
 */
#include "puzzle/StageCache.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Pelloran {

int32_t StageCache::_currentAreaId = -1;
std::vector<StageSetting> StageCache::_loadedStages;

std::string StageCache::StagePath(int32_t areaId, int32_t task) {
    return "Stage/area_" + std::to_string(areaId) + "/task_" + std::to_string(task);
}

const std::vector<StageSetting>& StageCache::GetOrLoad(int32_t areaId) {
    if (areaId == _currentAreaId) return _loadedStages;
    _loadedStages.clear();
    _brokenStage.clear();
    // The first task that does not load ends the list: with tasks 0, 1 and 3 present, the area has
    // two tasks.
    for (int32_t t = 0; t < MAX_TASKS; ++t) {
        auto stage = StageSetting::Load(StagePath(areaId, t));
        if (!stage) {
            // A task file that is there but gives no task ends the list as a missing one does.
            if (Engine::Resources::Resolve(StagePath(areaId, t))) {
                _brokenStage = StagePath(areaId, t);
                Engine::Log::Error("stage asset " + _brokenStage + " cannot be used: area " + std::to_string(areaId) +
                                   " ends with task " + std::to_string(t - 1));
            }
            break;
        }
        // The reference reaches the object the stage points to, so levels added here belong to the
        // stage. It must be filled before the stage is moved into the list.
        CategoryInfo& info = *stage->task;
        info.LevelDatas.clear();
        for (size_t i = 0; i < info.levelFiles.size(); ++i) {
            const std::string& file = info.levelFiles[i];
            auto text = Engine::Resources::LoadText(file);
            // A missing file still takes its stage index; the empty text is refused when parsed.
            if (!text) Engine::Log::Error("level file " + file + " is missing");
            auto level = std::make_shared<LevelData>(text.value_or(std::string{}), file);
            level->CategoryIndex = t;
            level->LevelIndex = int32_t(i);
            level->GameLevelNumber = 1;
            level->PackLevelNumber = int32_t(i) + 1;
            level->CategoryLevelNumber = t;
            info.LevelDatas.push_back(std::move(level));
        }
        _loadedStages.push_back(std::move(*stage));
    }
    // Set even when no task was found, so an empty area is not searched again on the next call.
    _currentAreaId = areaId;
    return _loadedStages;
}

int32_t StageCache::CurrentAreaId() { return _currentAreaId; }

void StageCache::Clear() {
    _loadedStages.clear();
    _brokenStage.clear();
    // Without this reset, GetOrLoad would still match the old area and return the emptied list.
    _currentAreaId = -1;
}

}  // namespace Pelloran
