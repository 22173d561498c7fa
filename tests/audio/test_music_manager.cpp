/*
 * Drives the music manager through a simulated audio device and checks mixer levels, playback
 * positions and the names of the clips that sound. The manager is made on demand from a prefab
 * registered by the fixture and belongs to the loaded scene, so loading a scene discards it. It
 * shares the music with the scene's own Quarnell::SoundManager: one piece sounds at a time, and
 * the music switch and ad pauses act on both. Step(n) advances n frames of 1/64 second, and most
 * playback starts depend on a frame having run.
 */
#include <algorithm>

#include "audio/SceneMusic.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "support/SoundTest.h"

using AudioTestClips::Clip;
using MusicManager = Mivaro::SoundManager;

namespace {

class MusicManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The template as the game authors it: groups "BGM" and "SE" with their exposed volumes.
        Engine::Resources::RegisterPrefab(MusicManager::PREFAB_PATH, [this](Engine::Transform* parent) {
            // Counts the times the template is built, which lets a test tell a reused instance
            // from a new one.
            ++built;
            auto mixer = std::make_shared<Engine::AudioMixer>("Main");
            mixer->ExposeVolume("bgm_volume", mixer->AddGroup("BGM"));
            mixer->ExposeVolume("se_volume", mixer->AddGroup("SE"));
            auto* g = Engine::GameObject::Create("SoundManager", parent);
            g->AddComponent<MusicManager>(mixer);
            return g;
        });
        Engine::SceneManager::RegisterScene("Home", [](Engine::Scene&) {});
        Engine::SceneManager::LoadSceneNow("Home");
    }
    static float Param(MusicManager* m, const char* name) {
        // 999 lies outside the -80 to 0 range of the levels, so a parameter that was not found
        // cannot pass for a real value.
        float v = 999;
        EXPECT_TRUE(m->mixer()->GetFloat(name, v));
        return v;
    }
    // The scene's sound manager with one start-up piece of music, as the Home scene has.
    Quarnell::SoundManager* SceneMusic() {
        auto* m = Engine::GameObject::Create("Sounds")->AddComponent<Quarnell::SoundManager>();
        Quarnell::SoundInfo home;
        home.id = "bgm-home";
        home.audioClip = Clip("Home", 8.0);
        home.type = Quarnell::SoundType::Music;
        home.playAndLoopOnStart = true;
        home.clipVolume = 0.35f;
        m->soundInfos.push_back(home);
        return m;
    }
    int built = 0;
};

}  // namespace

TEST_F(MusicManagerTest, VolumesMapLinearlyToDecibels) {
    auto* m = MusicManager::Instance();
    struct Case {
        float volume, db;
    };
    // Volumes are clamped to 0 to 1 and then mapped as -80 + 80 × volume: 0.25 gives -60 and 0.5
    // gives -40, while 2 is held at 0 dB and -1 at -80 dB.
    for (const Case& c : std::vector<Case>{{0.5f, -40}, {2.0f, 0}, {1, 0}, {0, -80}, {0.25f, -60}, {-1, -80}}) {
        m->UpdateBgmVolume(c.volume);
        EXPECT_FLOAT_EQ(Param(m, "bgm_volume"), c.db) << c.volume;
        m->UpdateSeVolume(c.volume);
        EXPECT_FLOAT_EQ(Param(m, "se_volume"), c.db) << c.volume;
    }
}

TEST_F(MusicManagerTest, InstanceIsMadeOnceFromTheTemplatePerScene) {
    auto* m = MusicManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MusicManager::Instance(), m);
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(m->bgmSource() && m->seSource());
    EXPECT_TRUE(m->bgmSource()->loop());
    EXPECT_FALSE(m->seSource()->loop());
    EXPECT_EQ(m->bgmSource()->outputAudioMixerGroup()->path(), "Master/BGM");
    EXPECT_EQ(m->seSource()->outputAudioMixerGroup()->path(), "Master/SE");

    Engine::SceneManager::LoadScene("Home");
    Step();
    // Existing looks without creating, so it has to be asked before Instance, which would build
    // the second manager and hide that the first one went with its scene.
    EXPECT_EQ(MusicManager::Existing(), nullptr);
    EXPECT_NE(MusicManager::Instance(), nullptr);
    EXPECT_EQ(built, 2);
}

TEST_F(MusicManagerTest, StartAppliesTheSwitchesToTheMixer) {
    struct Case {
        bool music, effects;
        float bgmDb, seDb;
    };
    for (const Case& c : std::vector<Case>{{true, true, 0, 0}, {false, true, -80, 0}, {true, false, 0, -80}}) {
        // The switches are set before the manager is made, because its first frame is what copies
        // them to the mixer. The scene load at the end of the pass discards it, so the next pass
        // starts with a new one.
        SetSwitches(c.music, c.effects);
        auto* m = MusicManager::Instance();
        Step();
        EXPECT_FLOAT_EQ(Param(m, "bgm_volume"), c.bgmDb);
        EXPECT_FLOAT_EQ(Param(m, "se_volume"), c.seDb);
        Engine::SceneManager::LoadScene("Home");
        Step();
    }
}

