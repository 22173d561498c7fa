/*
 * Plays declared sounds by id, each on a child object with its own audio source. Play finds the
 * declaration, checks the player's switch, picks a clip and files the source in the one-shot or
 * the looping list; stopping, pausing and counting all work on those two lists. Update clears away
 * finished one-shots. Music started here stops the piece of Mivaro::SoundManager, which does the
 * same in return.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "audio/MivaroSoundManager.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace Quarnell {

SoundManager* SoundManager::Instance() { return Singleton::Instance(); }

bool SoundManager::IsMusicOn() const { return Mivaro::UserData::Instance().setting.enable_bgm; }
bool SoundManager::IsSoundEffectsOn() const { return Mivaro::UserData::Instance().setting.enable_se; }

void SoundManager::Awake() { Singleton::Register(this); }

void SoundManager::OnDestroy() { Singleton::Unregister(this); }

void SoundManager::Start() {
    // An index stays usable if the list grows while a sound is started, which an iterator would
    // not.
    for (size_t i = 0; i < soundInfos.size(); ++i)
        if (soundInfos[i].playAndLoopOnStart) Play(soundInfos[i].id, true, 0);
}

// With duplicate ids the first entry wins. The pointer leads into soundInfos and holds only until
// that list changes, which is why Play copies the entry.
const SoundInfo* SoundManager::Find(const std::string& id) const {
    for (auto& info : soundInfos)
        if (info.id == id) return &info;
    return nullptr;
}

Engine::AudioClipPtr SoundManager::LoadClip(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = _clips.find(path);
    if (it != _clips.end()) return it->second;
    auto clip = Engine::AudioClip::Load(path);  // logs when missing
    // A failed load is stored as null too, so a missing file is looked for and logged once, not at
    // every play.
    _clips[path] = clip;
    return clip;
}

Engine::AudioClipPtr SoundManager::ClipFor(const SoundInfo& info) {
    Engine::AudioClipPtr base = info.audioClip ? info.audioClip : LoadClip(info.clipPath);
    if (info.variantClipPaths.empty() || info.variantWindow <= 0) return base;
    VariantStep& s = _variantSteps[info.id];
    double now = Engine::Time::unscaledTime();
    // Quick repeats step through the variants and stay on the last. With a window of 1 s and two
    // variants, a base play at 10.0 s is followed by variant 1 at 10.5, variant 2 at 10.9 and
    // variant 2 again at 11.2; a play at 13.0 is back to the base clip. Unscaled time keeps the
    // window the same when game time is slowed.
    s.step = now - s.lastPlay < info.variantWindow ? std::min(s.step + 1, info.variantClipPaths.size()) : 0;
    // The window is measured from the previous play, not from the first of the run.
    s.lastPlay = now;
    if (s.step == 0) return base;
    auto variant = LoadClip(info.variantClipPaths[s.step - 1]);
    // A variant that cannot be loaded is replaced by the base clip, but the step has still moved
    // on.
    return variant ? variant : base;
}

void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
    const SoundInfo* found = Find(id);
    if (!found) {
        Engine::Log::Error("no sound is declared under the id \"" + id + "\"");
        return;
    }
    // Leaving before ClipFor means a switched-off sound loads no file and does not advance its
    // variant step.
    if (found->type == SoundType::Music ? !IsMusicOn() : !IsSoundEffectsOn()) return;
    SoundInfo info = *found;  // the list may change while this plays
    auto clip = ClipFor(info);
    if (!clip) return;  // its missing file was logged when first looked for

    if (info.type == SoundType::Music) {
        // One piece of music at a time: the music manager's own piece gives way.
        if (auto* other = Mivaro::SoundManager::Existing()) other->StopBGM();
    }
    auto* object = Engine::GameObject::Create("sound_" + id, transform());
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetTime(0);
    source->SetVolume(info.clipVolume);
    if (playDelay > 0)
        source->PlayDelayed(playDelay);
    else
        source->Play();
    // Started first and then paused, so that ResumeMusic can set it going with UnPause like the
    // others.
    if (_musicPaused && info.type == SoundType::Music) source->Pause();
    (loop ? loopingAudioSources : playingAudioSources).push_back(PlayingSound{std::move(info), source});
}

void SoundManager::Update() {
    // One-shot sounds that have finished go; looping ones stay until stopped.
    for (size_t i = 0; i < playingAudioSources.size();) {
        Engine::AudioSource* s = playingAudioSources[i].audioSource.Get();
        // A paused source is not playing but is not finished either; without the second test
        // paused music would be removed here.
        if (s && (s->isPlaying() || s->isPaused())) {
            ++i;
            continue;
        }
        if (s) Engine::Destroy(s->gameObject());
        // The next entry moves into place i, so the index is not advanced after an erase.
        playingAudioSources.erase(playingAudioSources.begin() + std::ptrdiff_t(i));
    }
}

template <class Match>
void SoundManager::StopWhere(Match match) {
    for (auto* list : {&playingAudioSources, &loopingAudioSources}) {
        for (size_t i = 0; i < list->size();) {
            PlayingSound& p = (*list)[i];
            if (!match(p.soundInfo)) {
                ++i;
                continue;
            }
            // The source may already be gone with its object; the entry is erased either way.
            if (Engine::AudioSource* s = p.audioSource.Get()) {
                s->Stop();
                Engine::Destroy(s->gameObject());
            }
            list->erase(list->begin() + std::ptrdiff_t(i));
        }
    }
}

void SoundManager::Stop(const std::string& id) {
    StopWhere([&](const SoundInfo& info) { return info.id == id; });
}

void SoundManager::Stop(SoundType type) {
    StopWhere([&](const SoundInfo& info) { return info.type == type; });
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    auto& setting = Mivaro::UserData::Instance().setting;
    bool& current = type == SoundType::Music ? setting.enable_bgm : setting.enable_se;
    // An unchanged switch saves nothing and, above all, does not start the looping sounds a second
    // time.
    if (current == isOn) return;
    // Set before the calls below, because both Play and FollowSwitches read the switch from the
    // settings.
    current = isOn;
    Mivaro::UserData::Instance().SaveInBackground();
    if (isOn) {
        // Only sounds marked to loop from the start come back; others of this type that were
        // stopped stay stopped.
        for (size_t i = 0; i < soundInfos.size(); ++i)
            if (soundInfos[i].type == type && soundInfos[i].playAndLoopOnStart) Play(soundInfos[i].id, true, 0);
    } else {
        Stop(type);
    }
    // The music manager's piece follows the same switch.
    if (auto* music = Mivaro::SoundManager::Existing()) music->FollowSwitches();
}

void SoundManager::PauseMusic() {
    // The flag is for music started after this call, which Play then pauses at once; the loop
    // deals with what is already in the lists.
    _musicPaused = true;
    for (auto* list : {&playingAudioSources, &loopingAudioSources})
        for (auto& p : *list)
            if (p.soundInfo.type == SoundType::Music)
                if (auto* s = p.audioSource.Get()) s->Pause();
}

void SoundManager::ResumeMusic() {
    _musicPaused = false;
    for (auto* list : {&playingAudioSources, &loopingAudioSources})
        for (auto& p : *list)
            if (p.soundInfo.type == SoundType::Music)
                if (auto* s = p.audioSource.Get()) s->UnPause();
}

// Paused music is not counted, nor is the piece of Mivaro::SoundManager, whose source is in
// neither list.
int SoundManager::PlayingMusicCount() const {
    int n = 0;
    for (auto* list : {&playingAudioSources, &loopingAudioSources})
        for (auto& p : *list)
            if (p.soundInfo.type == SoundType::Music)
                if (auto* s = p.audioSource.Get(); s && s->isPlaying()) ++n;
    return n;
}

}  // namespace Quarnell
