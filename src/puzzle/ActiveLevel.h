#pragma once
#include <cstdint>
#include <memory>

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
};

}  // namespace Pelloran
