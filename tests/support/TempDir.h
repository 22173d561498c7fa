#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"

namespace Support {

// Writes a file, making its folders (a path that cannot be written is left alone).
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline std::string ReadText(const std::filesystem::path& path) {
    auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A fresh, empty directory of its own under the system's temporary directory, named after the
// running test (so parallel suites never share one); removed with everything in it at the end,
// also where a test took its permissions away.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "wi") {
        std::string test = "none";
        if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            test = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : test)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + test + "-" + std::to_string(rd()));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(_path, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }
    // Writes `bytes` to `relative` under the directory and returns the full path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
        WriteFile(_path / relative, bytes);
        return _path / relative;
    }
    std::filesystem::path Write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) const {
        WriteFile(_path / relative, bytes);
        return _path / relative;
    }

private:
    std::filesystem::path _path;
};

// The asset root points at `root` while this lives; the previous root comes back after.
class ScopedAssetRoot {
public:
    explicit ScopedAssetRoot(const std::filesystem::path& root) : _previous(Engine::Resources::Root()) {
        Engine::Resources::SetRoot(root);
    }
    ~ScopedAssetRoot() { Engine::Resources::SetRoot(_previous); }
    ScopedAssetRoot(const ScopedAssetRoot&) = delete;
    ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

private:
    std::filesystem::path _previous;
};

// The shipped assets of the source tree.
inline std::filesystem::path ShippedAssets() { return std::filesystem::path(WI_SOURCE_DIR) / "assets"; }

}  // namespace Support
