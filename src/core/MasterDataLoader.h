#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Mivaro {

// Encrypted text documents: 16-byte salt, 16-byte IV, then the cipher text to the end.
class MasterDataLoader {
public:
    static constexpr size_t HEADER_SIZE = 32;
    // Larger master files are refused as damaged.
    static constexpr size_t MAX_FILE_SIZE = 32u * 1024u * 1024u;

    // The decrypted text of the resource at `path`; nothing when it is missing or unreadable.
    static std::optional<std::string> Load(const std::string& path);
    // The decrypted text of master-file bytes; nothing on any failure.
    static std::optional<std::string> Load(std::span<const uint8_t> bytes);
    // Writes `data` encrypted to the file `path` (through path + ".tmp"); true on success.
    static bool Save(std::string_view data, const std::string& path);

    // The same layout with errors: Decode throws (CryptoError or std::runtime_error) with the reason.
    static std::string Decode(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> Encode(std::string_view data);
};

}  // namespace Mivaro
