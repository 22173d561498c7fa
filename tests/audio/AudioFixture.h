/*
 * Gives an audio test a private environment: saves and assets go to a temporary directory,
 * settings and user data start from a known state, and sound runs on a virtual clock. The helpers
 * flip the switches in memory, put files under the asset root, read a save back from disk, and ask
 * the device which clips can be heard. A derived fixture has to run this SetUp before its own
 * steps, since those use the engine and the asset root prepared here.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "../engine/AudioTestClips.h"
#include "../engine/EngineFixture.h"
#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "platform/OsBridge.h"

namespace fs = std::filesystem;

// A headless scene on a 1/64 s virtual clock, a writable directory of its own (so saves can be
// seen), a scratch asset root, and the headless audio device.
class SoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::random_device rd;
        dir = fs::temp_directory_path() / ("wi-audio-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "assets");
        // Must come before UserData::Reload, which then looks in this test's empty directory and
        // not at a save left elsewhere.
        Platform::OsBridge::SetWritablePath(dir / "data");
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(dir / "assets");
        Mivaro::Settings::Reset();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0123"})"));
        Mivaro::UserData::Reload();
        Engine::Audio::Open(true);
        SetFrameTime(1.0f / 64.0f);
        Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& m) {
            if (level >= Engine::LogLevel::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        // Objects go first, while the device their sources play on is still open.
        Engine::World::Get().Reset();
        Engine::Audio::Close();
        Engine::Resources::ClearPrefabs();
        Mivaro::UserData::Reload();
        Mivaro::Settings::Reset();
        Engine::Resources::SetRoot(previousRoot);
        Platform::OsBridge::SetWritablePath({});
        std::error_code ec;
        // The error_code overload does not throw, so a file that cannot be deleted leaves a stray
        // directory, not a failed test.
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }

    Engine::HeadlessAudioDevice& Device() { return dynamic_cast<Engine::HeadlessAudioDevice&>(Engine::Audio::Device()); }
    fs::path SaveFile() const { return dir / "data" / Mivaro::UserData::FILE_NAME; }
    // Changes only the record in memory, so a test can still assert that no save file was written.
    void SetSwitches(bool music, bool effects) {
        Mivaro::UserData::Instance().setting.enable_bgm = music;
        Mivaro::UserData::Instance().setting.enable_se = effects;
    }
    // What the saved file says, read back from disk.
    Mivaro::UserData::Setting SavedSetting() {
        auto r = Mivaro::UserData::ReadSaveFile(SaveFile().string());
        EXPECT_EQ(r.status, Mivaro::UserData::ReadResult::Status::Ok) << r.error;
        return r.record ? r.record->setting : Mivaro::UserData::Setting{};
    }
    void WriteAsset(const std::string& relative, const std::vector<uint8_t>& bytes) {
        fs::path p = dir / "assets" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Voices that sound now, by clip name.
    std::vector<std::string> Sounding() {
        std::vector<std::string> out;
        // A negative pausedAt means the voice is not paused. The order is the device's, so tests
        // that expect several different clips sort the result.
        for (auto& v : Device().ActiveVoices())
            if (v.clock.pausedAt < 0 && v.volume > 0) out.push_back(v.clipName);
        return out;
    }
    int ChildCount(Engine::Component* c) const { return int(c->transform()->children().size()); }

    fs::path dir, previousRoot;
    std::vector<std::string> warnings;
};
