#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/DateUti.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/OsBridge.h"

namespace fs = std::filesystem;

inline const fs::path kSourceDir = WI_SOURCE_DIR;
// A password used only by the tests, so their fixed vectors do not depend on the shipped setting.
inline const char* kTestSettings = R"({"save_password":"TestPassword0123"})";
constexpr int64_t kFixedNow = 1700000000;

// Every core test gets its own writable directory, the shipped asset root, a fixed clock and
// the test password; nothing leaks from one test into the next.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("wi-core-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir / "data");
        Platform::OsBridge::SetWritablePath(dir / "data");
        Engine::Resources::SetRoot(kSourceDir / "assets");
        Mivaro::Settings::Reset();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(kTestSettings));
        Mivaro::DateUti::SetClock([] { return Mivaro::DateUti::Clock::time_point(std::chrono::seconds(kFixedNow)); });
        Mivaro::UserData::Reload();
        Mivaro::StringManager::stringTable.clear();
    }
    void TearDown() override {
        Mivaro::UserData::Reload();
        Mivaro::DateUti::SetClock(nullptr);
        Mivaro::Settings::Reset();
        Mivaro::StringManager::stringTable.clear();
        Engine::Log::SetSink(nullptr);
        Engine::Resources::SetRoot(kSourceDir / "assets");
        Platform::OsBridge::SetWritablePath({});
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

public:
    std::string SavePath() const { return (dir / "data" / Mivaro::UserData::FILE_NAME).string(); }

    static std::vector<uint8_t> ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const fs::path& p, const std::string& text) {
        WriteFile(p, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::string ReadText(const fs::path& p) {
        auto b = ReadFile(p);
        return std::string(b.begin(), b.end());
    }

    fs::path dir;
};
