/*
 * Loads a Home scene built from the audio prefab and drives the effects' manager and the music
 * manager side by side. Effects are checked by counting the sources each call to Play adds, music
 * by the names of what is sounding after a number of steps. The last test plays nothing: it
 * measures the shipped files and applies the configured volumes to compare effects with music.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/prefabs/AudioPrefabs.h"
#include "core/Constants.h"
#include "core/Settings.h"
#include "core/SoundId.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "support/ShippedAudio.h"
#include "support/SoundTest.h"

namespace fs = std::filesystem;

namespace {

// Runs on the shipped assets at 60 steps a second, and leaves the Home scene's effects manager in
// `manager` for the tests.
class AudioPrefabsTest : public SoundTest {
protected:
    AudioPrefabsTest() : SoundTest("wi-audio-prefabs", Support::GameDirs::Assets::Shipped, 1.0f / 60.0f) {}
    void SetUp() override {
        SoundTest::SetUp();
        Content::RegisterPrefabs();
        // The builder only runs when LoadSceneNow loads the scene, so it must be registered first.
        // It sets `manager` as a side effect, which is why the tests assert that the pointer is
        // not null before using it.
        Engine::SceneManager::RegisterScene("Home", [this](Engine::Scene&) {
            manager = static_cast<Quarnell::SoundManager*>(
                Content::AddHomeSoundManager(Engine::GameObject::Create("SoundManager")));
        });
        Engine::SceneManager::LoadSceneNow("Home");
    }
    Quarnell::SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioPrefabsTest, HomeManagerPlaysEverySoundTheGameAsksFor) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Quarnell::SoundManager::Instance(), manager);
    std::set<std::string> ids;
    for (auto& info : manager->soundInfos) ids.insert(info.id);
    for (const char* id : {"letter-selected", "word-correct", "word-extra", "word-already-found", "word-invalid",
                           "hint-used", "clear", "button-click"}) {
        EXPECT_TRUE(ids.count(id)) << id;
        // The count is compared with its value just before the call, because sources started by
        // earlier sounds may still be in the list.
        size_t before = manager->playingAudioSources.size();
        manager->Play(id);
        EXPECT_EQ(manager->playingAudioSources.size(), before + 1) << id;
    }
    for (int i = 0; i < 8; ++i) manager->Play("letter-selected");  // climbs through every variant
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Every sound the game declares has its row in the Home manager and plays; a name that is not
// declared is refused with one log line naming it, and plays nothing.
TEST_F(AudioPrefabsTest, EveryDeclaredSoundPlaysAndAnUndeclaredOneIsRefusedByName) {
    ASSERT_NE(manager, nullptr);
    // The loop below indexes soundInfos by SoundId, so the sizes must match first. Row i must also
    // carry the name of SoundId i, which makes the order of the rows part of the check.
    ASSERT_EQ(manager->soundInfos.size(), Mivaro::SOUND_COUNT);
    for (size_t i = 0; i < Mivaro::SOUND_COUNT; ++i) {
        const auto id = Mivaro::SoundId(i);
        const std::string name = Mivaro::SoundIdString(id);
        EXPECT_EQ(Mivaro::FindSoundId(name), id) << name;
        EXPECT_EQ(manager->soundInfos[i].id, name);
        // A started sound may land in either the playing or the looping list, so the two are
        // summed and must grow by exactly one.
        const size_t before = manager->playingAudioSources.size() + manager->loopingAudioSources.size();
        manager->Play(name, false, 0);
        EXPECT_EQ(manager->playingAudioSources.size() + manager->loopingAudioSources.size(), before + 1) << name;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const size_t before = manager->playingAudioSources.size();
    manager->Play("word-corect");
    EXPECT_EQ(manager->playingAudioSources.size(), before);
    // Asserted rather than expected, since the next line reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"word-corect\""), std::string::npos) << warnings[0];
    EXPECT_FALSE(Mivaro::FindSoundId("word-corect"));
}

TEST_F(AudioPrefabsTest, TheMusicManagerPlaysTheDefaultPieceAloneAndTheEffectsManagerNone) {
    Step();
    EXPECT_TRUE(Sounding().empty()) << "the effects' manager starts no music of its own";
    for (const auto& info : manager->soundInfos) EXPECT_NE(info.type, Quarnell::SoundType::Music) << info.id;
    auto* music = Mivaro::SoundManager::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->bgmSource()->outputAudioMixerGroup()->name(), "BGM");
    EXPECT_EQ(music->seSource()->outputAudioMixerGroup()->name(), "SE");
    // The music is expected only after this second step; after the first one nothing may be
    // sounding yet.
    Step();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
    Step(120);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
    // Starts at a value other than the expected 0, so a GetFloat that left it unwritten would be
    // caught.
    float db = 1;
    EXPECT_TRUE(music->mixer()->GetFloat("bgm_volume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FLOAT_EQ(music->bgmSource()->volume(), Mivaro::SoundManager::MUSIC_VOLUME);
    music->PauseBGM();
    EXPECT_TRUE(Sounding().empty());
    music->ResumeBGM();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// At the default volumes (every switch on, each sound at its clip volume, the music at the music
// manager's volume) the sound of a word stands out from the loudest piece.
TEST_F(AudioPrefabsTest, AWordsSoundStandsClearOfTheMusicAtDefaultVolumes) {
    // A floor far below any real piece, so the first measured loudness replaces it. The loudest
    // piece is the one that counts, as it is the hardest to stand out from.
    double music = -200;
    for (const char* name : Mivaro::Constants::BGM_NAMES) {
        Loudness::Signal s = ShippedAudio::DecodeOgg(ShippedAudio::Assets() / "BGM" / (std::string(name) + ".ogg"));
        ASSERT_EQ(s.channels, 2) << name;
        music = std::max(music, Loudness::Integrated(s));
    }
    // A linear volume becomes a decibel offset: at 0.5, for example, 20 * log10(0.5) is about -6,
    // so a piece at -18 LUFS would play at about -24 LUFS.
    music += 20 * std::log10(Mivaro::SoundManager::MUSIC_VOLUME);
    struct Case {
        const char* id;
        double above;  // LU over the music, at least
    };
    for (const Case& c : {Case{"word-correct", 6}, Case{"word-extra", 6}, Case{"hint-used", 6}, Case{"clear", 6},
                          Case{"word-invalid", 3}, Case{"word-already-found", 3}, Case{"letter-selected", 3}}) {
        auto info = std::find_if(manager->soundInfos.begin(), manager->soundInfos.end(),
                                 [&](const Quarnell::SoundInfo& i) { return i.id == c.id; });
        ASSERT_NE(info, manager->soundInfos.end()) << c.id;
        Loudness::Signal s = ShippedAudio::ReadWav16(ShippedAudio::Assets() / (info->clipPath + ".wav"));
        ASSERT_GT(s.channels, 0) << c.id;
        // An effect is too short for a whole-piece average to describe it well, so its loudest
        // moment is measured and then shifted by its own clip volume in the same way. Against
        // music at -24 LUFS, a margin of 6 asks for at least -18 LUFS.
        double effect = Loudness::MomentaryMax(s) + 20 * std::log10(info->clipVolume);
        EXPECT_GE(effect - music, c.above) << c.id << ": " << effect << " LUFS over music at " << music << " LUFS";
    }
}
