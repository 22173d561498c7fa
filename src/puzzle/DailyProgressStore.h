#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "puzzle/DailyProgress.h"

namespace Pelloran {

// The daily puzzle's progress in a file of its own in the data directory, "daily.json", so the
// save file keeps its format. Written through ".tmp" and a rename, by the save writer
// (Mivaro::SaveWriter) so that a solved day does not hold up a frame. A file that cannot be read as
// a record is set aside as "daily.json.corrupt" (then ".corrupt.1", ".corrupt.2"; never
// overwritten) with a log line, and the progress starts afresh: the game goes on.
class DailyProgressStore {
public:
    static constexpr const char* FILE_NAME = "daily.json";
    // Larger files are not a daily record (a century of days solved is under 500 KB).
    static constexpr size_t MAX_FILE_SIZE = 1024u * 1024u;
    static constexpr int MAX_CORRUPT_KEPT = 3;

    // The file FILE_NAME in `dir`, read at once.
    explicit DailyProgressStore(std::filesystem::path dir);
    // Writes what is still queued.
    ~DailyProgressStore();
    DailyProgressStore(const DailyProgressStore&) = delete;
    DailyProgressStore& operator=(const DailyProgressStore&) = delete;
    // In the data directory; nullptr (with a log line) when there is none.
    static std::shared_ptr<DailyProgressStore> InDataDirectory();

    const DailyProgress& progress() const { return _progress; }
    // Writes the player's record (with its coins) and says whether it landed.
    using SaveJob = std::function<bool()>;
    // The player's coins and the save of the player's record (with them), as they are now: set by
    // the game. A day solved for the first time is written with them in one job of the save
    // writer: the file first names the day in flight with the save's balance (the record before
    // it), then the save, then the day solved. Unset, the day is written alone.
    std::function<std::pair<int32_t, SaveJob>()> payment;
    // A day an earlier run left in flight, read against the coins of the save file as it was
    // loaded; the file is written when it changed.
    void Settle(int32_t savedBalance);
    // Solves `date`; `pay` (when set) gives what it brought before anything is written, so that
    // the save written with the day holds it. The file's write is queued when that changed
    // anything.
    DailyProgress::Solved Solve(DailyProgress::Date date,
                                const std::function<void(const DailyProgress::Solved&)>& pay = nullptr);
    // Writes the progress and waits for it; false (logged) when the file could not be written.
    bool Save();
    // Queues the write of the progress (a failure is logged); false when this file is not ours
    // to replace (it may not be read).
    bool SaveInBackground();

    const std::filesystem::path& path() const { return _path; }
    // The name a damaged file is kept under: ".corrupt", then ".corrupt.1", ...
    std::filesystem::path CorruptPath(int n) const;

private:
    void Load();

    std::filesystem::path _path;
    DailyProgress _progress;
};

}  // namespace Pelloran
