/*
 * Keeps the found words, hints and letter grids of several levels in one JSON file, so that a
 * level can be taken up again where it was left. The file is read once, on the first restore, save
 * or discard, into a list of level ids with their JSON text, ordered from the longest unsaved to
 * the latest. Changes are made to that list, and the whole file is then queued for the background
 * save writer. An entry is checked against its level when that level asks for it, not when the
 * file is read. Saving a level also queues the player's record behind it.
 */
#include "puzzle/LevelProgressStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <span>
#include <system_error>

#include "core/FileUtil.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "core/UserData.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "puzzle/LevelData.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace Pelloran {

namespace {
// The words in level order. They are stored with the progress and compared on reading, so a level
// that kept its id but got other words, or another order, does not take up old progress.
std::vector<std::string> WordsOf(const LevelData& level) {
    std::vector<std::string> words;
    for (const auto& w : level.Words()) words.push_back(w.Word);
    return words;
}

// Whether a saved grid has the fresh grid's shape, and shows only the level's own letters.
bool GridFits(const std::vector<std::vector<char16_t>>& saved, const LevelData& level, const LevelSaveData& fresh) {
    const auto& blank = fresh.characterGrid;
    // The shape has to be settled first, because the last loop indexes the saved grid with the
    // fresh grid's rows and columns.
    if (saved.size() != blank.size()) return false;
    for (size_t r = 0; r < blank.size(); ++r)
        if (saved[r].size() != blank[r].size()) return false;
    // A list level has no grid.
    if (level.LevelType() != LevelData::Type::Grid) return saved.empty();
    // Under each word a cell must be hidden or show that very letter: for "CAT", the cell at
    // position 1 may be hidden or 'A'. The cast to unsigned char keeps a byte above 127 from being
    // sign-extended when it is widened to char16_t.
    for (const auto& w : level.Words()) {
        for (int32_t i = 0; i < int32_t(w.Word.size()); ++i) {
            const int32_t r = w.RowOf(i), c = w.ColOf(i);
            if (r < 0 || r >= int32_t(saved.size()) || c < 0 || c >= int32_t(saved[size_t(r)].size())) return false;
            const char16_t cell = saved[size_t(r)][size_t(c)];
            if (cell != LevelSaveData::HIDDEN_CELL && cell != char16_t(static_cast<unsigned char>(w.Word[size_t(i)])))
                return false;
        }
    }
    // The loop above looks only at cells under words. This one compares where the board has no
    // cell, in both directions, so a letter saved outside the board is refused too.
    for (size_t r = 0; r < blank.size(); ++r)
        for (size_t c = 0; c < blank[r].size(); ++c)
            if ((saved[r][c] == LevelSaveData::NO_CELL) != (blank[r][c] == LevelSaveData::NO_CELL)) return false;
    return true;
}
}  // namespace

namespace {

// Runs as a job of the save writer, where the bool is the job's result, so a failure is logged and
// returned instead of thrown.
bool WriteFile(const fs::path& path, const std::string& text) {
    try {
        Mivaro::FileUtil::ReplaceDurably(path, text);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("level progress not saved: ") + e.what());
        return false;
    }
}

bool RemoveFile(const fs::path& path) {
    try {
        Mivaro::FileUtil::Remove(path);
        // The removal is a change to the directory, so the directory is synced as well to get it
        // onto the disk.
        Mivaro::FileUtil::SyncDirectory(path.parent_path());
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("level progress not removed: ") + e.what());
        return false;
    }
}

// The file's document, or a discarded one (with the reason) when it is not one of ours.
json ParseFile(std::string_view text, std::string* error = nullptr) {
    return Engine::ParseJson(text, LevelProgressStore::JSON_LIMITS, error);
}

}  // namespace

// Just notes the path; the file is not touched until Load, so creating the store cannot fail on a
// bad file.
LevelProgressStore::LevelProgressStore(fs::path dir) : _path(std::move(dir) / FILE_NAME) {}

LevelProgressStore::~LevelProgressStore() { Mivaro::SaveWriter::Flush(); }

