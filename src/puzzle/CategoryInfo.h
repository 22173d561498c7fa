#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "puzzle/LevelData.h"

namespace Pelloran {

// One task: a group of levels with its colour and coin award.
struct CategoryInfo {
    Engine::Color color;
    int32_t coinsAwarded = 0;
    // Resource paths of the level files, in stage order (the position is the stage index).
    std::vector<std::string> levelFiles;
    // Filled by StageCache: one level per level file, same order.
    std::vector<std::shared_ptr<LevelData>> LevelDatas;
};

}  // namespace Pelloran
