#include "puzzle/PlayerRecordStore.h"

#include <cerrno>
#include <exception>

#include "core/FileUtil.h"
#include "core/PlatformUtil.h"
#include "core/SaveWriter.h"
#include "core/StorageNotices.h"
#include "engine/Log.h"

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
    Mivaro::SaveWriter::Flush();  // a write still queued by an earlier store is the newest
    try {
        if (Mivaro::FileUtil::RecoverTemporary(_path, MAX_FILE_SIZE,
                                               [](std::string_view text) { return PlayerRecord::FromJson(text).has_value(); }))
            Engine::Log::Info("the player's record was brought back from " + Mivaro::FileUtil::TemporaryPath(_path).filename().string());
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("the player's cut-off record cannot be looked at: ") + e.what());
    }
    if (!Mivaro::FileUtil::Exists(_path)) return;
    std::string text;
    try {
        text = Mivaro::FileUtil::ReadText(_path, MAX_FILE_SIZE);
    } catch (const Mivaro::FileError& e) {
        if (e.code == EACCES || e.code == EPERM) {
            Engine::Log::Error(std::string("the player's record may not be read: ") + e.what() +
                               "; it starts again and is not saved over it");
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
    auto record = PlayerRecord::FromJson(text, &problem);
    if (!record) {
        SetAside(problem);
        return;
    }
    _record = std::move(*record);
}

void PlayerRecordStore::SetAside(const std::string& why) {
    const std::string name = _path.filename().string();
    std::string keptAs;
    try {
        const auto aside = Mivaro::FileUtil::SetAside(_path, _path, MAX_CORRUPT_KEPT);
        Mivaro::FileUtil::SyncDirectory(_path.parent_path());
        if (aside) keptAs = aside->filename().string();
        Engine::Log::Warning(name + " cannot be read (" + why + "); " +
                             (aside ? "it is kept aside as " + keptAs : std::string("enough unreadable copies are kept, it is removed")) +
                             " and the record starts again");
    } catch (const std::exception& e) {
        Engine::Log::Error(name + " cannot be read (" + why + ") nor set aside: " + e.what() + "; the record starts again");
    }
    Mivaro::StorageNotices::Post(Mivaro::StorageNoticeKind::RecordReset, keptAs.empty() ? name : keptAs);
}

bool PlayerRecordStore::SaveInBackground() {
    if (_path.empty()) return false;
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
