#include "core/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Mivaro {
namespace {

[[noreturn]] void Throw(const std::string& what, const fs::path& path, int err) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void FileUtil::WriteDurably(const fs::path& path, std::initializer_list<std::span<const uint8_t>> pieces) {
    Fd f;
    f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (f.fd < 0) Throw("cannot create", path, errno);
    for (auto piece : pieces) {
        const uint8_t* p = piece.data();
        size_t left = piece.size();
        while (left > 0) {
            ssize_t n = ::write(f.fd, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                Throw("cannot write", path, errno);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (::fsync(f.fd) != 0) Throw("cannot flush", path, errno);
    int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) Throw("cannot close", path, errno);
}

void FileUtil::SyncDirectory(const fs::path& dir) {
    Fd f;
    f.fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.fd < 0) Throw("cannot open directory", dir, errno);
    if (::fsync(f.fd) != 0 && errno != EINVAL) Throw("cannot flush directory", dir, errno);
}

void FileUtil::Rename(const fs::path& from, const fs::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) Throw("cannot rename", from, errno);
}

std::vector<uint8_t> FileUtil::ReadAll(const fs::path& path, size_t maxSize) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) Throw("cannot open", path, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Throw("cannot inspect", path, errno);
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("not a regular file: " + path.string());
    if (static_cast<uint64_t>(st.st_size) > maxSize) throw std::runtime_error("file too large: " + path.string());
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw("cannot read", path, errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    return data;
}

bool FileUtil::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace Mivaro
