/*
 * Decides which directory each kind of file belongs in, creates it on demand and moves files out
 * of the data directory into their present places. Dir prefers the single directory, then the
 * environment through Resolve, then the account's home; an empty path means there is no place, and
 * nothing is created for it. MoveOldFiles walks a table of names and moves each file by rename,
 * copying only between file systems, and reports what it had to leave. SetSingleDir must come
 * before both, since it changes what Dir returns and turns the move off.
 */
#include "platform/UserDirs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

struct DirsState {
    std::mutex mutex;
    // Empty means the XDG places are in use.
    fs::path single;
};

DirsState& Dirs() {
    static DirsState s;
    return s;
}

struct PlaceBase {
    const char* variable;
    const char* underHome;
};

PlaceBase BaseOf(Place place) {
    switch (place) {
        case Place::Data: return {"XDG_DATA_HOME", ".local/share"};
        case Place::State: return {"XDG_STATE_HOME", ".local/state"};
        case Place::Cache: return {"XDG_CACHE_HOME", ".cache"};
        case Place::Config: return {"XDG_CONFIG_HOME", ".config"};
    }
    // Reached only by a value outside the enumerators.
    return {"XDG_DATA_HOME", ".local/share"};
}

// The account's home when $HOME is unset.
fs::path HomeOfAccount() {
    // The entry's strings live in this buffer, so the home is copied into the returned path before
    // the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* pw = nullptr;
    // A user without an entry gives a result of 0 and a null `pw`, so both are tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &pw) == 0 && pw && pw->pw_dir &&
        pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

// Without any home there is no place at all (never a shared directory such as /tmp).
fs::path Located(Place place) {
    fs::path dir = UserDirs::Resolve(place, [](const char* name) { return std::getenv(name); });
    if (!dir.empty()) return dir;
    if (fs::path home = HomeOfAccount(); !home.empty()) return home / BaseOf(place).underHome / UserDirs::APP_DIR;
    return {};
}

void Create(const fs::path& dir) {
    // A failure below is only logged, and Dir still returns the path; callers meet the error when
    // they use it.
    if (dir.empty() || Engine::FileUtil::Exists(dir)) return;
    // Owner-only, never through a link.
    if (!Engine::FileUtil::MakeOwnDirectory(dir))
        Engine::Log::Error("cannot create the directory " + dir.string() + ": " + std::strerror(errno));
}

bool Exists(const fs::path& p) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as existing and its name is not taken
    // for free.
    return ::lstat(p.c_str(), &st) == 0;
}

