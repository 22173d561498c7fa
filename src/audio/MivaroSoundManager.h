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
// the mixer groups "BGM" and "SE". Made from "Prefab/SoundManager" on first use in a scene.
class SoundManager : public Engine::Component {
public:
    static constexpr const char* PREFAB_PATH = "Prefab/SoundManager";
    static constexpr const char* DEFAULT_BGM_NAME = "Sound/BGM/MainBGM";
    static constexpr const char* BGM_VOLUME = "bgm_volume";
    static constexpr const char* SE_VOLUME = "se_volume";

    // The template hands over its mixer (groups "BGM" and "SE", parameters "bgm_volume" and "se_volume").
    explicit SoundManager(Engine::AudioMixerPtr mixer);

    // The manager of the loaded scene, made from the template when there is none.
    static SoundManager* Instance();
    // The manager when one exists; never creates one.
    static SoundManager* Existing();

    // Mixer volumes from the player's switches (on: 0 dB, off: -80 dB). Runs before the first frame.
    void ApplySettings();
    void UpdateBgmVolume(float volume);
    void UpdateSeVolume(float volume);
    // 0..1 → -80..0 dB, linearly, clamped.
    static float VolumeToDecibels(float volume);

    void ChangeBGM(const std::string& bgmName);
    void ChangeBGM(const Engine::AudioClipPtr& audio);
    void PlaySE(const Engine::AudioClipPtr& se);
    // Pause and resume the music where it stands, this manager's and the scene's.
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
