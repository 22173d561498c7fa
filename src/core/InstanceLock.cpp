/*
 * Keeps a non-blocking flock on a file in the data directory, through a descriptor stored in
 * HeldFd. Acquire gives up any earlier lock, then reports a refusal by another holder apart from
 * other failures. Release closes the descriptor, which frees the lock, and may be called
 * repeatedly.
 */
#include "core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/FileUtil.h"

namespace Mivaro {
namespace {
int& HeldFd() {
    static int fd = -1;
    return fd;
}
}  // namespace

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& dir, std::string* error) {
    // Must come first: flock treats two opens of one file as separate holders, so a second Acquire
    // here would block itself.
    Release();
    FileUtil::TightenDirectory(dir);
    const std::filesystem::path file = dir / FILE_NAME;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    // The lock belongs to this open file: it goes with the process, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close() may change errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (error) *error = "the game is already running with the data directory " + dir.string();
            return Result::AlreadyRunning;
        }
        if (error) *error = "cannot lock " + file.string() + ": " + std::strerror(err);
        return Result::Unavailable;
    }
    HeldFd() = fd;
    return Result::Held;
}

void InstanceLock::Release() {
    int& fd = HeldFd();
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace Mivaro
