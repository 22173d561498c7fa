/*
 * Wraps POSIX file calls so that a failed one surfaces, in most methods, as a FileError holding
 * its errno. A durable replacement runs in a fixed order: the bytes are written and flushed under
 * a temporary name, the name is switched, then the directory is flushed; RecoverTemporary later
 * finishes or discards one that was cut short. Reads and long-lived opens take the descriptor
 * first and inspect that, so the checks and the later use concern the same file. The fault hook is
 * the one piece of shared mutable state, and it is reached without a lock.
 */
#include "engine/FileUtil.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace Engine {
namespace {

// At namespace scope, so it outlives the save writer, whose last jobs run at exit.
FileUtil::FaultHook g_hook;
FileUtil::FaultHook& Hook() { return g_hook; }

// Runs the fault hook before a system call; a non-zero result stands for the call's errno.
int Fault(FileOp op, const fs::path& path) {
    // An empty hook gives 0, so the real call goes ahead.
    auto& hook = Hook();
    return hook ? hook(op, path) : 0;
}

// The errno comes in as a value because building the message allocates and may change errno
// itself.
[[noreturn]] void Throw(const std::string& what, const fs::path& path, int err) {
    throw FileError(what + " " + path.string() + ": " + std::strerror(err), err);
}

// Owns a descriptor for one scope, so a throw cannot leak it. -1 means nothing is owned; setting
// it hands the descriptor to someone else.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string FileError::SystemText() const { return std::strerror(code); }

void FileUtil::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

void FileUtil::Remove(const fs::path& path) {
    int err = Fault(FileOp::Remove, path);
    // unlink refuses a directory, so one standing here ends in a FileError; ClearAway tests for
    // that case first.
    if (err == 0 && ::unlink(path.c_str()) != 0) err = errno;
    if (err != 0 && err != ENOENT) Throw("cannot remove", path, err);
}

void FileUtil::ClearAway(const fs::path& path) {
    struct stat st {};
    // lstat describes the link itself, so a link to a directory is not taken for one and goes to
    // Remove. A failed lstat goes there too, where a missing name is accepted.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        (void)SetAside(path, path, 3);
        return;
    }
    Remove(path);
}