// Waits for the queued jobs, then answers for this file alone; the player's record that Save
// queues has a result of its own.
bool LevelProgressStore::Flush() {
    Mivaro::SaveWriter::Flush();
    return Mivaro::SaveWriter::LastSucceeded(_path.string());
}

std::shared_ptr<LevelProgressStore> LevelProgressStore::InDataDirectory() {
    try {
        return std::make_shared<LevelProgressStore>(fs::path(Mivaro::PlatformUtil::WritablePath()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("level progress stays in memory: no data directory: ") + e.what());
        return nullptr;
    }
}

// Writes one entry in the form FromJson reads, with the level's id and words beside the progress
// so that it can later be matched to its level. Grid cells are written as numbers, 'A' as 65,
// which also carries the markers for hidden and absent cells.
std::string LevelProgressStore::ToJson(const LevelData& level, const LevelSaveData& record) {
    json doc;
    doc["level_id"] = level.Id();
    doc["words"] = WordsOf(level);
    doc["found_words"] = record.foundWords;
    // Starts as an object so that a level without hints is written as {}; a null would make the
    // map conversion in FromJson throw.
    json hints = json::object();
    for (const auto& [word, flags] : record.hintIndicesUsed) hints[word] = flags;
    doc["hint_indices_used"] = hints;
    json grid = json::array();
    for (const auto& row : record.characterGrid) {
        json cells = json::array();
        for (char16_t cell : row) cells.push_back(int(cell));
        grid.push_back(cells);
    }
    doc["character_grid"] = grid;
    doc["extra_words"] = record.extraWords;
    return doc.dump();
}

// Takes an entry whole or not at all. A missing key or a wrong type throws inside the try and ends
// as nullptr, like the explicit checks, so no half-filled record gets out.
std::shared_ptr<LevelSaveData> LevelProgressStore::FromJson(std::string_view text, const LevelData& level) {
    json doc = ParseFile(text);
    if (doc.is_discarded() || !doc.is_object()) return nullptr;
    try {
        if (doc.at("level_id").get<std::string>() != level.Id()) return nullptr;
        if (doc.at("words").get<std::vector<std::string>>() != WordsOf(level)) return nullptr;
        // A new record of the same level serves as the pattern for the hint flags and the grid.
        const LevelSaveData fresh(level);
        auto record = std::make_shared<LevelSaveData>(fresh);
        record->foundWords = doc.at("found_words").get<std::vector<std::string>>();
        // The hint flags: one per letter of every word, no word added or missing.
        auto hints = doc.at("hint_indices_used").get<std::map<std::string, std::vector<bool>>>();
        // Equal sizes plus a hit for each fresh word mean the two sets of words are the same. If
        // the level has CAT and DOG and the entry CAT and COT, the sizes agree but the lookup of
        // DOG fails.
        if (hints.size() != fresh.hintIndicesUsed.size()) return nullptr;
        for (const auto& [word, flags] : fresh.hintIndicesUsed) {
            auto it = hints.find(word);
            if (it == hints.end() || it->second.size() != flags.size()) return nullptr;
        }
        record->hintIndicesUsed = std::move(hints);
        std::vector<std::vector<char16_t>> grid;
        for (const auto& row : doc.at("character_grid")) {
            std::vector<char16_t> cells;
            for (const auto& cell : row) {
                const int v = cell.get<int>();
                // Tested before narrowing, since 65601 would otherwise turn into 65 and pass as
                // the letter 'A'.
                if (v < 0 || v > 0xFFFF) return nullptr;
                cells.push_back(char16_t(v));
            }
            grid.push_back(std::move(cells));
        }
        if (!GridFits(grid, level, fresh)) return nullptr;
        record->characterGrid = std::move(grid);
        const int extra = doc.at("extra_words").get<int>();
        if (extra < 0) return nullptr;
        record->extraWords = extra;
        return record;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Reads the file once. It holds {"levels": [entry, ...]}; a file of one entry alone (as the game
// wrote before it kept several) is that entry.
void LevelProgressStore::Load() {
    if (_loaded) return;
    // Set before the work starts, so a file that could not be read is not tried again on each
    // call.
    _loaded = true;
    // A write of this file may still be queued; waiting for it makes the read below see its result
    // and not the older file.
    Mivaro::SaveWriter::Flush();
    try {
        // A replacement cut off before its rename holds the newest progress.
        if (Mivaro::FileUtil::RecoverTemporary(_path, MAX_FILE_SIZE, [](std::string_view text) {
                // The temporary file is taken only if it parses as an object, so one cut off in
                // the middle of its text does not replace the saved file.
                const json doc = ParseFile(text);
                return doc.is_object();
            }))
            Engine::Log::Info("level progress brought back from " + Mivaro::FileUtil::TemporaryPath(_path).filename().string());
    } catch (const std::exception& e) {
        // Not a reason to stop: the file itself may still be good and is read next.
        Engine::Log::Warning(std::string("level progress: a cut-off save cannot be looked at: ") + e.what());
    }
    // No file is the normal state before the first save, so it is neither logged nor set aside.
    if (!Mivaro::FileUtil::Exists(_path)) return;
    std::string problem;
    json doc;
    try {
        doc = ParseFile(Mivaro::FileUtil::ReadText(_path, MAX_FILE_SIZE), &problem);
        // A discarded document already has the parser's reason in problem, so this covers just the
        // text that is valid JSON of another kind.
        if (!doc.is_discarded() && !doc.is_object()) problem = "not a JSON object";
    } catch (const Mivaro::FileError& e) {
        // A file we may not read stays as it is, and nothing is saved over it.
        if (e.code == EACCES || e.code == EPERM) {
            Engine::Log::Error(std::string("saved level progress may not be read: ") + e.what() +
                               "; the levels start afresh and are not saved over it");
            // From here on Post returns at once, while the list in memory keeps working for this
            // run.
            _readOnly = true;
            return;
        }
        problem = e.what();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // An empty problem is the sign of success, so the line after this block is reached only with a
    // JSON object.
    if (!problem.empty()) {
        SetAside(problem);
        return;
    }
    _entries = EntriesOf(doc);
}

// Turns a document in either form into the list of entries, oldest first. When there are more than
// MAX_LEVELS, they are dropped from the front, as Save does.
std::vector<std::pair<std::string, std::string>> LevelProgressStore::EntriesOf(const json& doc) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!doc.is_object()) return out;
    std::vector<json> entries;
    if (doc.contains("levels") && doc["levels"].is_array())
        entries.assign(doc["levels"].begin(), doc["levels"].end());
    else
        entries.push_back(doc);
    for (const json& entry : entries) {
        const auto id = entry.is_object() ? entry.find("level_id") : entry.end();
        // An entry without a text id could never be matched to a level, so it is skipped and the
        // others are kept.
        if (id == entry.end() || !id->is_string()) continue;
        // For a repeated id the later entry wins and takes the later place: a, b, a becomes b, a
        // with the second a's content.
        std::erase_if(out, [&](const auto& e) { return e.first == id->get<std::string>(); });
        out.emplace_back(id->get<std::string>(), entry.dump());
    }
    while (out.size() > MAX_LEVELS) out.erase(out.begin());
    return out;
}

// Reads a file's text without a store. An object without usable entries, such as {}, gives an
// empty list; nothing is returned only when the text is not a JSON object, and problem, which may
// be null, is written only then.
std::optional<std::vector<std::pair<std::string, std::string>>> LevelProgressStore::ParseEntries(std::string_view text,
                                                                                                 std::string* problem) {
    std::string error;
    const json doc = ParseFile(text, &error);
    if (doc.is_discarded() || !doc.is_object()) {
        if (problem) *problem = doc.is_discarded() ? error : "not a JSON object";
        return std::nullopt;
    }
    return EntriesOf(doc);
}

// Moves an unreadable file out of the way so that the next save does not replace it. The caller
// leaves the list empty, whether or not the move worked.
void LevelProgressStore::SetAside(const std::string& why) {
    const std::string name = _path.filename().string();
    try {
        const auto aside = Mivaro::FileUtil::SetAside(_path, _path, MAX_CORRUPT_KEPT);
        Mivaro::FileUtil::SyncDirectory(_path.parent_path());
        Engine::Log::Warning(name + " cannot be read (" + why + "); " +
                             (aside ? "it is kept aside as " + aside->filename().string()
                                    : std::to_string(MAX_CORRUPT_KEPT) + " unreadable copies are already kept aside, so it is removed") +
                             " and the levels start afresh");
    } catch (const std::exception& e) {
        Engine::Log::Error(name + " cannot be read (" + why + ") nor set aside: " + e.what() + "; the levels start afresh");
    }
}

void LevelProgressStore::Post() {
    if (_readOnly) return;
    // With no entries left the file is removed rather than written with an empty list.
    if (_entries.empty()) {
        Mivaro::SaveWriter::Post(_path.string(), [path = _path] { return RemoveFile(path); });
        return;
    }
    json levels = json::array();
    // The stored texts came from dump(), here or in ToJson, so parsing them again does not fail.
    for (const auto& [id, text] : _entries) levels.push_back(json::parse(text));
    // The text is built now and captured by value with the path, so the job is not affected by
    // later changes to the list or by the store itself.
    Mivaro::SaveWriter::Post(_path.string(),
                             [path = _path, text = json{{"levels", levels}}.dump()] { return WriteFile(path, text); });
}

// Returns nullptr both when the level has no entry and when its entry no longer fits. An entry
// that does not fit stays in the list until the level is saved or discarded.
std::shared_ptr<LevelSaveData> LevelProgressStore::Restore(const LevelData& level) {
    Load();
    const auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == level.Id(); });
    // Another level's progress waits quietly for its level; this level's that no longer fits (the
    // content was regenerated) is worth a line.
    if (it == _entries.end()) return nullptr;
    auto record = FromJson(it->second, level);
    if (!record)
        Engine::Log::Warning("saved progress of level " + level.Id() + " no longer fits it: starting it afresh");
    return record;
}

bool LevelProgressStore::Save(const LevelData& level, const LevelSaveData& record) {
    Load();
    // Erasing and appending moves the level to the end, so the trim below drops the levels that
    // have gone longest without a save.
    std::erase_if(_entries, [&](const auto& e) { return e.first == level.Id(); });
    _entries.emplace_back(level.Id(), ToJson(level, record));
    while (_entries.size() > MAX_LEVELS) _entries.erase(_entries.begin());
    Post();
    // The coins the letters cost or brought go to disk with them, queued behind the letters; a
    // record that did not change since the last save here is not written again, unless that
    // save failed.
    Mivaro::UserData& user = Mivaro::UserData::Instance();
    std::string now = user.ToJson();
    bool lastOk = true;
    try {
        lastOk = Mivaro::SaveWriter::LastSucceeded(Mivaro::UserData::SavePath());
    } catch (const std::exception&) {
        lastOk = false;  // no data directory: the save below says so
    }
    // The player's record is skipped only if its text is the same as last time and its last save
    // succeeded. After a failure lastOk is false, so the next call queues it again even with
    // unchanged text.
    if (now == _lastRecordText && lastOk) return true;
    user.SaveInBackground();
    _lastRecordText = std::move(now);
    // Tells how the player's record stood before the save just queued, not how that save or the
    // level's own write will end; Flush reports on the latter.
    return lastOk;
}

void LevelProgressStore::Discard(const LevelData& level) {
    Load();
    const size_t before = _entries.size();
    std::erase_if(_entries, [&](const auto& e) { return e.first == level.Id(); });
    // If nothing was erased and other levels remain, the file needs no write. With an empty list
    // Post runs even when nothing was erased, which removes a file that held no usable entry.
    if (_entries.size() != before || _entries.empty()) Post();
}

}  // namespace Pelloran
