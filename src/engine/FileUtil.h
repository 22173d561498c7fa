#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A failed file operation: the message names the operation and the file; `code` is the errno.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code;
    // The system's text for `code` ("No space left on device").
    std::string SystemText() const;
};

// A file's bytes mapped read-only and private: its pages are read from the file as they are
// touched, and count as the game's memory only while they are resident. Unmapped when the last
// reference goes.
class MappedFile {
public:
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    std::span<const uint8_t> bytes() const { return {_data, _size}; }
    // Hands the pages read so far back to the system (a later read brings them back from the
    // file): after a check that reads every byte once, only what is used again stays.
    void DropResident() const;

private:
    friend class FileUtil;
    MappedFile() = default;
    const uint8_t* _data = nullptr;
    size_t _size = 0;
    void* _map = nullptr;
};

// The system calls of a durable write, as the fault hook sees them.
enum class FileOp { Remove, Create, Write, Sync, Close, Rename, SyncDirectory, OpenRead, Link };

// The one way the game keeps files: every file it writes or reads in its own directories goes
// through here. Writes never follow a symbolic link and never share an existing file; reads never
// follow a link, never block (a FIFO, a device) and take a regular file under a size cap.
// Every failure throws FileError naming the file.
class FileUtil {
public:
    // Removes a stale `path`, then creates it afresh (owner read/write only, never through a
    // symbolic link, never sharing an existing file), writes the pieces in order, fsyncs, closes.
    static void WriteDurably(const std::filesystem::path& path, std::initializer_list<std::span<const uint8_t>> pieces);
    // Replaces `path` as a whole: the bytes go to TemporaryPath(path) (as WriteDurably), which is
    // renamed over `path`, and the directory is flushed. After a crash at any point the file is
    // either the old one or the new one (a complete temporary may be left: RecoverTemporary).
    static void ReplaceDurably(const std::filesystem::path& path, std::string_view text);
    // "<path>.tmp", the temporary a replacement is written through.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    // A temporary left by a replacement cut off before its rename is newer than `path`: when it is
    // whole (`whole` accepts its bytes) it is renamed over `path`; else it is removed. True when it
    // was recovered. Failures are thrown (the file stays as it was).
    static bool RecoverTemporary(const std::filesystem::path& path, size_t maxSize,
                                 const std::function<bool(std::string_view)>& whole);
    // Flushes a directory's entries (renames, new files) to disk.
    static void SyncDirectory(const std::filesystem::path& dir);
    // Atomically renames `from` over `to`.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames `from` to `to` only if `to` does not exist; false (nothing moved) when it does.
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file (or a link, never its target); a missing one is not an error.
    static void Remove(const std::filesystem::path& path);
    // Makes room for a new file at `path`: a file, link or FIFO there is removed, a directory is
    // set aside (SetAside with `path` as its base, 3 kept), since it may hold someone's files.
    static void ClearAway(const std::filesystem::path& path);
    // The whole file, refusing files larger than `maxSize` (EFBIG), a symbolic link (ELOOP), and
    // anything but a regular file (EINVAL: a FIFO or a device is never waited on).
    static std::vector<uint8_t> ReadAll(const std::filesystem::path& path, size_t maxSize);
    static std::string ReadText(const std::filesystem::path& path, size_t maxSize);
    // As ReadAll, but through symbolic links (the shipped data may link one file to another);
    // anything but a regular file is still refused (EINVAL) and never waited on.
    static std::vector<uint8_t> ReadRegularFile(const std::filesystem::path& path, size_t maxSize);
    // The same file mapped instead of read (an asset that is large and read here and there).
    static std::shared_ptr<const MappedFile> MapRegularFile(const std::filesystem::path& path, size_t maxSize);
    // Whether anything (a file, a directory, a dangling link) has this name.
    static bool Exists(const std::filesystem::path& path);
    // A directory owned by this user loses its group and other permissions (0700). A symbolic
    // link, or a directory of another user, is left as it is. False when it could not be done.
    static bool TightenDirectory(const std::filesystem::path& dir);
    // Makes `dir` (and its parents, 0700) when missing; true when it is then a real directory
    // (not a link) of this user, tightened to 0700.
    static bool MakeOwnDirectory(const std::filesystem::path& dir);

    // "<base>.corrupt", "<base>.corrupt.1", ...: the names a damaged file is kept under.
    static std::filesystem::path CorruptPath(const std::filesystem::path& base, int n);
    // Moves a damaged `file` to the first free CorruptPath of `base` (never overwriting one); when
    // `maxKept` are taken it is removed instead. The name it went to, or nullopt when removed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                                         const std::filesystem::path& base, int maxKept);

    // Opens a file to write to for a long time (a log): O_APPEND, and O_TRUNC when `truncate`;
    // created owner-only; never through a link, never a file with other names (hard links), never
    // another user's, never anything but a regular file (the open does not wait on a FIFO).
    // The descriptor is the caller's to close.
    static int OpenOwnFile(const std::filesystem::path& path, bool truncate);

    // Tests only: called before each system call above with its file. A non-zero result fails the
    // call with that errno, as the system would; the hook may also end the process there.
    using FaultHook = std::function<int(FileOp op, const std::filesystem::path& path)>;
    static void SetFaultHook(FaultHook hook);
};

}  // namespace Engine