TEST_F(MusicManagerTest, ChangeBgmPlaysANewPieceOnlyOnceAndLeavesAMissingOneAlone) {
    auto* m = MusicManager::Instance();
    Step();
    EXPECT_EQ(m->bgmSource()->clip(), nullptr);  // no piece at the default path
    auto a = Clip("A", 4.0);
    m->ChangeBGM(a);
    EXPECT_TRUE(m->bgmSource()->isPlaying());
    Step(64);
    m->ChangeBGM(Clip("A", 4.0));  // same name: keeps playing where it is
    // 64 frames are one second, so a restart by the equally named but separate clip would show up
    // here as 0.
    EXPECT_NEAR(m->bgmSource()->time(), 1.0, 1e-6);
    m->ChangeBGM(std::string("Sound/BGM/Nothing"));  // missing: unchanged
    EXPECT_EQ(m->bgmSource()->clip(), a);
    EXPECT_TRUE(m->bgmSource()->isPlaying());

    WriteAsset("BGM/Calm.wav", AudioTestClips::Wav(16000, 16000));
    m->ChangeBGM(std::string("Calm"));
    ASSERT_TRUE(m->bgmSource()->clip());
    EXPECT_EQ(m->bgmSource()->clip()->name(), "Calm");
    EXPECT_NEAR(m->bgmSource()->time(), 0.0, 1e-6);
    Step(64 * 5);
    EXPECT_TRUE(m->bgmSource()->isPlaying());  // loops
}

TEST_F(MusicManagerTest, PlaySeIgnoresAMissingClipAndPlaysOnceOtherwise) {
    auto* m = MusicManager::Instance();
    m->PlaySE(nullptr);
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
    m->PlaySE(Clip("pop", 0.25));
    EXPECT_TRUE(m->seSource()->isPlaying());
    // 16 frames last 0.25 seconds, the length of the clip, so a source that looped would still be
    // playing.
    Step(16);
    EXPECT_FALSE(m->seSource()->isPlaying());
}

TEST_F(MusicManagerTest, PauseAndResumeHoldTheMusicThePlayerHears) {
    auto* scene = SceneMusic();
    Step();
    ASSERT_EQ(Sounding(), std::vector<std::string>{"Home"});
    scene->Play("bgm-home");  // a one-shot music sound too: paused, it must not be swept
    Step(32);
    auto* m = MusicManager::Instance();  // an ad is about to cover the screen
    Step();
    m->PauseBGM();
    // Twenty seconds is well past the 8-second clip, so a one-shot whose time kept running, or
    // that was taken for finished because it is silent, would be gone from playingAudioSources by
    // now.
    Step(64 * 20);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_EQ(scene->playingAudioSources.size(), 1u);
    m->ResumeBGM();
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Home", "Home"}));
    // The first Step starts the loop at 0; the 32 frames and the one after Instance then advance
    // it to 33/64, and the long pause adds nothing.
    EXPECT_NEAR(scene->loopingAudioSources[0].audioSource->time(), 33 / 64.0, 1e-6);
}

// The scene's music and this manager's default piece must never sound together.
TEST_F(MusicManagerTest, OnlyOnePieceOfMusicSoundsAtATime) {
    // No piece at the default path: the scene's music is the only one.
    auto* scene = SceneMusic();
    Step();
    MusicManager::Instance();
    Step(64);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Home"});

    // Should a piece ever be put there, the one started last plays alone.
    WriteAsset("BGM/Sound/BGM/MainBGM.wav", AudioTestClips::Wav(32000, 16000));
    // Registering Home again makes the next load create the scene music itself. The earlier
    // manager goes with the old scene, which is why the pointer is fetched anew below.
    Engine::SceneManager::RegisterScene("Home", [this](Engine::Scene&) { SceneMusic(); });
    Engine::SceneManager::LoadScene("Home");
    Step(2);
    scene = Quarnell::SoundManager::Instance();
    // The default piece now exists but stays silent, because no music manager has been asked for
    // in this scene yet.
    ASSERT_EQ(Sounding(), std::vector<std::string>{"Home"});
    auto* m = MusicManager::Instance();
    // The manager starts its default piece in its first frame, which makes it the latest and stops
    // the scene's music.
    Step();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
    EXPECT_EQ(scene->PlayingMusicCount(), 0);

    // Off and on again: the piece that played comes back, alone (the scene's start-up music,
    // started again by the switch, gives way).
    scene->SetSoundTypeOnOff(Quarnell::SoundType::Music, false);
    EXPECT_TRUE(Sounding().empty());
    scene->SetSoundTypeOnOff(Quarnell::SoundType::Music, true);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
    EXPECT_TRUE(m->bgmSource()->isPlaying());
    EXPECT_EQ(scene->PlayingMusicCount(), 0);
}

