/*
 * Wraps POSIX file calls and turns a failed one into a FileError with the errno and the path,
 * except in TightenDirectory, which answers false. The operations named in FileOp ask the fault
 * hook first; a non-zero answer replaces the system call and its errno, so simulated and real
 * failures take the same route. A durable replacement takes three steps in order: WriteDurably on
 * a temporary file, Rename over the target, SyncDirectory on the parent. Open descriptors sit in
 * an Fd guard, so a throw midway still closes them.
 */
#include "core/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace Mivaro {
namespace {

// At namespace scope, so it outlives the save writer, whose last jobs run at exit.
FileUtil::FaultHook g_hook;
FileUtil::FaultHook& Hook() { return g_hook; }

// Runs the fault hook before a system call; a non-zero result stands for the call's errno.
int Fault(FileOp op, const fs::path& path) {
    auto& hook = Hook();
    return hook ? hook(op, path) : 0;
}

// Takes the errno as a value, since building the message could overwrite the global one.
[[noreturn]] void Throw(const std::string& what, const fs::path& path, int err) {
    throw FileError(what + " " + path.string() + ": " + std::strerror(err), err);
}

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
    if (err == 0 && ::unlink(path.c_str()) != 0) err = errno;
    // A file that is already gone counts as removed, which lets WriteDurably call this without
    // looking first.
    if (err != 0 && err != ENOENT) Throw("cannot remove", path, err);
}

void FileUtil::WriteDurably(const fs::path& path, std::initializer_list<std::span<const uint8_t>> pieces) {
    // A stale file (or a link planted in its place) goes first; O_EXCL | O_NOFOLLOW then make
    // sure the bytes land in a new file of our own and nowhere else.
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
        // write() may accept less than it was given: if it takes 4 of 10 bytes, p moves on by 4
        // and the next round offers the other 6.
        while (left > 0) {
            if ((err = Fault(FileOp::Write, path)) != 0) Throw("cannot write", path, err);
            ssize_t n = ::write(f.fd, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                Throw("cannot write", path, errno);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    err = Fault(FileOp::Sync, path);
    if (err == 0 && ::fsync(f.fd) != 0) err = errno;
    if (err != 0) Throw("cannot flush", path, err);
    // The descriptor leaves the guard before it is closed, so it is closed once and an error from
    // close() can be reported; the destructor would drop that error.
    int fd = f.fd;
    f.fd = -1;
    if ((err = Fault(FileOp::Close, path)) != 0) {
        ::close(fd);
        Throw("cannot close", path, err);
    }
    if (::close(fd) != 0) Throw("cannot close", path, errno);
}

void FileUtil::SyncDirectory(const fs::path& dir) {
    // The parent of a bare file name such as "a.dat" is an empty path, which open() rejects, so it
    // becomes ".".
    const fs::path d = dir.empty() ? fs::path(".") : dir;
    int err = Fault(FileOp::SyncDirectory, d);
    if (err != 0) Throw("cannot flush directory", d, err);
    Fd f;
    f.fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.fd < 0) Throw("cannot open directory", d, errno);
    // EINVAL means this kind of descriptor cannot be synced, so it is not treated as a failed
    // flush.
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
    if (err == EEXIST) return false;
    if (err == EPERM || err == EOPNOTSUPP || err == EXDEV) {
        // A file system without hard links: look first, then rename (one copy runs at a time).
        if (Exists(to)) return false;
        Rename(from, to);
        return true;
    }
    if (err != 0) Throw("cannot move", from, err);
    // Until this call both names lead to the same file, so a stop in between loses no data.
    Remove(from);
    return true;
}

std::vector<uint8_t> FileUtil::ReadAll(const fs::path& path, size_t maxSize) {
    Fd f;
    int err = Fault(FileOp::OpenRead, path);
    if (err == 0) {
        f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (f.fd < 0) err = errno;
    }
    if (err != 0) Throw("cannot open", path, err);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Throw("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("not a regular file: " + path.string());
    // Checked before the buffer is allocated, so the size of the file cannot force a huge
    // allocation.
    if (static_cast<uint64_t>(st.st_size) > maxSize) throw std::runtime_error("file too large: " + path.string());
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw("cannot read", path, errno);
        }
        // The file shrank after fstat(): with 100 bytes expected and 60 read, the result is cut to
        // 60.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    return data;
}

// Looks at the link itself, so a symbolic link with no target still counts as existing.
bool FileUtil::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileUtil::TightenDirectory(const fs::path& dir) {
    Fd f;
    f.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.fd < 0) return false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) == 0) return true;
    // Mode 0755 has 055 in common with 077, so it is cut to 0700; the change goes through the
    // descriptor that was checked, not through the path again.
    return ::fchmod(f.fd, st.st_mode & 0700) == 0;
}

}  // namespace Mivaro
