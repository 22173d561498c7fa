#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DateUti.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/OsBridge.h"
#include "support/GameDirs.h"

namespace fs = std::filesystem;

inline const fs::path kSourceDir = WI_SOURCE_DIR;
// A password used only by the tests, so their fixed vectors do not depend on the shipped setting.
inline const char* kTestSettings = R"({"save_password":"TestPassword0123"})";
constexpr int64_t kFixedNow = 1700000000;

// Every core test gets its own writable directory (`dir / "data"`), the shipped asset root, a
// fixed clock and the test password; nothing leaks from one test into the next.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dirs = std::make_unique<Support::GameDirs>("wi-core", Support::GameDirs::Assets::Shipped);
        dir = dirs->root();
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
        dirs.reset();
    }

public:
    std::string SavePath() const { return dirs->SaveFile().string(); }

    static std::vector<uint8_t> ReadFile(const fs::path& p) { return Support::ReadBytes(p); }
    static void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) { Support::WriteFile(p, bytes); }
    static void WriteText(const fs::path& p, const std::string& text) { Support::WriteFile(p, text); }
    static std::string ReadText(const fs::path& p) { return Support::ReadText(p); }

    std::unique_ptr<Support::GameDirs> dirs;
    fs::path dir;
};
