#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "puzzle/CategoryInfo.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"

namespace Pelloran {

// The level on screen; the game controller fills the fields. Shared ownership keeps the task
// and level alive even when StageCache switches to another area meanwhile.
struct ActiveLevel {
    std::shared_ptr<CategoryInfo> categoryInfo;
    std::shared_ptr<LevelData> levelData;
    std::shared_ptr<LevelSaveData> levelSaveData;
    int32_t levelIndex = 0;

    // A level played outside the island (the daily puzzle, a ladder level): `data`, read from
    // `path`, as the only level of a task of its own in `color`.
    static ActiveLevel OneLevelTask(std::shared_ptr<LevelData> data, const std::string& path, Engine::Color color,
                                    int32_t index, int32_t packLevelNumber) {
        data->LevelIndex = index;
        data->CategoryIndex = -1;
        data->GameLevelNumber = 1;
        data->PackLevelNumber = packLevelNumber;
        auto task = std::make_shared<CategoryInfo>();
        task->color = color;
        task->levelFiles = {path};
        task->LevelDatas = {data};
        ActiveLevel level;
        level.categoryInfo = std::move(task);
        level.levelData = std::move(data);
        return level;
    }
};

}  // namespace Pelloran
