#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/JsonReader.h"
#include "puzzle/LevelSaveData.h"

namespace Pelloran {

class LevelData;

// The progress of the levels being played, kept in a small file of its own beside the save file so
// that a restart finds the words already found. A few levels at a time (the task level and the
// daily puzzle are played in turns): each entry names its level and holds its words and grid, so
// that progress of a level whose content changed is ignored. The file is read once; this store is
// its only writer.
// Called on the main thread; the file is written by the save writer (Mivaro::SaveWriter), since a
// durable write (two syncs to disk) takes longer than a frame. The player record is saved there
// too, behind the progress, and only when it changed since this store last saved it (a hint
// bought, coins won).
class LevelProgressStore {
public:
    static constexpr const char* FILE_NAME = "level_progress.json";
    // Larger files are not progress of any level.
    static constexpr size_t MAX_FILE_SIZE = 256u * 1024u;
    // Deeper than this nesting (the file needs 4) is not progress either.
    static constexpr Engine::JsonLimits JSON_LIMITS{MAX_FILE_SIZE, 8};
    // Levels kept at once; the one saved longest ago gives way.
    static constexpr size_t MAX_LEVELS = 4;
    // A damaged file is kept aside as ".corrupt", ".corrupt.1", ".corrupt.2" (never overwritten).
    static constexpr int MAX_CORRUPT_KEPT = 3;

    // The file FILE_NAME in `dir`.
    explicit LevelProgressStore(std::filesystem::path dir);
    // Writes what is still queued.
    ~LevelProgressStore();
    LevelProgressStore(const LevelProgressStore&) = delete;
    LevelProgressStore& operator=(const LevelProgressStore&) = delete;
    // In the data directory.
    static std::shared_ptr<LevelProgressStore> InDataDirectory();

    // The progress saved for `level`; nullptr when none is saved, or when it is another level's,
    // damaged, or no longer fits the level's words and grid.
    std::shared_ptr<LevelSaveData> Restore(const LevelData& level);
    // Queues the progress of `level` for writing (through ".tmp" and a rename; a newer one replaces
    // a queued one) and queues the player record with it, so coins spent or won stay with the
    // letters they revealed. False when the player record's last save failed (it was reported,
    // and this one tries again); the outcome of this one shows in Flush.
    bool Save(const LevelData& level, const LevelSaveData& record);
    // Forgets the saved progress of `level` (it is complete), after any queued write; the file
    // goes when no level is left in it.
    void Discard(const LevelData& level);
    // Waits until everything queued is done; false when the last write of this file failed.
    bool Flush();

    const std::filesystem::path& path() const { return _path; }

    // The file's text for a level's progress, and back (nullptr when it does not fit `level`).
    static std::string ToJson(const LevelData& level, const LevelSaveData& record);
    static std::shared_ptr<LevelSaveData> FromJson(std::string_view json, const LevelData& level);
    // The file's entries (level id and entry text, oldest first, at most MAX_LEVELS); nothing,
    // with `problem` set, when the text is not such a file.
    static std::optional<std::vector<std::pair<std::string, std::string>>> ParseEntries(std::string_view text,
                                                                                        std::string* problem = nullptr);

private:
    std::filesystem::path _path;
    std::string _lastRecordText;  // the player record as this store last saved it
    // Level id and entry text, the most recently saved last; read from the file on first use.
    std::vector<std::pair<std::string, std::string>> _entries;
    bool _loaded = false;
    bool _readOnly = false;  // the file may not be read: nothing is written over it
    void Load();
    static std::vector<std::pair<std::string, std::string>> EntriesOf(const nlohmann::json& doc);
    void SetAside(const std::string& why);
    void Post();
};

}  // namespace Pelloran
