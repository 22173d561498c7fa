/*
 * Points the process-wide platform services at objects the fixture owns, so a test can steer and
 * inspect them. SetUp installs the OS recorder, the wall clock and the log sink, and TearDown
 * takes them out again, because those settings outlive a single test. In between, a test moves
 * time by assigning `now`, runs posted calls with Frame, and reads `os` and `log`.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "platform/Analytics.h"
#include "platform/OsBridge.h"
#include "platform/PluginRegistry.h"
#include "platform/RemoteConfigService.h"
#include "platform/Services.h"
#include "platform/WallClock.h"
#include "support/RecordingOsCalls.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

inline const fs::path kSourceDir = WI_SOURCE_DIR;
constexpr int64_t kDay = 24 * 60 * 60;
// 2026-12-23T18:00:00Z
constexpr int64_t kStartTime = 1798048800;

// Each test gets its own data directory, a recording OS, a settable wall clock, the shipped
// assets and a captured log; every platform service starts from nothing.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        data = dir / "data";
        fs::create_directories(data);
        Platform::OsBridge::SetWritablePath(data);
        os = std::make_shared<RecordingOsCalls>();
        Platform::OsBridge::SetCalls(os);
        Platform::OsBridge::SetLinks({});
        Engine::Resources::SetRoot(kSourceDir / "assets");
        now = kStartTime;
        // The lambda reads `now` at each call, so adding kDay moves the clock 86400 seconds ahead.
        // It holds `this`, hence the reset in TearDown.
        Platform::WallClock::SetForTests([this] { return now; });
        Platform::Services::Reset();
        Platform::RemoteConfigService::Reset();
        Platform::Analytics::SetSink(nullptr);
        Platform::PluginRegistry::RestoreDefaults();
        Engine::MainThread::Clear();
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { log.push_back(m); });
    }
    void TearDown() override {
        // Calls still queued are dropped before the services they may refer to are reset.
        Engine::MainThread::Clear();
        Engine::Log::SetSink(nullptr);
        Platform::PluginRegistry::RestoreDefaults();
        Platform::Analytics::SetSink(nullptr);
        Platform::RemoteConfigService::Reset();
        Platform::Services::Reset();
        Platform::WallClock::SetForTests(nullptr);
        Platform::OsBridge::SetLinks({});
        Platform::OsBridge::SetCalls(nullptr);
        Platform::OsBridge::SetWritablePath({});
        Engine::Resources::SetRoot(kSourceDir / "assets");
    }

    // One frame of the main thread's queue: what was posted before now runs.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Engine::MainThread::RunPending();
    }
    // Runs the dependency check to its answer.
    Platform::DependencyStatus CheckServices() {
        Platform::DependencyStatus status{};
        // The callback writes to a local by reference, so it has to run within the Frame below;
        // until it does, `status` keeps its value-initialised state.
        Platform::Services::CheckDependencies([&](Platform::DependencyStatus s) { status = s; });
        Frame();
        return status;
    }

    static void WriteText(const fs::path& p, const std::string& text) { Support::WriteFile(p, text); }
    static std::string ReadText(const fs::path& p) { return Support::ReadText(p); }
    static std::vector<std::string> ReadLines(const fs::path& p) {
        // A file that cannot be opened gives no lines, and a closing newline adds no empty one:
        // "a\nb\n" gives two.
        std::ifstream in(p, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

public:
    // Declared first and so destroyed last: the directory outlasts the other members.
    Support::TempDir temp{"wi-platform"};
    fs::path dir, data;
    std::shared_ptr<RecordingOsCalls> os;
    int64_t now = kStartTime;
    std::vector<std::string> log;
};
