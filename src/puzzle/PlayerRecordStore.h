#pragma once
#include <filesystem>
#include <memory>

#include "puzzle/PlayerRecord.h"

namespace Pelloran {

// The player's record in a file of its own next to the save, "record.json", written by the save
// writer whenever the game saves the player's progress. A file that cannot be read as a record is
// set aside as "record.json.corrupt" (then ".corrupt.1", ".corrupt.2"; never overwritten), the
// player is told once, and the record starts again; one the game may not read is left alone and
// nothing is saved over it.
class PlayerRecordStore {
public:
    static constexpr const char* FILE_NAME = "record.json";
    static constexpr size_t MAX_FILE_SIZE = PlayerRecord::MAX_TEXT_SIZE;
    static constexpr int MAX_CORRUPT_KEPT = 3;

    // The file FILE_NAME in `dir`, read at once.
    explicit PlayerRecordStore(std::filesystem::path dir);
    // Writes what is still queued.
    ~PlayerRecordStore();
    PlayerRecordStore(const PlayerRecordStore&) = delete;
    PlayerRecordStore& operator=(const PlayerRecordStore&) = delete;
    // In the data directory; nullptr (with a log line) when there is none.
    static std::shared_ptr<PlayerRecordStore> InDataDirectory();

    const PlayerRecord& record() const { return _record; }
    // Changes are kept in memory until the next SaveInBackground.
    PlayerRecord& record() { return _record; }
    // Queues the write of the record (a failure is logged); false when the file is not ours to
    // replace.
    bool SaveInBackground();
    // Writes the record and waits for it; false (logged) when it could not be written.
    bool Save();

    const std::filesystem::path& path() const { return _path; }

private:
    void Load();

    std::filesystem::path _path;
    PlayerRecord _record;
};

}  // namespace Pelloran
