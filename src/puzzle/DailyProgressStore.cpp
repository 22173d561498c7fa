#include "puzzle/DailyProgressStore.h"

#include <cerrno>
#include <exception>
#include <span>
#include <system_error>

#include "core/FileUtil.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Pelloran {

namespace {

bool WriteFile(const fs::path& path, const std::string& text) {
    try {
        Mivaro::FileUtil::ReplaceDurably(path, text);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the daily puzzle's progress was not saved: ") + e.what());
        return false;
    }
}

}  // namespace

DailyProgressStore::DailyProgressStore(fs::path dir) : _path(std::move(dir) / FILE_NAME) { Load(); }

DailyProgressStore::~DailyProgressStore() { Mivaro::SaveWriter::Flush(); }

std::shared_ptr<DailyProgressStore> DailyProgressStore::InDataDirectory() {
    try {
        return std::make_shared<DailyProgressStore>(fs::path(Mivaro::PlatformUtil::WritablePath()));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the daily puzzle's progress stays in memory: no data directory: ") + e.what());
        return nullptr;
    }
}

fs::path DailyProgressStore::CorruptPath(int n) const { return Mivaro::FileUtil::CorruptPath(_path, n); }

void DailyProgressStore::Load() {
    Mivaro::SaveWriter::Flush();  // a write still queued by an earlier store is the newest
    try {
        // A replacement cut off before its rename holds the newest record.
        if (Mivaro::FileUtil::RecoverTemporary(_path, MAX_FILE_SIZE,
                                               [](std::string_view text) { return DailyProgress::FromJson(text).has_value(); }))
            Engine::Log::Info("the daily puzzle's progress was brought back from " +
                              Mivaro::FileUtil::TemporaryPath(_path).filename().string());
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("the daily puzzle's cut-off save cannot be looked at: ") + e.what());
    }
    if (!Mivaro::FileUtil::Exists(_path)) return;
    std::vector<uint8_t> bytes;
    try {
        bytes = Mivaro::FileUtil::ReadAll(_path, MAX_FILE_SIZE);
    } catch (const Mivaro::FileError& e) {
        // Too large, or not a regular file: not a record. A file we may not read stays as it is.
        if (e.code == EACCES || e.code == EPERM) {
            Engine::Log::Error(std::string("the daily puzzle's progress may not be read: ") + e.what() +
                               "; the streak starts again and is not saved over it");
            _path.clear();
            return;
        }
        SetAside(e.what());
        return;
    } catch (const std::exception& e) {
        SetAside(e.what());
        return;
    }
    std::string problem;
    auto progress = DailyProgress::FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &problem);
    if (!progress) {
        SetAside(problem);
        return;
    }
    _progress = std::move(*progress);
}

void DailyProgressStore::SetAside(const std::string& why) {
    const std::string name = _path.filename().string();
    try {
        const auto aside = Mivaro::FileUtil::SetAside(_path, _path, MAX_CORRUPT_KEPT);
        Mivaro::FileUtil::SyncDirectory(_path.parent_path());
        if (aside)
            Engine::Log::Warning(name + " cannot be read (" + why + "); it is kept aside as " +
                                 aside->filename().string() + " and the daily streak starts again");
        else
            Engine::Log::Warning(name + " cannot be read (" + why + ") and " + std::to_string(MAX_CORRUPT_KEPT) +
                                 " unreadable copies are already kept aside; it is removed and the daily streak starts again");
    } catch (const std::exception& e) {
        Engine::Log::Error(name + " cannot be read (" + why + ") nor set aside: " + e.what() +
                           "; the daily streak starts again");
    }
}

DailyProgress::Solved DailyProgressStore::Solve(DailyProgress::Date date) {
    const DailyProgress::Solved solved = _progress.Solve(date);
    if (solved.firstTime) SaveInBackground();
    return solved;
}

bool DailyProgressStore::SaveInBackground() {
    if (_path.empty()) return false;  // a file we may not read is not replaced
    Mivaro::SaveWriter::Post(_path.string(), [path = _path, text = _progress.ToJson()] { return WriteFile(path, text); });
    return true;
}

bool DailyProgressStore::Save() {
    if (!SaveInBackground()) return false;
    Mivaro::SaveWriter::Flush();
    return Mivaro::SaveWriter::LastSucceeded(_path.string());
}

}  // namespace Pelloran
