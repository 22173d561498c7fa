#include "core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The lock file, never through a link and never anything but a regular file; -1 with errno.
int Open(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
}  // namespace

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& dir, std::string* error) {
    Release();
    if (dir.empty()) {
        if (error) *error = "there is no data directory";
        return Result::Unavailable;
    }
    FileUtil::TightenDirectory(dir);
    const std::filesystem::path file = dir / FILE_NAME;
    int fd = Open(file);
    if (fd < 0 && (errno == ELOOP || errno == EISDIR || errno == EINVAL || errno == ENXIO)) {
        // Something else stands in the lock's place (a link, a directory, a FIFO): it is kept
        // aside, so that every copy locks the same real file.
        try {
            (void)FileUtil::SetAside(file, file, 3);
        } catch (const std::exception&) {
        }
        fd = Open(file);
    }
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    // The lock belongs to this open file: it goes with the process, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
