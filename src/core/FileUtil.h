#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Mivaro {

// Small file helpers for durable writes. Every failure throws std::runtime_error naming the file.
class FileUtil {
public:
    // Creates or truncates `path` (owner read/write only), writes the pieces in order, fsyncs, closes.
    static void WriteDurably(const std::filesystem::path& path, std::initializer_list<std::span<const uint8_t>> pieces);
    // Flushes a directory's entries (renames, new files) to disk.
    static void SyncDirectory(const std::filesystem::path& dir);
    // Atomically renames `from` over `to`.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // The whole file, refusing files larger than `maxSize`.
    static std::vector<uint8_t> ReadAll(const std::filesystem::path& path, size_t maxSize);
    static bool Exists(const std::filesystem::path& path);
};

}  // namespace Mivaro
