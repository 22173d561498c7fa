#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "puzzle/LevelSaveData.h"

namespace Pelloran {

class LevelData;

// The progress of the level being played, kept in a small file of its own beside the save file so
// that a restart finds the words already found. One level at a time: the file names the level
// and holds its words and grid, so that progress of a level whose content changed is ignored.
// Main thread only.
class LevelProgressStore {
public:
    static constexpr const char* FILE_NAME = "level_progress.json";
    // Larger files are not progress of any level.
    static constexpr size_t MAX_FILE_SIZE = 256u * 1024u;

    // The file FILE_NAME in `dir`.
    explicit LevelProgressStore(std::filesystem::path dir);
    // In the data directory.
    static std::shared_ptr<LevelProgressStore> InDataDirectory();

    // The progress saved for `level`; nullptr when none is saved, or when it is another level's,
    // damaged, or no longer fits the level's words and grid.
    std::shared_ptr<LevelSaveData> Restore(const LevelData& level) const;
    // Keeps the progress of `level` (through ".tmp" and a rename) and saves the player record with
    // it, so coins spent or won stay with the letters they revealed. False when a write failed.
    bool Save(const LevelData& level, const LevelSaveData& record) const;
    // Forgets the saved progress (the level is complete).
    void Discard() const;

    const std::filesystem::path& path() const { return _path; }

    // The file's text for a level's progress, and back (nullptr when it does not fit `level`).
    static std::string ToJson(const LevelData& level, const LevelSaveData& record);
    static std::shared_ptr<LevelSaveData> FromJson(std::string_view json, const LevelData& level);

private:
    std::filesystem::path _path;
};

}  // namespace Pelloran
