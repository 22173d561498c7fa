/*
 * Exercises the audio layer from clip parsing through sources and mixer groups down to the
 * playback device. The base fixture opens a headless device on which one frame plays 1/64 s, so
 * positions and ends can be checked as exact frame counts. A derived fixture reopens the layer on
 * SDL_mixer with SDL's dummy driver, where time is real and the tests sleep with margins. The open
 * device is shared through Audio, so opening another drops the voices of the one before. Log lines
 * are collected in the fixture, and tests that count them clear the list first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backend/SdlAudioDevice.h"
#include "support/AudioClips.h"
#include "support/HeadlessApp.h"
#include "support/TempDir.h"

using namespace Engine;
using AudioTestClips::Clip;
using AudioTestClips::Wav;
namespace fs = std::filesystem;

namespace {

class AudioTest : public HeadlessAppTest {
protected:
    // The base fixture comes first and the sink last, so messages from opening the device are not
    // in logs when a test starts.
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Audio::Open(true);
        SetFrameTime(1.0f / 64.0f);  // exact in binary, so lengths end on a frame
        Log::SetSink([this](LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        Audio::Close();
        HeadlessAppTest::TearDown();
    }
    // The reference cast throws std::bad_cast when another kind of device is open, so tests on the
    // SDL device go through Audio::Device() instead.
    HeadlessAudioDevice& Device() { return dynamic_cast<HeadlessAudioDevice&>(Audio::Device()); }
    // Accepts a null clip, for sources that only play one-shots or whose clip failed to load. The
    // source belongs to its new game object, and nothing sounds until the test calls Play.
    AudioSource* NewSource(AudioClipPtr clip, bool loop = false) {
        auto* g = GameObject::Create("source");
        auto* s = g->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetLoop(loop);
        return s;
    }
    bool Logged(const std::string& part) const {
        for (auto& m : logs)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs;
};

}  // namespace

// ---- clips -----------------------------------------------------------------------------------

struct WavCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool readable;
    double length;
    int rate, channels;
};

TEST_F(AudioTest, ClipReadsTheWavHeaderOrRefusesTheFile) {
    // The length is frames divided by rate, whatever the sample width: 11025 / 22050 = 0.5 s, and
    // 4800 / 48000 = 0.1 s for 24-bit stereo. The shortened file holds 1000 frames at 10000 Hz, so
    // it counts as 0.1 s although its header promises more.
    std::vector<WavCase> cases = {
        {"16-bit mono", Wav(11025, 22050), true, 0.5, 22050, 1},
        {"16-bit stereo", Wav(44100, 44100, 2), true, 1.0, 44100, 2},
        {"8-bit", Wav(8000, 16000, 1, 8), true, 0.5, 16000, 1},
        {"float", Wav(22050, 44100, 1, 32, 3), true, 0.5, 44100, 1},
        {"24-bit", Wav(4800, 48000, 2, 24), true, 0.1, 48000, 2},
        {"data cut short plays what is there", Wav(1000, 10000, 1, 16, 1, 100000), true, 0.1, 10000, 1},
        {"compressed format", Wav(100, 22050, 1, 4, 2), false, 0, 0, 0},
        {"no samples", Wav(0), false, 0, 0, 0},
        {"empty file", {}, false, 0, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, false, 0, 0, 0},
    };
    auto noFmt = Wav(100);
    // Offset 23 is the 12-byte RIFF/WAVE header plus the 11-byte LIST chunk. Only the tag changes,
    // so the chunk sizes still lead the reader through the file, but it finds no format.
    std::memcpy(noFmt.data() + 23, "xxxx", 4);  // the "fmt " tag after the 11-byte LIST chunk
    cases.push_back({"no fmt chunk", noFmt, false, 0, 0, 0});
    for (auto& c : cases) {
        logs.clear();
        auto clip = AudioClip::FromBytes(std::string("case.wav"), c.bytes);
        EXPECT_EQ(bool(clip), c.readable) << c.what;
        // A refused file gives a null clip, so the checks below must be skipped; the log line is
        // the only other sign of the failure.
        if (!clip) {
            EXPECT_TRUE(Logged("unreadable")) << c.what;
            continue;
        }
        EXPECT_NEAR(clip->length(), c.length, 1e-6) << c.what;
        EXPECT_EQ(clip->frequency(), c.rate) << c.what;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->name(), "case") << c.what;
        EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
    }
}

TEST_F(AudioTest, ClipReadsTheOggLengthFromTheLastGranule) {
    // The granule position of a Vorbis page counts sample frames per channel, so 132300 at 44100
    // Hz is 3 s, and the two channels do not halve it.
    auto clip = AudioClip::FromBytes("music.ogg", AudioTestClips::OggSkeleton(44100 * 3, 44100, 2));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioClip::Format::OggVorbis);
    EXPECT_NEAR(clip->length(), 3.0, 1e-9);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->name(), "music");

    auto notVorbis = AudioTestClips::OggSkeleton(1000);
    notVorbis[28] = 'X';  // "\x01vorbis" → "\x01Xorbis"
    EXPECT_FALSE(AudioClip::FromBytes("x", notVorbis));
    auto headerOnly = AudioTestClips::OggSkeleton(1000);
    // 27 bytes of page header, one segment table byte and the 30-byte identification packet make
    // 58 bytes. The rate is readable there, but no later page gives a length, so the clip is
    // refused.
    headerOnly.resize(27 + 1 + 30);  // the identification page alone
    EXPECT_FALSE(AudioClip::FromBytes("x", headerOnly));
}

TEST_F(AudioTest, MissingClipLogsAndItsSourceStaysSilent) {
    Support::TempDir root("wi_audio");
    root.Write("Sound/ok.wav", Wav(2205));
    // The RIFF and WAVE tags are in place but no valid chunk follows, so this file gets past a
    // check of the tags alone.
    root.Write("Sound/broken.wav", "RIFF....WAVEjunk");
    // Declared after the directory, so it is destroyed before the directory is.
    Support::ScopedAssetRoot assets(root.path());

    auto ok = AudioClip::Load("Sound/ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->name(), "ok");
    EXPECT_NEAR(ok->length(), 0.1, 1e-6);

    for (const char* path : {"Sound/missing", "Sound/broken"}) {
        logs.clear();
        auto clip = AudioClip::Load(path);
        EXPECT_FALSE(clip) << path;
        // Exactly one line for each failed load, naming the path as the caller wrote it. The
        // assertion is fatal because logs[0] is read next.
        ASSERT_EQ(logs.size(), 1u) << path;
        EXPECT_NE(logs[0].find(path), std::string::npos) << logs[0];
        auto* s = NewSource(clip);
        // Playing without a clip must be harmless: the source does not count as playing and no
        // voice is taken on the device.
        s->Play();
        EXPECT_FALSE(s->isPlaying()) << path;
        EXPECT_EQ(Device().ActiveVoiceCount(), 0u) << path;
        Step();
    }
}

// ---- playback on the virtual clock -------------------------------------------------------------

TEST_F(AudioTest, OneShotStopsWhenItsLengthHasPlayed) {
    auto* s = NewSource(Clip("blip", 0.5));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Step(31);  // 0.484 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 31 / 64.0, 1e-6);
    // Frame 32 reaches 32 / 64 = 0.5 s, the clip's whole length. The source ends in that very
    // frame, gives up its voice and goes back to position 0.
    Step(1);  // 0.5 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndWrapsItsTime) {
    auto* s = NewSource(Clip("loop", 0.5), true);
    s->Play();
    // The 8 frames beyond six full loops matter: after exactly 192 frames the wrapped time would
    // be 0, the same as that of a stopped source.
    Step(64 * 3 + 8);  // 3.125 s: six loops and a quarter
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.125, 1e-6);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseContinues) {
    auto* s = NewSource(Clip("blip", 0.5));
    s->Play();
    Step(16);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Paused frames must not count. 16 frames were played before the pause, so 16 remain: the clip
    // still plays after 15 more and ends on the next.
    Step(64);  // a second paused: the clip would long be over
    EXPECT_NEAR(s->time(), 0.25, 1e-6);
    s->Resume();
    EXPECT_TRUE(s->isPlaying());
    Step(15);
    EXPECT_TRUE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TimeSetBeforePlayIsTheStartAndWhilePlayingJumps) {
    auto* s = NewSource(Clip("blip", 0.5));
    // 0.375 s plus 8 frames of 1/64 s is 0.5 s, the end of the clip. The start position serves one
    // playback only: the next Play begins at 0.
    s->SetTime(0.375f);
    s->Play();
    EXPECT_NEAR(s->time(), 0.375, 1e-6);
    Step(8);
    EXPECT_FALSE(s->isPlaying());

    s->Play();  // from the start again
    Step(8);
    EXPECT_NEAR(s->time(), 0.125, 1e-6);
    // From 0.25 s another 16 frames are left, however long the source has already been playing,
    // which is why it outlives 15 steps and not 16.
    s->SetTime(0.25f);
    EXPECT_NEAR(s->time(), 0.25, 1e-6);
    Step(15);
    EXPECT_TRUE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DelayedPlayCountsAsPlayingWhileItWaits) {
    auto* s = NewSource(Clip("blip", 0.25));
    // The delay lasts 32 frames and the clip 16. The source reports playing during both, but a
    // voice exists only once the delay is over.
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
    Step(32);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 1u);
    Step(16);
    EXPECT_FALSE(s->isPlaying());

    s->PlayDelayed(0.5f);
    s->Stop();  // cancels the wait
    // Frame 40 lies inside the span from 32 to 48 in which the clip would sound had Stop not
    // cancelled the delay, so a start that slipped through would be seen here.
    Step(40);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, RestartingChangingTheClipDisablingAndDestroyingStopTheVoice) {
    auto a = Clip("a", 1.0), b = Clip("b", 1.0);
    // The source loops, so a voice that disappears was stopped by the call under test and did not
    // run out.
    auto* s = NewSource(a, true);
    s->Play();
    s->Play();  // a restart, not a second voice
    EXPECT_EQ(Device().ActiveVoiceCount(), 1u);
    s->SetClip(b);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);

    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
    // Activating the object again does not resume what deactivating it stopped.
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    s->PlayOneShot(a, 0.5f);
    EXPECT_EQ(Device().ActiveVoiceCount(), 2u);
    Destroy(s->gameObject());
    // One frame is only 1/64 s of the 1 s one-shot, so both it and the looping voice can be gone
    // only because their source was destroyed.
    Step();
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsAtTheFirstFrame) {
    auto* g = GameObject::Create("music");
    auto* s = g->AddComponent<AudioSource>();
    // The flag is set before any frame has run, and adding the component starts nothing by itself.
    // That leaves time to set the clip and the loop before the first frame begins playback.
    s->playOnAwake = true;
    s->SetClip(Clip("m", 1.0));
    s->SetLoop(true);
    EXPECT_FALSE(s->isPlaying());
    Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 1u);
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndEndOnTheirOwn) {
    // One-shots need no clip on the source. Each takes a voice of its own, even for the same clip,
    // and the source counts as playing until the last has ended, here after 16 frames or 0.25 s.
    auto* s = NewSource(nullptr);
    auto shortClip = Clip("s", 0.25);
    s->PlayOneShot(shortClip);
    s->PlayOneShot(shortClip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 2u);
    Step(16);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Device().ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, VoiceIdsAreNotReusedByTheNextDevice) {
    auto clip = Clip("m", 1.0);
    auto* old = NewSource(clip, true);
    old->Play();
    // The old source may still hold the id of a voice on the closed device. Were numbering to
    // begin again with each device, the fresh voice could get the same id and old->Stop() below
    // would silence it.
    Audio::Open(true);  // a fresh device; the old voice is gone
    EXPECT_FALSE(old->isPlaying());
    auto* fresh = NewSource(clip, true);
    fresh->Play();
    old->Stop();
    EXPECT_TRUE(fresh->isPlaying());
}

// ---- mixer ---------------------------------------------------------------------------------------

TEST_F(AudioTest, MixerGroupsAreFoundByPath) {
    AudioMixer mixer;
    auto bgm = mixer.AddGroup("BGM");
    auto se = mixer.AddGroup("SE");
    // Groups added without a parent hang below the master group, which is why this one's path
    // comes out as "Master/SE/Voice".
    auto voice = mixer.AddGroup("Voice", se);
    struct Case {
        const char* query;
        std::vector<AudioMixerGroupPtr> found;
    };
    for (const Case& c : std::vector<Case>{{"BGM", {bgm}},
                                           {"Master/BGM", {bgm}},
                                           {"SE", {se}},
                                           {"SE/Voice", {voice}},
                                           {"Voice", {voice}},
                                           {"Master", {mixer.master()}},
                                           {"GM", {}},
                                           {"bgm", {}},
                                           {"", {}}}) {
        // A query matches whole path segments at the end of a group's path, with case respected:
        // "GM" does not find "BGM", and "SE" finds that group without its child "Voice". An empty
        // query finds nothing.
        EXPECT_EQ(mixer.FindMatchingGroups(c.query), c.found) << c.query;
    }
    EXPECT_EQ(voice->path(), "Master/SE/Voice");
}

TEST_F(AudioTest, ExposedDecibelsScaleTheVoicesOfTheirGroup) {
    AudioMixer mixer;
    auto bgm = mixer.AddGroup("BGM");
    auto se = mixer.AddGroup("SE");
    mixer.ExposeVolume("bgm_volume", bgm);
    mixer.ExposeVolume("master_volume", mixer.master());
    auto* music = NewSource(Clip("m", 2.0), true);
    music->SetOutputAudioMixerGroup(bgm);
    music->SetVolume(0.8f);
    auto* effect = NewSource(Clip("e", 2.0));
    effect->SetOutputAudioMixerGroup(se);
    music->Play();
    effect->Play();
    // Returns -1 when no voice plays the named clip, a volume no check expects, so a missing voice
    // fails the comparison.
    auto volumeOf = [&](const char* name) {
        for (auto& v : Device().ActiveVoices())
            if (v.clipName == name) return v.volume;
        return -1.0f;
    };
    struct Case {
        float db;
        float stored;  // after clamping
        float gain;
    };
    // The gain is 10^(dB / 20): -20 gives 0.1 and 20 gives 10. Values are held between -80 and 20,
    // so -200 is stored as -80 and 50 as 20.
    for (const Case& c : std::vector<Case>{{0, 0, 1}, {-6.0206f, -6.0206f, 0.5f}, {-20, -20, 0.1f},
                                           {-80, -80, 0}, {-200, -80, 0}, {6.0206f, 6.0206f, 2.0f}, {50, 20, 10}}) {
        // No frame runs between setting the value and reading the volumes, so the change has to
        // show at once on voices that are already playing.
        ASSERT_TRUE(mixer.SetFloat("bgm_volume", c.db));
        float got = 1;
        ASSERT_TRUE(mixer.GetFloat("bgm_volume", got));
        EXPECT_FLOAT_EQ(got, c.stored);
        EXPECT_NEAR(bgm->Gain(), c.gain, 1e-4) << c.db;
        // Source volume times group gain: 0.8 × 0.5 = 0.4 at -6.0206 dB, while 0.8 × 2 = 1.6 is
        // cut to 1. The effect is in another group and must not move.
        EXPECT_NEAR(volumeOf("m"), std::min(1.0f, 0.8f * c.gain), 1e-4) << c.db;  // the device caps at 1
        EXPECT_NEAR(volumeOf("e"), 1.0f, 1e-6) << c.db;
    }
    mixer.SetFloat("bgm_volume", 0);
    // The master's gain multiplies into every group below it: 0.8 × 1 × 0.5 = 0.4 for the music
    // and 1 × 0.5 = 0.5 for the effect.
    mixer.SetFloat("master_volume", -6.0206f);
    EXPECT_NEAR(volumeOf("m"), 0.4f, 1e-4);
    EXPECT_NEAR(volumeOf("e"), 0.5f, 1e-4);
    EXPECT_FALSE(mixer.SetFloat("nope", 0));
    // An unknown name must leave the output alone, so it starts at a value that no lookup here
    // would produce.
    float untouched = 123;
    EXPECT_FALSE(mixer.GetFloat("nope", untouched));
    EXPECT_EQ(untouched, 123);
}

// ---- device selection and the SDL2_mixer device -----------------------------------------------

TEST_F(AudioTest, NoSoundCardFallsBackToHeadlessWithOneLogLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer getenv returned; after that
    // the pointer serves only to tell whether the variable was set.
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    logs.clear();
    Audio::Open(false);
    EXPECT_TRUE(Audio::Headless());
    EXPECT_EQ(logs.size(), 1u);
    ASSERT_FALSE(logs.empty());
    // Comparing rfind from position 0 with 0 tests for a prefix, so the rest of the line is free
    // to give the reason.
    EXPECT_EQ(logs[0].rfind("no audio device: playing silent", 0), 0u) << logs[0];
    auto* s = NewSource(Clip("blip", 0.25));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // A variable that was not set is removed, since an empty value is not the same as none.
    if (before) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver consumes the mix in real time without a sound card.
class SdlAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Replaces the headless device the base fixture opened. When SDL cannot open its driver,
        // Audio falls back to headless, and the tests are skipped, as they would otherwise check
        // the wrong device.
        Audio::Open(false);
        if (Audio::Headless()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    // Sound advances by the clock here and not by Step, so waits are chosen well beyond the
    // lengths they must cover.
    static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

TEST_F(SdlAudioTest, PlaysStopsPausesAndLoopsOnMixerChannels) {
    EXPECT_NE(Audio::Device().Name().find("SDL2_mixer"), std::string::npos);
    auto* shot = NewSource(Clip("blip", 0.1));
    auto* loop = NewSource(Clip("loop", 0.1), true);
    auto* late = NewSource(Clip("late", 0.3));
    shot->Play();
    loop->SetTime(0.05f);
    loop->Play();
    late->SetTime(0.25f);
    late->Play();
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(Audio::Device().ActiveVoiceCount(), 3u);
    loop->Pause();
    EXPECT_TRUE(loop->isPaused());
    // Long enough for the 0.1 s of shot and the 0.05 s that late has left after starting at 0.25
    // of 0.3 s. The paused loop must keep its voice throughout.
    Wait(0.6);
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_FALSE(late->isPlaying());
    EXPECT_TRUE(loop->isPaused());
    loop->UnPause();
    Wait(0.3);
    EXPECT_TRUE(loop->isPlaying());  // a loop outlasts its length
    loop->Stop();
    EXPECT_EQ(Audio::Device().ActiveVoiceCount(), 0u);
}

TEST_F(SdlAudioTest, ADecodedClipKeepsNoSecondCopyOfItsFile) {
    // The process id keeps test runs at the same time out of each other's directory.
    auto root = fs::temp_directory_path() / ("wi_audio_once_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sound");
    auto w = Wav(4410);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(root / "Sound/tone.wav", std::ios::binary).write(reinterpret_cast<const char*>(w.data()), std::streamsize(w.size()));
    auto previous = Resources::Root();
    Resources::SetRoot(root);

    auto loaded = AudioClip::Load("Sound/tone");
    auto made = AudioClip::FromBytes("made", Wav(4410));
    ASSERT_TRUE(loaded && made);
    EXPECT_TRUE(loaded->holdsBytes());
    auto* a = NewSource(loaded);
    auto* b = NewSource(made);
    a->Play();
    b->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(loaded->holdsBytes());  // the device's decoded copy plays; the file's bytes went
    EXPECT_TRUE(made->holdsBytes());     // no file to read them from again: kept
    a->Stop();
    a->Play();  // plays from the decoded copy again
    EXPECT_TRUE(a->isPlaying());
    // Reading the bytes again needs the file and the asset root, so both are taken away only after
    // this check.
    EXPECT_EQ(loaded->bytes(), w);  // asked for, they are read again
    Resources::SetRoot(previous);
    fs::remove_all(root);
}

TEST_F(SdlAudioTest, ManyVoicesGrowTheChannelsAndAClipThatWillNotDecodeIsSilent) {
    auto clip = Clip("hum", 2.0);
    std::vector<AudioSource*> sources;
    // 40 is well above the 8 channels SDL_mixer provides by default, and none of the looping
    // voices may be cut off to make room for another.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(NewSource(clip, true));
        sources.back()->Play();
    }
    EXPECT_EQ(Audio::Device().ActiveVoiceCount(), 40u);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());

    logs.clear();
    auto fake = AudioClip::FromBytes("fake", AudioTestClips::OggSkeleton(44100));
    ASSERT_TRUE(fake);  // the header reads; the audio inside is filler
    auto* s = NewSource(fake);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Logged("could not be decoded"));
    s->Play();  // logged once per clip
    // The single line covers both calls to Play, and also shows that reading the clip's header
    // logged nothing.
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(SdlAudioTest, ALongPieceStreamsFromItsFileOneAtATime) {
    // The pointer form of the cast yields null for another device, which the assertion can report,
    // where the reference form would throw.
    auto* device = dynamic_cast<SdlAudioDevice*>(&Audio::Device());
    ASSERT_NE(device, nullptr);
    Support::ScopedAssetRoot assets{Support::ShippedAssets()};
    auto first = AudioClip::Load("BGM/BGM2");
    auto second = AudioClip::Load("BGM/BGM3");
    ASSERT_TRUE(first && second);
    // Only pieces longer than this limit are streamed. A shorter one would be decoded whole, and
    // the checks below would no longer be about streaming.
    ASSERT_GT(first->length(), SdlAudioDevice::STREAM_SECONDS);

    auto* a = NewSource(first, true);
    a->SetTime(30.0f);  // a start within the piece
    a->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(device->DecodedBytes(), 0u) << "decoded as it plays, not whole";
    EXPECT_TRUE(first->holdsBytes()) << "the stream reads the file's bytes";
    EXPECT_NEAR(a->time(), 30.0, 0.5);
    a->Pause();
    EXPECT_TRUE(a->isPaused());
    // The pause gets a moment to settle before the position is sampled; from then on it must not
    // move at all.
    Wait(0.1);
    double held = a->time();
    Wait(0.1);
    EXPECT_DOUBLE_EQ(a->time(), held);
    a->UnPause();
    Wait(0.15);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_GT(a->time(), held);

    // A second piece: the first gives way, and the effects beside it still play on channels.
    auto* b = NewSource(second, true);
    auto* shot = NewSource(Clip("blip", 0.3));
    b->Play();
    shot->Play();
    // One piece streams at a time, so starting b ends a although it loops. The two voices counted
    // below are b's stream and the effect on its channel.
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_EQ(Audio::Device().ActiveVoiceCount(), 2u);
    // At 44.1 kHz in 16-bit stereo, the 0.3 s effect takes 0.3 × 44100 × 4 = 52,920 bytes, so the
    // bound leaves room for it but not for a whole piece.
    EXPECT_LT(device->DecodedBytes(), 100'000u) << "only the short effect is decoded";
    b->SetVolume(0.5f);
    EXPECT_TRUE(b->isPlaying());
    b->Stop();
    EXPECT_FALSE(b->isPlaying());
    // Started again and then let go of, the clip stops its stream before its bytes go.
    b->Play();
    EXPECT_TRUE(b->isPlaying());
    // The source lets go first, which stops the stream; the reset then drops the test's own
    // reference to the clip whose bytes the stream was reading.
    b->SetClip(nullptr);
    second.reset();
    EXPECT_FALSE(b->isPlaying());
    // The effect lasts 0.3 s of real time, so it may or may not have ended by now; the stream must
    // be gone either way.
    EXPECT_LE(Audio::Device().ActiveVoiceCount(), 1u);
}
