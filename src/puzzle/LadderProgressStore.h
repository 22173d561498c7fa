#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "puzzle/LadderProgress.h"

namespace Pelloran {

// The ladder's progress in a file of its own in the data directory, "ladder.json", so the save
// file keeps its format; written by the save writer through ".tmp" and a rename. A solved level's
// step and the save of the coins it paid are one job of the writer: the file first names the step
// as in flight with the save's balance, then the save is written, then the file takes the step.
// So whatever a kill leaves, the next start (Settle) finds either the step with its coins, or
// neither. A file that cannot be read is set aside as "ladder.json.corrupt" (then ".corrupt.1",
// ".corrupt.2"; never overwritten), the player is told once and the ladder starts again; one the
// game may not read is left alone and nothing is saved over it.
class LadderProgressStore {
public:
    static constexpr const char* FILE_NAME = "ladder.json";
    static constexpr size_t MAX_FILE_SIZE = LadderProgress::MAX_TEXT_SIZE;
    static constexpr int MAX_CORRUPT_KEPT = 3;
    // Writes the player's record (with its coins) and says whether it landed.
    using SaveJob = std::function<bool()>;

    // The file FILE_NAME in `dir`, read at once.
    explicit LadderProgressStore(std::filesystem::path dir);
    // Writes what is still queued.
    ~LadderProgressStore();
    LadderProgressStore(const LadderProgressStore&) = delete;
    LadderProgressStore& operator=(const LadderProgressStore&) = delete;
    // In the data directory; nullptr (with a log line) when there is none.
    static std::shared_ptr<LadderProgressStore> InDataDirectory();

    const LadderProgress& progress() const { return _progress; }
    // A step an earlier run left in flight, read against the coins of the save file as it was
    // loaded (before anything changed them this run); the file is written when it changed.
    void Settle(int32_t savedBalance);
    // Opens the ladder; the file is written when it was closed.
    void Open();
    // The player's coins and the save of the player's record (with them), as they are now: set by
    // the game. Each step is written with them; unset, a step is written alone.
    std::function<std::pair<int32_t, SaveJob>()> payment;
    // Ladder level `level` solved. When it was the next level, the step is queued with `payment`
    // (its coins already given): true. False, and nothing written, for a level solved before.
    bool Solve(int32_t level);
    // Queues the write of the progress (a failure is logged); false when the file is not ours to
    // replace. A step whose job has not landed yet is written again, with the save as it is now.
    bool SaveInBackground();
    // The same, and waits for it; false (logged) when it could not be written.
    bool Save();

    const std::filesystem::path& path() const { return _path; }
    // False when the file may not be read: nothing is written, a step's coins are saved alone.
    bool Writable() const { return !_path.empty(); }

private:
    void Post();
    // Whether the last job of the file ran and wrote all it had.
    bool StepLanded() const;

    std::filesystem::path _path;
    LadderProgress _progress;
    // The last step posted: written again with the next write until it landed.
    std::optional<int32_t> _stepLevel;
};

}  // namespace Pelloran
