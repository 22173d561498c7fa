#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace Mivaro {

// The background-music manager: one looping music source and one effect source, routed through
// the mixer groups "BGM" and "SE". Made from "Prefab/SoundManager" on first use in a scene. The
// game plays all its music here (SceneMusic picks the piece); the music switch stops and resumes it.
class SoundManager : public Engine::Component {
public:
    static constexpr const char* PREFAB_PATH = "Prefab/SoundManager";
    static constexpr const char* DEFAULT_BGM_NAME = "Sound/BGM/MainBGM";
    static constexpr const char* BGM_VOLUME = "bgm_volume";
    static constexpr const char* SE_VOLUME = "se_volume";
    // The music source's own volume: the pieces are mastered to -18 LUFS, and at half volume
    // (-6 dB) a found word's sound stands well clear of them.
    static constexpr float MUSIC_VOLUME = 0.5f;

    // The template hands over its mixer (groups "BGM" and "SE", parameters "bgm_volume" and "se_volume").
    explicit SoundManager(Engine::AudioMixerPtr mixer);

    // The manager of the loaded scene, made from the template when there is none.
    static SoundManager* Instance();
    // The manager when one exists; never creates one.
    static SoundManager* Existing();

    // Mixer volumes from the player's switches (on: 0 dB, off: -80 dB). Runs before the first frame.
    void ApplySettings();
    // After a switch changed: the mixer follows, and the music stops (switched off) or goes on
    // where it stood, or from the start of the piece chosen meanwhile (switched on).
    void FollowSwitches();
    void UpdateBgmVolume(float volume);
    void UpdateSeVolume(float volume);
    // 0..1 → -80..0 dB, linearly, clamped.
    static float VolumeToDecibels(float volume);

    // With the music switched off the piece is chosen but waits, silent, for the switch.
    void ChangeBGM(const std::string& bgmName);
    void ChangeBGM(const Engine::AudioClipPtr& audio);
    void PlaySE(const Engine::AudioClipPtr& se);
    // Pause and resume the music where it stands, this manager's and the scene's (an ad covers
    // the screen). Resuming never starts music the switch has turned off.
    void PauseBGM();
    void ResumeBGM();
    void PlayDefaultBGM();
    // Silences this manager's music for another piece (the clip stays, so resuming it is a ChangeBGM away).
    void StopBGM();

    const Engine::AudioMixerPtr& mixer() const { return _mixer; }
    Engine::AudioSource* bgmSource() const { return _audioSourceBgm.Get(); }
    Engine::AudioSource* seSource() const { return _audioSourceSe.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::AudioMixerGroupPtr FirstGroup(const std::string& name) const;
    using Singleton = Engine::SceneSingleton<SoundManager>;
    Engine::AudioMixerPtr _mixer;
    Engine::Ref<Engine::AudioSource> _audioSourceBgm;
    Engine::Ref<Engine::AudioSource> _audioSourceSe;
};

}  // namespace Mivaro
