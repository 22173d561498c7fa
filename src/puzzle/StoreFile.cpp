/*
 * Reads and writes the small text files of the stores, turning file errors into outcomes and log
 * lines. Load waits for queued writes, tries to bring back an interrupted replacement, then reads
 * the file and passes its text to the store's callback. A text that is refused or cannot be read
 * goes on to SetAside, except when permission is denied.
 */
#include "puzzle/StoreFile.h"

#include <cerrno>
#include <exception>

#include "core/FileUtil.h"
#include "core/SaveWriter.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Pelloran {

bool StoreFile::Write(const fs::path& path, const std::string& text, std::string_view subject) {
    try {
        Mivaro::FileUtil::ReplaceDurably(path, text);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(subject) + " was not saved: " + e.what());
        return false;
    }
}

StoreFile::Result StoreFile::Load(const fs::path& path, const std::function<bool(std::string_view)>& whole,
                                  const std::function<bool(std::string_view, std::string*)>& take) const {
    Mivaro::SaveWriter::Flush();  // a write still queued by an earlier store is the newest
    try {
        // A replacement cut off before its rename holds the newest record.
        if (Mivaro::FileUtil::RecoverTemporary(path, maxSize, whole))
            Engine::Log::Info(subject + " was brought back from " + Mivaro::FileUtil::TemporaryPath(path).filename().string());
    } catch (const std::exception& e) {
        // A failed recovery does not end the load: it goes on with whatever file is at path.
        Engine::Log::Warning("the cut-off save of " + subject + " cannot be looked at: " + e.what());
    }
    // Checked after the recovery, which may have just put the file there. The empty Result means
    // Missing.
    if (!Mivaro::FileUtil::Exists(path)) return {};
    std::string text;
    try {
        text = Mivaro::FileUtil::ReadText(path, maxSize);
    } catch (const Mivaro::FileError& e) {
        // Too large, or not a regular file: not a record. A file we may not read stays as it is.
        if (e.code == EACCES || e.code == EPERM) {
            Engine::Log::Error(subject + " may not be read: " + e.what() + "; " + restart + " and is not saved over it");
            return {Outcome::NotPermitted, {}};
        }
        return SetAside(path, e.what());
    } catch (const std::exception& e) {
        return SetAside(path, e.what());
    }
    std::string problem;
    if (!take(text, &problem)) return SetAside(path, problem);
    return {Outcome::Read, {}};
}

StoreFile::Result StoreFile::SetAside(const fs::path& path, const std::string& why) const {
    const std::string name = path.filename().string();
    // keptAs starts as the file's own name and changes only when a copy is kept, so a removal or a
    // failed move reports the original name.
    Result result{Outcome::SetAside, name};
    try {
        const auto aside = Mivaro::FileUtil::SetAside(path, path, maxKept);
        // The directory is synced because a rename or removal changes the directory's entries,
        // which a power loss could otherwise undo.
        Mivaro::FileUtil::SyncDirectory(path.parent_path());
        if (aside) {
            result.keptAs = aside->filename().string();
            Engine::Log::Warning(name + " cannot be read (" + why + "); it is kept aside as " + result.keptAs + " and " + restart);
        } else {
            Engine::Log::Warning(name + " cannot be read (" + why + ") and " + std::to_string(maxKept) +
                                 " unreadable copies are already kept aside; it is removed and " + restart);
        }
    } catch (const std::exception& e) {
        // The outcome stays SetAside here too, so the caller starts afresh just as after a
        // successful move.
        Engine::Log::Error(name + " cannot be read (" + why + ") nor set aside: " + e.what() + "; " + restart);
    }
    return result;
}

}  // namespace Pelloran
