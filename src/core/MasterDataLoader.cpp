/*
 * Packs text into salt, IV and cipher text, and unpacks it again. Both Load forms go through
 * Decode and turn its exceptions into an empty result. Save puts the same layout on disk through a
 * temporary file, a rename and a directory flush, in that order.
 */
#include "core/MasterDataLoader.h"

#include <filesystem>
#include <stdexcept>

#include "core/CryptoUtil.h"
#include "core/FileUtil.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace Mivaro {

std::string MasterDataLoader::Decode(std::span<const uint8_t> bytes) {
    // Guards the subspan calls below, which are undefined past the end; exactly 32 bytes passes
    // and gives Decrypt an empty cipher text.
    if (bytes.size() < HEADER_SIZE) throw std::runtime_error("shorter than the 32-byte salt and IV");
    auto salt = bytes.subspan(0, CryptoUtil::SALT_SIZE);
    auto iv = bytes.subspan(CryptoUtil::SALT_SIZE, CryptoUtil::IV_SIZE);
    return CryptoUtil::Decrypt(bytes.subspan(HEADER_SIZE), salt, iv);
}

std::vector<uint8_t> MasterDataLoader::Encode(std::string_view data) {
    std::vector<uint8_t> salt, iv;
    std::vector<uint8_t> cipher = CryptoUtil::Encrypt(data, salt, iv);
    std::vector<uint8_t> out;
    out.reserve(HEADER_SIZE + cipher.size());
    out.insert(out.end(), salt.begin(), salt.end());
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), cipher.begin(), cipher.end());
    return out;
}

std::optional<std::string> MasterDataLoader::Load(const std::string& path) {
    auto bytes = Engine::Resources::LoadBytes(path);
    if (!bytes) return std::nullopt;
    return Load(std::span<const uint8_t>(*bytes));
}

std::optional<std::string> MasterDataLoader::Load(std::span<const uint8_t> bytes) {
    try {
        if (bytes.size() > MAX_FILE_SIZE) return std::nullopt;
        return Decode(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool MasterDataLoader::Save(std::string_view data, const std::string& path) {
    try {
        std::vector<uint8_t> salt, iv;
        std::vector<uint8_t> cipher = CryptoUtil::Encrypt(data, salt, iv);
        // Gives up before any file is touched, so an existing target stays as it was.
        if (cipher.empty()) return false;
        fs::path target(path);
        fs::path tmp(path + ".tmp");
        FileUtil::WriteDurably(tmp, {salt, iv, cipher});
        // rename() replaces the target atomically: there is no moment without a file.
        FileUtil::Rename(tmp, target);
        // The rename is a change to the directory, so without this flush a power cut could undo it
        // after Save had reported success.
        FileUtil::SyncDirectory(target.parent_path());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Mivaro
