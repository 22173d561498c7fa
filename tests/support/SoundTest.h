#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "support/AudioClips.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;

namespace Support {

// The clips that can be heard now on the headless audio device: voices playing, not paused, not
// silent.
inline std::vector<std::string> Sounding() {
    std::vector<std::string> out;
    for (auto& v : dynamic_cast<Engine::HeadlessAudioDevice&>(Engine::Audio::Device()).ActiveVoices())
        if (v.clock.pausedAt < 0 && v.volume > 0) out.push_back(v.clipName);
    return out;
}

}  // namespace Support

// A headless scene on a 1/64 s virtual clock (or `frameTime`), a writable directory of its own
// (so saves can be seen), a scratch asset root (or the shipped assets), a save password, the
// headless audio device, and the warnings logged.
class SoundTest : public HeadlessAppTest {
protected:
    explicit SoundTest(std::string dirPrefix = "wi-audio", Support::GameDirs::Assets assets = Support::GameDirs::Assets::Scratch,
                       float frameTime = 1.0f / 64.0f)
        : HeadlessAppTest(frameTime), _dirPrefix(std::move(dirPrefix)), _assets(assets) {}

    void SetUp() override {
        HeadlessAppTest::SetUp();
        dirs = std::make_unique<Support::GameDirs>(_dirPrefix, _assets);
        Mivaro::Settings::Reset();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0123"})"));
        Mivaro::UserData::Reload();
        Engine::Audio::Open(true);
        Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& m) {
            if (level >= Engine::LogLevel::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        Engine::Audio::Close();
        Engine::Resources::ClearPrefabs();
        dirs.reset();
        Mivaro::Settings::Reset();
        HeadlessAppTest::TearDown();
    }

    Engine::HeadlessAudioDevice& Device() { return dynamic_cast<Engine::HeadlessAudioDevice&>(Engine::Audio::Device()); }
    fs::path SaveFile() const { return dirs->SaveFile(); }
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
    void WriteAsset(const std::string& relative, const std::vector<uint8_t>& bytes) { dirs->WriteAsset(relative, bytes); }
    // Voices that sound now, by clip name.
    static std::vector<std::string> Sounding() { return Support::Sounding(); }
    int ChildCount(Engine::Component* c) const { return int(c->transform()->children().size()); }

    std::unique_ptr<Support::GameDirs> dirs;
    std::vector<std::string> warnings;

private:
    std::string _dirPrefix;
    Support::GameDirs::Assets _assets;
};