TEST_F(MusicManagerTest, TheMusicSwitchPausesThePieceAndResumesItWhereItStood) {
    auto* scene = Engine::GameObject::Create("Sounds")->AddComponent<Quarnell::SoundManager>();
    auto* m = MusicManager::Instance();
    Step();
    m->ChangeBGM(Clip("Calm", 60.0));
    Step(64 * 3);
    scene->SetSoundTypeOnOff(Quarnell::SoundType::Music, false);
    EXPECT_TRUE(Sounding().empty()) << "the switch stops the music manager's piece too";
    EXPECT_FLOAT_EQ(Param(m, "bgm_volume"), -80.0f);
    EXPECT_FALSE(SavedSetting().enable_bgm);
    // Ten silent seconds pass while the music is off; had the position kept moving, it would read
    // 13 instead of 3 below, as the 60-second clip is too long to wrap.
    Step(64 * 10);
    scene->SetSoundTypeOnOff(Quarnell::SoundType::Music, true);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Calm"});
    EXPECT_FLOAT_EQ(Param(m, "bgm_volume"), 0.0f);
    EXPECT_NEAR(m->bgmSource()->time(), 3.0, 1e-6) << "where it stood, not from the start";

    // The effects switch leaves the music alone and moves only its own mixer parameter.
    scene->SetSoundTypeOnOff(Quarnell::SoundType::SoundEffect, false);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Calm"});
    EXPECT_FLOAT_EQ(Param(m, "se_volume"), -80.0f);
}

TEST_F(MusicManagerTest, APieceChosenWhileTheMusicIsOffWaitsSilentlyForTheSwitch) {
    SetSwitches(false, true);
    auto* scene = Engine::GameObject::Create("Sounds")->AddComponent<Quarnell::SoundManager>();
    auto* m = MusicManager::Instance();
    Step();
    m->ChangeBGM(Clip("Island", 60.0));
    // The clip is assigned even though nothing sounds, so the switch has a piece to start later.
    ASSERT_TRUE(m->bgmSource()->clip());
    EXPECT_TRUE(Sounding().empty());
    Step(64);
    scene->SetSoundTypeOnOff(Quarnell::SoundType::Music, true);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Island"});
    EXPECT_NEAR(m->bgmSource()->time(), 0.0, 1e-6) << "from its start";
}

TEST_F(MusicManagerTest, TheEndOfAnAdNeverStartsMusicTheSwitchTurnedOff) {
    auto* scene = Engine::GameObject::Create("Sounds")->AddComponent<Quarnell::SoundManager>();
    auto* m = MusicManager::Instance();
    Step();
    m->ChangeBGM(Clip("Calm", 60.0));
    m->PauseBGM();  // an ad
    scene->SetSoundTypeOnOff(Quarnell::SoundType::Music, false);
    // The piece is held back for two reasons here, the ad and the switch, and the end of the ad
    // lifts just the first.
    m->ResumeBGM();  // the ad ends
    Step(8);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_TRUE(m->bgmSource()->isPaused());
}

TEST_F(MusicManagerTest, APieceChosenBeforeTheFirstFrameIsNotReplacedByTheDefault) {
    // Both files are present, so the default could play; its absence below is then due to the
    // earlier choice and not to a missing file. Names are looked up under BGM, which gives the
    // default its longer path.
    WriteAsset("BGM/Sound/BGM/MainBGM.wav", AudioTestClips::Wav(32000, 16000));
    WriteAsset("BGM/BGM3.wav", AudioTestClips::Wav(32000, 16000));
    auto* m = MusicManager::Instance();
    m->ChangeBGM(std::string("BGM3"));
    // The choice was made before any frame ran, so this is the point at which the manager's start
    // could replace it with the default.
    Step(2);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"BGM3"});

    // Nothing chosen: the default piece starts with the first frame, as before.
    Engine::SceneManager::LoadScene("Home");
    Step();
    MusicManager::Instance();
    Step();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
}

TEST_F(MusicManagerTest, SceneMusicChangesThePieceOnlyWhenItsChoiceChanges) {
    WriteAsset("BGM/Sound/BGM/MainBGM.wav", AudioTestClips::Wav(64000, 16000));
    WriteAsset("BGM/BGM2.wav", AudioTestClips::Wav(64000, 16000));
    std::string screen = "main";
    auto* chooser = Engine::GameObject::Create("SceneMusic")->AddComponent<Mivaro::SceneMusic>();
    // The chooser reads screen by reference, so changing the variable is enough to change its
    // answer in the next frame.
    chooser->choose = [&] { return screen == "game" ? std::string("BGM2") : std::string(MusicManager::DEFAULT_BGM_NAME); };
    Step(64);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
    auto* m = MusicManager::Existing();
    ASSERT_NE(m, nullptr);
    // The first of the 64 frames starts the piece and the other 63 advance it. A chooser that
    // called for the piece every frame from its start would leave the time near 0.
    EXPECT_NEAR(m->bgmSource()->time(), 63 / 64.0, 1e-6) << "asked once, not restarted every frame";
    screen = "game";
    Step();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"BGM2"});
    EXPECT_EQ(chooser->chosen(), "BGM2");
    screen = "main";
    Step();
    EXPECT_EQ(Sounding(), std::vector<std::string>{"MainBGM"});
}
