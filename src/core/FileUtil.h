#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mivaro {

// A failed file operation: the message names the operation and the file; `code` is the errno.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code;
    // The system's text for `code` ("No space left on device").
    std::string SystemText() const;
};

// The system calls of a durable write, as the fault hook sees them.
enum class FileOp { Remove, Create, Write, Sync, Close, Rename, SyncDirectory, OpenRead, Link };

// Small file helpers for durable writes. Every failure throws FileError naming the file.
class FileUtil {
public:
    // Removes a stale `path`, then creates it afresh (owner read/write only, never through a
    // symbolic link, never sharing an existing file), writes the pieces in order, fsyncs, closes.
    static void WriteDurably(const std::filesystem::path& path, std::initializer_list<std::span<const uint8_t>> pieces);
    // Flushes a directory's entries (renames, new files) to disk.
    static void SyncDirectory(const std::filesystem::path& dir);
    // Atomically renames `from` over `to`.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames `from` to `to` only if `to` does not exist; false (nothing moved) when it does.
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file; a missing one is not an error.
    static void Remove(const std::filesystem::path& path);
    // The whole file, refusing files larger than `maxSize`.
    static std::vector<uint8_t> ReadAll(const std::filesystem::path& path, size_t maxSize);
    static bool Exists(const std::filesystem::path& path);
    // A directory owned by this user loses its group and other permissions (0700). A symbolic
    // link, or a directory of another user, is left as it is. False when it could not be done.
    static bool TightenDirectory(const std::filesystem::path& dir);

    // Tests only: called before each system call above with its file. A non-zero result fails the
    // call with that errno, as the system would; the hook may also end the process there.
    using FaultHook = std::function<int(FileOp op, const std::filesystem::path& path)>;
    static void SetFaultHook(FaultHook hook);
};

}  // namespace Mivaro