void FileUtil::WriteDurably(const fs::path& path, std::initializer_list<std::span<const uint8_t>> pieces) {
    // A stale file (or a link or FIFO planted in its place) goes first; O_EXCL | O_NOFOLLOW then
    // make sure the bytes land in a new file of our own and nowhere else. A directory there stays
    // (it may hold someone's files) and the write fails, reported by its caller.
    Remove(path);
    Fd f;
    int err = Fault(FileOp::Create, path);
    if (err == 0) {
        f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (f.fd < 0) err = errno;
    }
    if (err != 0) Throw("cannot create", path, err);
    for (auto piece : pieces) {
        const uint8_t* p = piece.data();
        size_t left = piece.size();
        // write may accept fewer bytes than offered: of 10000 bytes, a first call taking 4096
        // leaves 5904 for the next round. An empty piece skips the loop.
        while (left > 0) {
            if ((err = Fault(FileOp::Write, path)) != 0) Throw("cannot write", path, err);
            ssize_t n = ::write(f.fd, p, left);
            if (n < 0) {
                // Interrupted before anything was written, so the same bytes are offered again.
                if (errno == EINTR) continue;
                Throw("cannot write", path, errno);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    // The flush has to come before ReplaceDurably renames the file; otherwise a crash could leave
    // the final name on incomplete data.
    err = Fault(FileOp::Sync, path);
    if (err == 0 && ::fsync(f.fd) != 0) err = errno;
    if (err != 0) Throw("cannot flush", path, err);
    // The descriptor leaves its owner before the checked close. A second close from the destructor
    // could hit a number another thread has since been given.
    int fd = f.fd;
    f.fd = -1;
    if ((err = Fault(FileOp::Close, path)) != 0) {
        ::close(fd);
        Throw("cannot close", path, err);
    }
    if (::close(fd) != 0) Throw("cannot close", path, errno);
}

void FileUtil::SyncDirectory(const fs::path& dir) {
    // parent_path() of a bare name such as "save.dat" is empty, and open fails on an empty path.
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    int err = Fault(FileOp::SyncDirectory, d);
    if (err != 0) Throw("cannot flush directory", d, err);
    Fd f;
    f.fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.fd < 0) Throw("cannot open directory", d, errno);
    // EINVAL means this descriptor does not support fsync, as with directories on some file
    // systems; that counts as done.
    if (::fsync(f.fd) != 0 && errno != EINVAL) Throw("cannot flush directory", d, errno);
}

void FileUtil::Rename(const fs::path& from, const fs::path& to) {
    int err = Fault(FileOp::Rename, from);
    if (err == 0 && std::rename(from.c_str(), to.c_str()) != 0) err = errno;
    if (err != 0) Throw("cannot rename", from, err);
}

bool FileUtil::RenameNoReplace(const fs::path& from, const fs::path& to) {
    // A hard link fails when `to` exists, so nothing is ever replaced; the old name goes after.
    int err = Fault(FileOp::Link, from);
    if (err == 0 && ::link(from.c_str(), to.c_str()) != 0) err = errno;
    // Nothing has moved yet; SetAside takes false as the cue to try its next name.
    if (err == EEXIST) return false;
    // link also refuses directories with EPERM on Linux, so a directory being set aside moves
    // through this branch.
    if (err == EPERM || err == EOPNOTSUPP || err == EXDEV) {
        // A file system without hard links: look first, then rename (one copy runs at a time).
        if (Exists(to)) return false;
        Rename(from, to);
        return true;
    }
    if (err != 0) Throw("cannot move", from, err);
    // Until this succeeds the file has both names, so an interruption here leaves an extra name
    // and loses no data.
    Remove(from);
    return true;
}

namespace {
std::vector<uint8_t> ReadWhole(const fs::path& path, size_t maxSize, bool followLinks);
}

std::vector<uint8_t> FileUtil::ReadAll(const fs::path& path, size_t maxSize) { return ReadWhole(path, maxSize, false); }

std::vector<uint8_t> FileUtil::ReadRegularFile(const fs::path& path, size_t maxSize) {
    return ReadWhole(path, maxSize, true);
}

namespace {
std::vector<uint8_t> ReadWhole(const fs::path& path, size_t maxSize, bool followLinks) {
    Fd f;
    int err = Fault(FileOp::OpenRead, path);
    if (err == 0) {
        // O_NONBLOCK: opening a FIFO with no writer, or a device, does not wait.
        f.fd = ::open(path.c_str(), O_RDONLY | (followLinks ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (f.fd < 0) err = errno;
    }
    if (err == ELOOP) throw FileError("a symbolic link stands in place of " + path.string(), ELOOP);
    if (err != 0) Throw("cannot open", path, err);
    struct stat st {};
    // Type and size come from the open descriptor, so renaming the path meanwhile does not change
    // what is checked.
    if (::fstat(f.fd, &st) != 0) Throw("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) throw FileError("not a regular file: " + path.string(), EINVAL);
    if (static_cast<uint64_t>(st.st_size) > maxSize) throw FileError("file too large: " + path.string(), EFBIG);
    // One byte more than the cap is asked for, so a file growing while it is read is still caught.
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw("cannot read", path, errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got > maxSize) throw FileError("file too large: " + path.string(), EFBIG);
        // With a size of 10 and a cap of 16 the buffer starts at 11. If the file has grown to 20,
        // the first read may fill 11, the buffer becomes min(22, 17) = 17, and 6 more bytes make
        // 17, which exceeds the cap and throws.
        if (got == data.size()) data.resize(std::min(data.size() * 2, maxSize + 1));
    }
    // Drops the spare byte, and more if the file shrank after fstat.
    data.resize(got);
    return data;
}
}  // namespace

MappedFile::~MappedFile() {
    // An empty file has no mapping, so there is nothing to unmap.
    if (_map) ::munmap(_map, _size);
}

void MappedFile::DropResident() const {
    if (_map) (void)::madvise(_map, _size, MADV_DONTNEED);
}

std::shared_ptr<const MappedFile> FileUtil::MapRegularFile(const fs::path& path, size_t maxSize) {
    Fd f;
    int err = Fault(FileOp::OpenRead, path);
    if (err == 0) {
        f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (f.fd < 0) err = errno;
    }
    if (err != 0) Throw("cannot open", path, err);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Throw("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) throw FileError("not a regular file: " + path.string(), EINVAL);
    if (static_cast<uint64_t>(st.st_size) > maxSize) throw FileError("file too large: " + path.string(), EFBIG);
    // The constructor is private, which rules out make_shared. Allocating before mmap also means a
    // failed allocation has no mapping to leak.
    std::shared_ptr<MappedFile> mapped(new MappedFile());
    // mmap rejects a length of zero; an empty file is returned as an empty span instead.
    if (st.st_size == 0) return mapped;
    void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, f.fd, 0);
    if (map == MAP_FAILED) Throw("cannot map", path, errno);
    // The fields are set only once mmap has succeeded. The mapping stays valid after f closes the
    // descriptor.
    mapped->_map = map;
    mapped->_data = static_cast<const uint8_t*>(map);
    mapped->_size = size_t(st.st_size);
    return mapped;
}

std::string FileUtil::ReadText(const fs::path& path, size_t maxSize) {
    const std::vector<uint8_t> bytes = ReadAll(path, maxSize);
    return std::string(bytes.begin(), bytes.end());
}

// The suffix keeps the temporary in the same directory, so the rename stays within one directory.
fs::path FileUtil::TemporaryPath(const fs::path& path) { return fs::path(path.string() + ".tmp"); }

void FileUtil::ReplaceDurably(const fs::path& path, std::string_view text) {
    const fs::path tmp = TemporaryPath(path);
    try {
        WriteDurably(tmp, {std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())});
        Rename(tmp, path);
    } catch (...) {
        ::unlink(tmp.c_str());
        // The temporary was unlinked directly, not with Remove, whose own exception would replace
        // the one passed on here.
        throw;
    }
    // Outside the try because the temporary is gone by now. A throw from here means the new
    // content is in place but its name may not be on disk yet.
    SyncDirectory(path.parent_path());
}

bool FileUtil::RecoverTemporary(const fs::path& path, size_t maxSize,
                                const std::function<bool(std::string_view)>& whole) {
    const fs::path tmp = TemporaryPath(path);
    if (!Exists(tmp)) return false;
    bool ok = false;
    try {
        const std::string text = ReadText(tmp, maxSize);
        ok = whole(text);
    } catch (const FileError& e) {
        // A permission error says nothing about the content, so the temporary is kept and the
        // caller is told.
        if (e.code == EACCES || e.code == EPERM) throw;
    } catch (const std::exception&) {
        // Not a regular file, too large: not a replacement of ours.
    }
    if (!ok) {
        Remove(tmp);
        return false;
    }
    Rename(tmp, path);
    SyncDirectory(path.parent_path());
    return true;
}

bool FileUtil::MakeOwnDirectory(const fs::path& dir) {
    std::error_code ec;
    if (!Exists(dir)) {
        // Each missing parent is made 0700 (the umask may take more away, never less).
        fs::path partial;
        for (const auto& part : dir) {
            partial /= part;
            // For "/a/b" the steps are "/", "/a" and "/a/b"; the root has no filename and is
            // skipped. EEXIST is accepted since another process may create the directory between
            // the test and mkdir.
            if (partial.has_filename() && !Exists(partial) && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    Fd f;
    f.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.fd < 0) return false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // Mode 0755 has group and other bits (055) and becomes 0700. Owner bits are kept, not added:
    // 0555 becomes 0500.
    if ((st.st_mode & 077) != 0 && ::fchmod(f.fd, st.st_mode & 0700) != 0) return false;
    return true;
}

fs::path FileUtil::CorruptPath(const fs::path& base, int n) {
    return fs::path(base.string() + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n)));
}

std::optional<fs::path> FileUtil::SetAside(const fs::path& file, const fs::path& base, int maxKept) {
    // With maxKept 3 the suffixes tried are ".corrupt", ".corrupt.1" and ".corrupt.2"; with 0 the
    // loop is skipped and the file is removed.
    for (int n = 0; n < maxKept; ++n) {
        const fs::path aside = CorruptPath(base, n);
        if (RenameNoReplace(file, aside)) return aside;
    }
    // A directory standing in the file's place cannot be unlinked; an empty one is removed.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // rmdir deletes only an empty directory, so one with contents survives and the error is
        // thrown.
        if (::rmdir(file.c_str()) == 0) return std::nullopt;
        Throw("cannot remove", file, errno);
    }
    Remove(file);
    return std::nullopt;
}

int FileUtil::OpenOwnFile(const fs::path& path, bool truncate) {
    int err = Fault(FileOp::Create, path);
    int fd = -1;
    if (err == 0) {
        // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) err = errno;
    }
    if (err == ELOOP) throw FileError("a symbolic link stands in place of " + path.string(), ELOOP);
    if (err != 0) Throw("cannot open", path, err);
    Fd f;
    f.fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) Throw("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) throw FileError("not a regular file: " + path.string(), EINVAL);
    if (st.st_uid != ::geteuid()) throw FileError("another user's file: " + path.string(), EPERM);
    // Writing or truncating would also change what the other names show.
    if (st.st_nlink != 1) throw FileError("a file with other names: " + path.string(), EMLINK);
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) Throw("cannot protect", path, errno);
    // Emptying waits until every check has passed; O_TRUNC in the open would have emptied a file
    // that is then refused.
    if (truncate && ::ftruncate(fd, 0) != 0) Throw("cannot empty", path, errno);
    const int flags = ::fcntl(fd, F_GETFL);
    // Only the open needed O_NONBLOCK; the other flags, O_APPEND among them, are kept.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The caller owns the descriptor from here, so the destructor must not close it.
    f.fd = -1;
    return fd;
}

bool FileUtil::Exists(const fs::path& path) {
    std::error_code ec;
    // With an error code passed in, a lookup that fails for another reason, such as an
    // unsearchable parent, gives false instead of throwing.
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileUtil::TightenDirectory(const fs::path& dir) {
    Fd f;
    f.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.fd < 0) return false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || st.st_uid != ::geteuid()) return false;
    // Already private, so no chmod is needed.
    if ((st.st_mode & 077) == 0) return true;
    return ::fchmod(f.fd, st.st_mode & 0700) == 0;
}

}  // namespace Engine
