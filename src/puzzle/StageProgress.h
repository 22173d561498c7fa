#pragma once
#include <cstdint>
#include <optional>

namespace Pelloran {

// The player's island position: area (from 1), task (from 0) and the next stage within the task.
struct StagePosition {
    int32_t areaId = 1;
    int32_t task = 0;
    int32_t stageIndex = 0;
    bool operator==(const StagePosition&) const = default;
};

// What a finished stage completed, kept from the level-complete popup's opening to its close.
struct ClearData {
    int ClearedTaskId = 0;
    int ClearedStageIndex = 0;
    int ClearedAreaId = 0;  // only when an area (not the last) was finished
    bool IsClearTask = false;
    bool IsClearArea = false;
    bool IsClearAll = false;
    bool operator==(const ClearData&) const = default;
};

// The one place where a finished stage moves the island position: the next stage of the task,
// else the next task, else the next area; after the last task of the last area nothing moves.
class StageProgress {
public:
    static constexpr int32_t LAST_AREA_ID = 4;

    struct Step {
        ClearData clear;
        StagePosition after;
        // False only at the very end: the position stays, nothing is saved or reported.
        bool moved = true;
    };

    // The rule itself: `stages` of the finished task (at least 1) and `tasks` of its area.
    // Positions past the end (a save written by hand) count as the last stage or task.
    static Step Next(StagePosition before, int32_t stages, int32_t tasks);

    // Applies the rule to the player's record for a finished task of `stages` stages: moves the
    // position, saves the record, then reports the new position to analytics. Nothing for a task
    // without stages.
    static std::optional<Step> Advance(int32_t stages);

    static StagePosition Current();
    // The saved task or stage could not be played as it was (outside the area or the task) and
    // the level started is another: the position follows what is played, in memory until the
    // next save, so advancing it later stays within the task.
    static void Follow(int32_t task, int32_t stageIndex);
};

}  // namespace Pelloran
