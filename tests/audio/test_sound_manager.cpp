/*
 * Exercises the scene's sound manager, which turns a sound id into a child object with its own
 * audio source and tracks it in one of two lists, one-shots or loops. Play respects the saved
 * music and effects switches, Start launches the start-up loops, and a sweep during the frames
 * removes one-shots that have ended. Tests count frames at 64 to the second and compare three
 * views of the same state: the manager's lists, its children, and the device's voices. A Step is
 * needed before start-up sounds exist and before removed children are really gone.
 */
#include <algorithm>

#include "audio/ButtonSound.h"
#include "engine/ui/Button.h"
#include "support/SoundTest.h"

using AudioTestClips::Clip;
using Quarnell::SoundInfo;
using Quarnell::SoundManager;
using Quarnell::SoundType;

namespace {

class QuarnellSoundTest : public SoundTest {
protected:
    // A manager like the Home scene's: effects, a rising letter sound, two start-up pieces of
    // music and one that only plays when asked.
    SoundManager* MakeManager() {
        auto* g = Engine::GameObject::Create("SoundManager");
        auto* m = g->AddComponent<SoundManager>();
        // Start has not run when this returns, so the start-up sounds wait for the first Step, and
        // a test that plays at once hears only what it asked for. Tests also rely on the order:
        // letter-selected is taken as index 1 and waves as the last entry.
        m->soundInfos = {
            Info("word-correct", Clip("correct", 0.5), SoundType::SoundEffect, false, 0.8f),
            Info("letter-selected", Clip("letter", 0.25), SoundType::SoundEffect, false, 0.6f),
            Info("music-a", Clip("music-a", 4.0), SoundType::Music, true, 0.3f),
            Info("music-b", Clip("music-b", 4.0), SoundType::Music, true, 0.3f),
            Info("jingle", Clip("jingle", 1.0), SoundType::Music, false, 0.5f),
            Info("waves", Clip("waves", 2.0), SoundType::SoundEffect, true, 0.2f),
        };
        return m;
    }
    static SoundInfo Info(const char* id, Engine::AudioClipPtr clip, SoundType type, bool atStart, float volume) {
        SoundInfo i;
        i.id = id;
        i.audioClip = std::move(clip);
        i.type = type;
        i.playAndLoopOnStart = atStart;
        i.clipVolume = volume;
        return i;
    }
    // Counts entries by id, not by source, so overlapping plays of one sound each add one.
    static int Count(const std::vector<Quarnell::PlayingSound>& list, const std::string& id) {
        return int(std::count_if(list.begin(), list.end(), [&](auto& p) { return p.soundInfo.id == id; }));
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

}  // namespace

TEST_F(QuarnellSoundTest, SwitchedOffTypesCreateNoSource) {
    struct Case {
        bool music, effects;
        const char* id;
        bool plays;
    };
    // No frame is stepped, so the start-up loops never begin and the counts show the one Play
    // alone. An unknown id is treated like a switched-off type: no child, no list entry, no voice.
    for (const Case& c : std::vector<Case>{{true, false, "word-correct", false},
                                           {true, true, "word-correct", true},
                                           {false, true, "word-correct", true},
                                           {false, true, "jingle", false},
                                           {true, false, "jingle", true},
                                           {true, true, "no-such-id", false}}) {
        SetSwitches(c.music, c.effects);
        auto* m = MakeManager();
        m->Play(c.id);
        EXPECT_EQ(ChildCount(m), c.plays ? 1 : 0) << c.id << " music " << c.music << " effects " << c.effects;
        EXPECT_EQ(m->playingAudioSources.size(), c.plays ? 1u : 0u) << c.id;
        EXPECT_EQ(Device().ActiveVoiceCount(), c.plays ? 1u : 0u) << c.id;
        // Removes this case's manager, so the next one starts with no children and no voices.
        Engine::World::Get().Reset();
    }
    // SetSwitches touched memory only and Play must not save, so even after the flush there is no
    // file.
    Mivaro::UserData::FlushSaves();  // what the game queued is on disk
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(QuarnellSoundTest, EachPlayGetsItsOwnChildThatTheSweepRemovesWhenItEnds) {
    SetSwitches(false, true);  // no start-up music in the way
    auto* m = MakeManager();
    Step();  // Start: only the looping effect "waves"
    ASSERT_EQ(m->loopingAudioSources.size(), 1u);
    m->Play("word-correct");
    Step(8);
    m->Play("word-correct");
    ASSERT_EQ(m->playingAudioSources.size(), 2u);
    auto* first = m->playingAudioSources[0].audioSource.Get();
    EXPECT_EQ(first->gameObject()->name, "sound_word-correct");
    EXPECT_EQ(first->transform()->parent(), m->transform());
    EXPECT_FLOAT_EQ(first->volume(), 0.8f);
    EXPECT_FALSE(first->loop());
    // The waves loop plus two one-shots: a second play of the same id does not reuse or cut off
    // the first.
    EXPECT_EQ(ChildCount(m), 3);

    // 8 + 24 = 32 frames, exactly 0.5 s for the first play; the second has had only 24 and stays.
    Step(24);  // the first has played its 0.5 s
    EXPECT_EQ(m->playingAudioSources.size(), 1u);
    Step(1);  // freed at the end of the frame it was collected in
    EXPECT_EQ(ChildCount(m), 2);
    // With the single step above, the second play reaches 24 + 1 + 8 = 33 frames, past its 32.
    Step(8);
    EXPECT_TRUE(m->playingAudioSources.empty());
    Step(64 * 10);
    EXPECT_EQ(m->loopingAudioSources.size(), 1u);  // loops are never swept
    EXPECT_EQ(Sounding(), std::vector<std::string>{"waves"});
}

TEST_F(QuarnellSoundTest, StartPlaysTheStartUpSoundsLoopingInListOrder) {
    auto* m = MakeManager();
    EXPECT_TRUE(m->loopingAudioSources.empty());
    Step();
    ASSERT_EQ(m->loopingAudioSources.size(), 3u);
    EXPECT_EQ(m->loopingAudioSources[0].soundInfo.id, "music-a");
    EXPECT_EQ(m->loopingAudioSources[1].soundInfo.id, "music-b");
    EXPECT_EQ(m->loopingAudioSources[2].soundInfo.id, "waves");
    for (auto& p : m->loopingAudioSources) EXPECT_TRUE(p.audioSource->loop());
    // Nine seconds run past the end of the 4 s pieces twice, so both are still counted only
    // because they loop.
    Step(64 * 9);
    EXPECT_EQ(m->PlayingMusicCount(), 2);
}

TEST_F(QuarnellSoundTest, MusicOnWhileOnNeitherSavesNorStartsMoreMusic) {
    auto* m = MakeManager();
    Step();
    // Both switches are on already, so these calls must change nothing: no save is queued and the
    // start-up loops are not launched a second time.
    m->SetSoundTypeOnOff(SoundType::Music, true);
    m->SetSoundTypeOnOff(SoundType::SoundEffect, true);
    Step();
    Mivaro::UserData::FlushSaves();  // what the game queued is on disk
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(Count(m->loopingAudioSources, "music-a"), 1);
    EXPECT_EQ(Count(m->loopingAudioSources, "music-b"), 1);
    EXPECT_EQ(m->PlayingMusicCount(), 2);
}

TEST_F(QuarnellSoundTest, MusicOffStopsEveryLoopingMusicAndOnStartsEachStartUpPieceOnce) {
    auto* m = MakeManager();
    Step();
    m->Play("jingle", true, 0);  // a looping music sound that is not a start-up one
    m->Play("jingle");
    m->Play("word-correct");
    // music-a, music-b, the looping jingle and the one-shot jingle; word-correct is an effect and
    // does not count.
    ASSERT_EQ(m->PlayingMusicCount(), 4);

    m->SetSoundTypeOnOff(SoundType::Music, false);
    EXPECT_FALSE(Mivaro::UserData::Instance().setting.enable_bgm);
    Mivaro::UserData::FlushSaves();  // what the game queued is on disk
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_FALSE(SavedSetting().enable_bgm);
    EXPECT_TRUE(SavedSetting().enable_se);
    EXPECT_EQ(m->PlayingMusicCount(), 0);
    EXPECT_EQ(Count(m->loopingAudioSources, "music-a") + Count(m->loopingAudioSources, "jingle"), 0);
    EXPECT_EQ(Count(m->playingAudioSources, "jingle"), 0);
    EXPECT_EQ(Sorted(Sounding()), Sorted({"correct", "waves"}));  // effects go on
    // Stopped sources leave the lists at once, but their objects go at the end of the frame. The
    // two children left are correct and waves.
    Step();
    EXPECT_EQ(ChildCount(m), 2);

    m->Play("music-a");  // off: not even queued
    m->SetSoundTypeOnOff(SoundType::Music, false);
    EXPECT_EQ(m->PlayingMusicCount(), 0);

    // Only entries marked playAndLoopOnStart come back, so the jingle that was looping before the
    // switch stays silent.
    m->SetSoundTypeOnOff(SoundType::Music, true);
    EXPECT_TRUE(SavedSetting().enable_bgm);
    EXPECT_EQ(Count(m->loopingAudioSources, "music-a"), 1);
    EXPECT_EQ(Count(m->loopingAudioSources, "music-b"), 1);
    EXPECT_EQ(Count(m->loopingAudioSources, "jingle"), 0);
    EXPECT_EQ(m->PlayingMusicCount(), 2);
    EXPECT_EQ(Count(m->loopingAudioSources, "waves"), 1);  // effects untouched
}

TEST_F(QuarnellSoundTest, EffectsOffStopsEffectsAndKeepsTheMusic) {
    auto* m = MakeManager();
    Step();
    m->Play("word-correct");
    m->SetSoundTypeOnOff(SoundType::SoundEffect, false);
    EXPECT_FALSE(SavedSetting().enable_se);
    EXPECT_TRUE(m->playingAudioSources.empty());
    EXPECT_EQ(Count(m->loopingAudioSources, "waves"), 0);
    EXPECT_EQ(Sorted(Sounding()), Sorted({"music-a", "music-b"}));
    // waves is a start-up loop and returns; the word-correct one-shot that was cut off does not.
    m->SetSoundTypeOnOff(SoundType::SoundEffect, true);
    EXPECT_EQ(Count(m->loopingAudioSources, "waves"), 1);
    EXPECT_EQ(m->PlayingMusicCount(), 2);
}

TEST_F(QuarnellSoundTest, StopByIdAndByTypeRemoveFromBothLists) {
    auto* m = MakeManager();
    Step();
    m->Play("word-correct");
    // The same id now sits in both lists, once as a one-shot and once as a loop, and a single Stop
    // must clear both.
    m->Play("word-correct", true, 0);
    m->Play("letter-selected");
    m->Stop("word-correct");
    EXPECT_EQ(Count(m->playingAudioSources, "word-correct") + Count(m->loopingAudioSources, "word-correct"), 0);
    EXPECT_EQ(Count(m->playingAudioSources, "letter-selected"), 1);
    m->Stop("no-such-id");
    // Also takes out the waves loop, leaving just the two pieces of music, while the effects
    // switch stays on.
    m->Stop(SoundType::SoundEffect);
    EXPECT_TRUE(m->playingAudioSources.empty());
    EXPECT_EQ(m->loopingAudioSources.size(), 2u);  // the two pieces of music
    Step();
    EXPECT_EQ(ChildCount(m), 2);
    EXPECT_EQ(Sorted(Sounding()), Sorted({"music-a", "music-b"}));
    Mivaro::UserData::FlushSaves();  // what the game queued is on disk
    EXPECT_FALSE(fs::exists(SaveFile()));  // stopping is not switching
}

TEST_F(QuarnellSoundTest, ADelayedSoundIsNotSweptBeforeItStarts) {
    SetSwitches(false, true);
    auto* m = MakeManager();
    m->soundInfos.erase(m->soundInfos.end() - 1);  // no looping effect
    // The 0.5 s delay is 32 frames. At frame 16 the source is silent but not finished, and the
    // sweep has to tell these apart; by frame 32 it sounds, and 32 more frames play out its 0.5 s.
    m->Play("word-correct", false, 0.5f);
    Step(16);
    ASSERT_EQ(m->playingAudioSources.size(), 1u);
    EXPECT_TRUE(Sounding().empty());
    Step(16);
    EXPECT_EQ(Sounding(), std::vector<std::string>{"correct"});
    Step(32);
    EXPECT_TRUE(m->playingAudioSources.empty());
}

TEST_F(QuarnellSoundTest, AMissingClipLogsOnceAndPlaysNothing) {
    auto* m = MakeManager();
    SoundInfo missing;
    missing.id = "hint-used";
    missing.clipPath = "Sound/hint-used";
    m->soundInfos.push_back(missing);
    // Both plays fail to load the same clip, yet only the first may warn, and neither may leave an
    // empty child behind.
    m->Play("hint-used");
    m->Play("hint-used");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Sound/hint-used"), std::string::npos);
    EXPECT_EQ(ChildCount(m), 0);
    EXPECT_TRUE(m->playingAudioSources.empty());

    WriteAsset("Sound/word-extra.wav", AudioTestClips::Wav(8000, 16000));
    SoundInfo present;
    present.id = "word-extra";
    present.clipPath = "Sound/word-extra";
    m->soundInfos.push_back(present);
    m->Play("word-extra");
    // The clip is loaded from its path on demand and is named after the file without folder or
    // extension.
    EXPECT_EQ(Sounding(), std::vector<std::string>{"word-extra"});
}

TEST_F(QuarnellSoundTest, LetterSoundsRiseAlongARunAndStartLowAgainAfterAPause) {
    SetSwitches(false, true);
    auto* m = MakeManager();
    for (int i = 1; i <= 3; ++i) WriteAsset("Sound/letter-" + std::to_string(i) + ".wav", AudioTestClips::Wav(1600, 16000));
    // This reference points into the vector, so nothing may be added to soundInfos while it is in
    // use.
    SoundInfo& letter = m->soundInfos[1];
    letter.variantClipPaths = {"Sound/letter-1", "Sound/letter-2", "Sound/letter-3"};
    letter.variantWindow = 1.0f;
    std::vector<std::string> heard;
    auto play = [&] {
        m->Play("letter-selected");
        // Play appends to the list, so the last entry is the sound just started.
        heard.push_back(m->playingAudioSources.back().audioSource->clip()->name());
    };
    // Plays come 0.25 s apart, inside the 1 s window, so each moves one step up: the base clip,
    // then variants 1, 2 and 3, with the fifth play held at the last variant.
    for (int i = 0; i < 5; ++i) {
        play();
        Step(16);
    }
    // With the 16 frames after the last play this makes 80 frames, or 1.25 s. That is past the
    // window, so the run starts over at the base clip.
    Step(64);  // the selection is over
    play();
    EXPECT_EQ(heard, (std::vector<std::string>{"letter", "letter-1", "letter-2", "letter-3", "letter-3", "letter"}));
}

TEST_F(QuarnellSoundTest, InstanceIsTheSceneManager) {
    // Unlike the music manager's Instance, this one does not build a manager; it returns null
    // until the scene has one.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    auto* m = MakeManager();
    EXPECT_EQ(SoundManager::Instance(), m);
    Engine::Destroy(m->gameObject());
    Step();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(QuarnellSoundTest, ButtonSoundPlaysItsIdOnClick) {
    auto* m = MakeManager();
    SetSwitches(false, true);
    auto* g = Engine::GameObject::CreateUI("button");
    auto* sound = g->AddComponent<Quarnell::ButtonSound>();  // before its button: hooked at Start
    auto* button = g->AddComponent<Engine::Button>();
    sound->soundId = "word-correct";
    // ButtonSound hooks onto the button in its Start, so a press before this frame would play
    // nothing.
    Step();
    button->Press();
    EXPECT_EQ(Count(m->playingAudioSources, "word-correct"), 1);
    Mivaro::UserData::Instance().setting.enable_se = false;
    button->Press();
    // Still one: the first play is in the list because no frame has passed, and the second press
    // added nothing with effects off.
    EXPECT_EQ(Count(m->playingAudioSources, "word-correct"), 1);
    Engine::Destroy(m->gameObject());
    Step();
    // Effects are on again, so it is the missing manager, not the switch, that this last press
    // tests.
    Mivaro::UserData::Instance().setting.enable_se = true;
    button->Press();  // no manager: nothing, and no crash
}
