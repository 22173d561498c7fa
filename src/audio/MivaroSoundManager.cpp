/*
 * Plays one looping piece of music and one-shot effects through two sources on the manager's own
 * object, and turns the player's switches into mixer levels. Awake makes the sources, Start
 * applies the switches and falls back to the default piece, and later changes of piece go through
 * ChangeBGM. The scene's Quarnell::SoundManager can play music too, so whatever starts a piece
 * here first stops the music there.
 */
#include "audio/MivaroSoundManager.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/ResourcePath.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Mivaro {

SoundManager::SoundManager(Engine::AudioMixerPtr mixer) : _mixer(std::move(mixer)) {}

SoundManager* SoundManager::Existing() { return Singleton::Registered(); }

SoundManager* SoundManager::Instance() {
    return Singleton::RegisteredOr([]() -> SoundManager* {
        Engine::GameObject* root = Engine::Instantiate(Engine::Resources::LoadPrefab(PREFAB_PATH));
        SoundManager* m = root ? root->GetComponent<SoundManager>() : nullptr;
        if (!m) {
            Engine::Log::Error(std::string("audio: template '") + PREFAB_PATH + "' gives no sound manager");
            if (root) Engine::Destroy(root);
            root = Engine::GameObject::Create("SoundManager");
            // The fallback manager has no mixer, so its sources get no group and the volume
            // updates do nothing. The music switch still works, because it also pauses and starts
            // the source.
            m = root->AddComponent<SoundManager>(nullptr);
        }
        return m;
    });
}

Engine::AudioMixerGroupPtr SoundManager::FirstGroup(const std::string& name) const {
    if (!_mixer) return nullptr;
    auto groups = _mixer->FindMatchingGroups(name);
    if (groups.empty()) {
        Engine::Log::Warning("audio: mixer '" + _mixer->name() + "' has no group '" + name + "'");
        return nullptr;
    }
    return groups.front();
}

void SoundManager::Awake() {
    Singleton::Register(this);
    auto* bgm = gameObject()->AddComponent<Engine::AudioSource>();
    bgm->SetLoop(true);
    bgm->SetVolume(MUSIC_VOLUME);
    bgm->SetOutputAudioMixerGroup(FirstGroup("BGM"));
    auto* se = gameObject()->AddComponent<Engine::AudioSource>();
    se->SetLoop(false);
    se->SetOutputAudioMixerGroup(FirstGroup("SE"));
    _audioSourceBgm = bgm;
    _audioSourceSe = se;
}

void SoundManager::Start() {
    ApplySettings();
    // A piece the scene chose before this first frame stays.
    if (auto* bgm = bgmSource(); bgm && !bgm->clip()) PlayDefaultBGM();
}

void SoundManager::OnDestroy() { Singleton::Unregister(this); }

float SoundManager::VolumeToDecibels(float volume) {
    // clamp would let NaN through, since each comparison with it is false, so it is turned into
    // silence first.
    if (std::isnan(volume)) volume = 0;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // With a minimum of -80 dB, 1 gives 0 dB, 0.5 gives -40 dB and 0 gives -80 dB.
    return Engine::AudioMixer::MIN_DB + (0.0f - Engine::AudioMixer::MIN_DB) * volume;
}

void SoundManager::ApplySettings() {
    const auto& setting = UserData::Instance().setting;
    UpdateBgmVolume(setting.enable_bgm ? 1.0f : 0.0f);
    UpdateSeVolume(setting.enable_se ? 1.0f : 0.0f);
}

void SoundManager::FollowSwitches() {
    ApplySettings();
    Engine::AudioSource* bgm = bgmSource();
    if (!bgm || !bgm->clip()) return;
    if (!UserData::Instance().setting.enable_bgm) {
        // Paused and not stopped, so that switching on again can go on from the same position.
        bgm->Pause();
        return;
    }
    if (bgm->isPlaying()) return;
    // One piece of music at a time: the scene's start-up music, just started again, gives way.
    if (auto* scene = Quarnell::SoundManager::Instance()) scene->Stop(Quarnell::SoundType::Music);
    // A source that is neither playing nor paused holds a piece that was set while the switch was
    // off, or one that was stopped, so it starts from the beginning.
    if (bgm->isPaused()) {
        bgm->UnPause();
    } else {
        bgm->SetTime(0);
        bgm->Play();
    }
}

void SoundManager::UpdateBgmVolume(float volume) {
    if (_mixer) _mixer->SetFloat(BGM_VOLUME, VolumeToDecibels(volume));
}

void SoundManager::UpdateSeVolume(float volume) {
    if (_mixer) _mixer->SetFloat(SE_VOLUME, VolumeToDecibels(volume));
}

void SoundManager::PlayDefaultBGM() {
    if (UserData::Instance().setting.enable_bgm) ChangeBGM(std::string(DEFAULT_BGM_NAME));
}

void SoundManager::ChangeBGM(const std::string& bgmName) {
    Engine::AudioSource* bgm = bgmSource();
    // A repeated request ends here, before the file is looked up, and the piece is not restarted.
    if (bgm && bgm->clip() && bgm->clip()->name() == bgmName) return;
    std::string path = ResourcePath::BgmPath(bgmName);
    if (!Engine::Resources::Resolve(path)) {
        // The game ships no piece here: the scene's sound manager plays the music.
        Engine::Log::Info("audio: no music at '" + path + "'; the music source stays silent");
        return;
    }
    auto clip = Engine::AudioClip::Load(path);
    if (!clip) return;  // unreadable, logged
    ChangeBGM(clip);
}

void SoundManager::ChangeBGM(const Engine::AudioClipPtr& audio) {
    Engine::AudioSource* bgm = bgmSource();
    if (!bgm) return;
    const auto& current = bgm->clip();
    std::string currentName = current ? current->name() : std::string();
    std::string newName = audio ? audio->name() : std::string();
    // Clips are compared by name, so a second clip object with the same name leaves the piece
    // running. Asking for no clip when there is none also changes nothing.
    if ((!current && !audio) || (current && audio && currentName == newName)) return;
    bgm->SetClip(audio);
    // The clip is already set at this point, so with the music off FollowSwitches finds it when
    // the switch is turned on. A null clip leaves nothing to start.
    if (!audio || !UserData::Instance().setting.enable_bgm) return;
    // One piece of music at a time: the scene's music gives way.
    if (auto* scene = Quarnell::SoundManager::Instance()) scene->Stop(Quarnell::SoundType::Music);
    bgm->SetTime(0);
    bgm->Play();
}

void SoundManager::PlaySE(const Engine::AudioClipPtr& se) {
    if (!se) return;
    // The effects switch is not looked at here; it acts through the mixer level that ApplySettings
    // sets.
    if (auto* s = seSource()) s->PlayOneShot(se);
}

void SoundManager::PauseBGM() {
    if (auto* s = bgmSource()) s->Pause();
    // The scene's manager also remembers the pause, so music it starts in the meantime is held as
    // well.
    if (auto* scene = Quarnell::SoundManager::Instance()) scene->PauseMusic();
}

void SoundManager::ResumeBGM() {
    if (!UserData::Instance().setting.enable_bgm) return;  // the switch keeps it off
    if (auto* s = bgmSource()) s->UnPause();
    if (auto* scene = Quarnell::SoundManager::Instance()) scene->ResumeMusic();
}

void SoundManager::StopBGM() {
    if (auto* s = bgmSource()) s->Stop();
}

}  // namespace Mivaro
