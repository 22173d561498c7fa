/*
 * Holds one PlayerRecord in memory and mirrors it to a JSON file. Construction reads the file
 * through StoreFile; after that, changes reach the disk only through a save, which renders the
 * record to text and queues the write on SaveWriter. _path links the two halves: once loading
 * empties it, saving is refused.
 */
#include "puzzle/PlayerRecordStore.h"

#include <exception>

#include "core/FileUtil.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "core/StorageNotices.h"
#include "engine/Log.h"
#include "puzzle/StoreFile.h"

namespace fs = std::filesystem;

namespace Pelloran {

PlayerRecordStore::PlayerRecordStore(fs::path dir) : _path(std::move(dir) / FILE_NAME) { Load(); }

PlayerRecordStore::~PlayerRecordStore() { Mivaro::SaveWriter::Flush(); }

std::shared_ptr<PlayerRecordStore> PlayerRecordStore::InDataDirectory() {
    try {
        return std::make_shared<PlayerRecordStore>(fs::path(Mivaro::PlatformUtil::WritablePath()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the player's record stays in memory: no data directory: ") + e.what());
        return nullptr;
    }
}

void PlayerRecordStore::Load() {
    const StoreFile file{"the player's record", "the record starts again", MAX_FILE_SIZE, MAX_CORRUPT_KEPT};
    const auto read = file.Load(
        _path, [](std::string_view text) { return PlayerRecord::FromJson(text).has_value(); },
        [this](std::string_view text, std::string* problem) {
            auto record = PlayerRecord::FromJson(text, problem);
            // _record is replaced only after a successful parse, so a refused text leaves the
            // default record with its counters at zero.
            if (record) _record = std::move(*record);
            return record.has_value();
        });
    // An empty _path makes SaveInBackground return false, which keeps the file the game may not
    // read from being replaced.
    if (read.outcome == StoreFile::Outcome::NotPermitted) _path.clear();
    // The player is told once that the record starts again.
    if (read.outcome == StoreFile::Outcome::SetAside)
        Mivaro::StorageNotices::Post(Mivaro::StorageNoticeKind::RecordReset, read.keptAs);
}

bool PlayerRecordStore::SaveInBackground() {
    if (_path.empty()) return false;
    // The text is rendered now and the job owns copies of path and text, so later changes to the
    // record wait for the next save.
    Mivaro::SaveWriter::Post(_path.string(), [path = _path, text = _record.ToJson()] {
        try {
            Mivaro::FileUtil::ReplaceDurably(path, text);
            return true;
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("the player's record was not saved: ") + e.what());
            return false;
        }
    });
    return true;
}

bool PlayerRecordStore::Save() {
    if (!SaveInBackground()) return false;
    Mivaro::SaveWriter::Flush();
    return Mivaro::SaveWriter::LastSucceeded(_path.string());
}

}  // namespace Pelloran