// Copies a regular file (not through a link, never over one) and removes the original: the move
// between file systems.
bool CopyThenRemove(const fs::path& from, const fs::path& to, std::string& why) {
    // O_NOFOLLOW makes a link fail here, and O_NONBLOCK keeps the open from hanging on a pipe. The
    // type is then checked on the open descriptor, so it concerns the very file being read.
    int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        why = "not a regular file";
        return false;
    }
    // O_EXCL fails if the name has appeared in the meantime. The copy is owner-only whatever the
    // mode of the original.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        why = std::strerror(errno);
        ::close(in);
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            why = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next round writes
        // the other 25536 from offset 40000.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                why = std::strerror(errno);
                break;
            }
            done += w;
        }
        // The break above leaves only the inner loop; this one ends the copy.
        if (!ok) break;
    }
    // The data has to be on the disk before the original is unlinked, or a power loss could take
    // both.
    if (ok && ::fsync(out) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    ::close(out);
    ::close(in);
    // A partial copy is removed, since the next attempt would find it and refuse to move the file.
    // The original is still in place.
    if (!ok) {
        ::unlink(to.c_str());
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

void MoveFile(const fs::path& from, const fs::path& to, std::vector<UserDirs::Moved>& out) {
    struct stat st {};
    // A file that is already gone is no problem and gets no line in the report.
    if (::lstat(from.c_str(), &st) != 0) return;
    if (!S_ISREG(st.st_mode)) {
        out.push_back({"left " + from.string() + " where it is: not a regular file", true});
        return;
    }
    if (Exists(to)) {
        out.push_back({"left " + from.string() + " where it is: " + to.string() + " exists", true});
        return;
    }
    // Never over what appeared at the target since the check above; across file systems the
    // file is copied.
    std::string why;
    bool moved = false;
    try {
        moved = Engine::FileUtil::RenameNoReplace(from, to);
        if (!moved) why = to.string() + " exists";
    } catch (const Engine::FileError& e) {
        // EXDEV says the two paths lie on different file systems, where a rename cannot work.
        if (e.code == EXDEV) moved = CopyThenRemove(from, to, why);
        else why = e.what();
    }
    if (moved) {
        try {
            // Both directories changed: one gained the name, the other lost it.
            Engine::FileUtil::SyncDirectory(to.parent_path());
            Engine::FileUtil::SyncDirectory(from.parent_path());
        } catch (const Engine::FileError&) {
            // Moved; only its flush to the disk could not be asked for.
        }
    }
    if (!moved) {
        out.push_back({"could not move " + from.string() + " to " + to.string() + ": " + why, true});
        return;
    }
    out.push_back({"moved " + from.string() + " to " + to.string(), false});
}

}  // namespace

fs::path UserDirs::Resolve(Place place, const Env& env) {
    const PlaceBase base = BaseOf(place);
    // Unset, empty and relative values are all passed over: with XDG_CACHE_HOME=cache and
    // HOME=/home/u, the cache is /home/u/.cache/wordisland.
    if (const char* xdg = env(base.variable); xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / APP_DIR;
    if (const char* home = env("HOME"); home && *home && fs::path(home).is_absolute())
        return fs::path(home) / base.underHome / APP_DIR;
    return {};
}

fs::path UserDirs::Home() {
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute()) return home;
    return HomeOfAccount();
}

fs::path UserDirs::Dir(Place place) {
    fs::path dir;
    {
        // The lock covers only the copy of the path, so looking up and creating directories
        // happens outside it.
        std::lock_guard lock(Dirs().mutex);
        dir = Dirs().single;
    }
    if (dir.empty()) dir = Located(place);
    Create(dir);
    return dir;
}

void UserDirs::SetSingleDir(const fs::path& dir) {
    std::lock_guard lock(Dirs().mutex);
    Dirs().single = dir;
}

const fs::path& UserDirs::SingleDir() { return Dirs().single; }

const std::vector<UserDirs::OldFile>& UserDirs::OldFiles() {
    static const std::vector<OldFile> files = {
        {"wordisland.log", Place::State, false},
        {"analytics.jsonl", Place::State, false},
        {"analytics.1.jsonl", Place::State, false},
        {"crashes", Place::State, true},
        {"remote_config.cache.json", Place::Cache, false},
        {"remote_config.json", Place::Config, false},
    };
    return files;
}

std::vector<UserDirs::Moved> UserDirs::MoveOldFiles() {
    std::vector<Moved> out;
    if (!SingleDir().empty()) return out;
    const fs::path data = Data();
    for (const OldFile& file : OldFiles()) {
        const fs::path from = data / file.name;
        struct stat st {};
        // Tested before Dir is called, so a place is not created for a file that does not exist.
        if (::lstat(from.c_str(), &st) != 0) continue;
        const fs::path place = Dir(file.place);
        std::error_code ec;
        // Two variables may name the same directory. Source and target would then be one file, and
        // the move would report it as a conflict.
        if (fs::equivalent(place, data, ec)) continue;
        const fs::path to = place / file.name;
        if (!file.directory) {
            MoveFile(from, to, out);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            out.push_back({"left " + from.string() + " where it is: not a directory", true});
            continue;
        }
        if (!Exists(to)) {
            Create(to);
        }
        // Entries move one by one, so reports join those already at the target. A name taken
        // there, or a subdirectory, stays behind and is reported.
        for (const auto& entry : fs::directory_iterator(from, ec)) MoveFile(entry.path(), to / entry.path().filename(), out);
        fs::remove(from, ec);  // only when it is empty now
    }
    return out;
}

}  // namespace Platform
