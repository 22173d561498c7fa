#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/StageSetting.h"

namespace Pelloran {

// The tasks of one island area, loaded from the resources on demand; one area at a time.
class StageCache {
public:
    static constexpr int32_t MAX_TASKS = 1000;

    // The tasks of `areaId` in order. Always the same list object: asking for another area
    // refills it, so a list obtained earlier changes under its holder.
    static const std::vector<StageSetting>& GetOrLoad(int32_t areaId);
    // The area held, -1 before the first load.
    static int32_t CurrentAreaId();
    // The stage asset that ended the loaded area's task list though it exists (it cannot be read,
    // or is refused); "" when the list ended at the first missing task.
    static const std::string& BrokenStage() { return _brokenStage; }
    // Forgets the loaded area (for a switch of asset root, and for tests).
    static void Clear();

    // "Stage/area_{a}/task_{t}".
    static std::string StagePath(int32_t areaId, int32_t task);

private:
    static int32_t _currentAreaId;
    static inline std::string _brokenStage;
    static std::vector<StageSetting> _loadedStages;
};

}  // namespace Pelloran
