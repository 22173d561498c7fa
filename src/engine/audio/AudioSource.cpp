/*
 * Plays one main clip and overlapping one-shots through the current audio device. _voice is the
 * main voice or 0, and StartVoice is where it gets started, whether from Play, SetTime or a
 * delayed call. One-shots keep their own voices and scales in _oneShots. Changes to volume, mute
 * or group end in RefreshVolume, which updates all these voices. A pending delayed start is
 * dropped by Play, Stop, Pause, a change of clip and destruction.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scheduler.h"
#include "engine/audio/Audio.h"

namespace Engine {

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource() {
    // The delayed call captures this, so it must not outlive the source.
    CancelDelay();
    AudioDevice& d = Audio::Device();
    if (_voice) d.Stop(_voice);
    for (auto& o : _oneShots) d.Stop(o.voice);
    Audio::Unregister(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    if (_voice) {
        Audio::Device().Stop(_voice);
        _voice = 0;
    }
    CancelDelay();
    _clip = std::move(clip);
    _startTime = 0;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // NaN passes through clamp and is the one value unequal to itself; it becomes 0.
    if (!(_volume == _volume)) _volume = 0;
    RefreshVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    RefreshVolume();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group) {
    _group = std::move(group);
    RefreshVolume();
}

float AudioSource::EffectiveVolume() const {
    if (_mute) return 0;
    // Mixer gain can exceed 1: volume 0.5 under a +20 dB group is 0.5 * 10 = 5, capped to 1.
    return std::min(1.0f, _volume * (_group ? _group->Gain() : 1.0f));
}

void AudioSource::RefreshVolume() {
    AudioDevice& d = Audio::Device();
    float v = EffectiveVolume();
    if (_voice) d.SetVolume(_voice, v);
    // The scale applies after the cap, as in PlayOneShot, so a refresh does not change a
    // one-shot's relative loudness.
    for (auto& o : _oneShots) d.SetVolume(o.voice, v * o.scale);
}

float AudioSource::time() const {
    if (_voice) {
        AudioDevice& d = Audio::Device();
        if (d.IsPlaying(_voice) || d.IsPaused(_voice)) return float(d.Time(_voice));
        // A voice that has finished keeps its id here but reports 0.
        return 0;
    }
    return _startTime;
}

void AudioSource::SetTime(float seconds) {
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds >= 0)) seconds = 0;
    if (_clip) seconds = std::min(seconds, _clip->length());
    AudioDevice& d = Audio::Device();
    if (_voice && (d.IsPlaying(_voice) || d.IsPaused(_voice))) {
        // The device interface has no seek, so the voice is restarted at the new position. The
        // paused state is read before Stop, which ends the voice, and is put back afterwards.
        bool paused = d.IsPaused(_voice);
        d.Stop(_voice);
        _voice = 0;
        _startTime = seconds;
        StartVoice();
        if (paused && _voice) d.Pause(_voice);
        return;
    }
    // With nothing sounding, the position waits for the next StartVoice.
    _startTime = seconds;
}

void AudioSource::StartVoice() {
    AudioDevice& d = Audio::Device();
    if (_voice) {
        d.Stop(_voice);
        _voice = 0;
    }
    if (!_clip) return;
    _voice = d.Play(*_clip, _loop, EffectiveVolume(), _startTime);
    // A start position serves one attempt, even a failed one; the next Play begins at 0.
    _startTime = 0;
}

void AudioSource::Play() {
    CancelDelay();
    StartVoice();
}

void AudioSource::PlayDelayed(float delay) {
    // Zero, negative and NaN delays start at once.
    if (!(delay > 0)) {
        Play();
        return;
    }
    CancelDelay();
    if (_voice) {
        Audio::Device().Stop(_voice);
        _voice = 0;
    }
    if (!_clip) return;
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    _delayPending = true;
    _delay = Scheduler::Get().DelayedCall(this, delay, [this] {
        // Cleared before the start, so a later CancelDelay does not try to stop a call that has
        // already run.
        _delayPending = false;
        _delay = {};
        StartVoice();
    });
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    AudioDevice& d = Audio::Device();
    // Drops finished one-shots so the list does not keep growing. Paused ones must be tested
    // separately, because IsPlaying is false for them.
    std::erase_if(_oneShots, [&](const OneShot& o) { return !d.IsPlaying(o.voice) && !d.IsPaused(o.voice); });
    float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    VoiceId v = d.Play(*clip, false, EffectiveVolume() * scale, 0);
    // Keeping the clip pointer holds the clip alive while it sounds, since its destructor makes
    // the device release it.
    if (v) _oneShots.push_back({v, scale, clip});
}

void AudioSource::CancelDelay() {
    if (_delayPending) Scheduler::Get().Stop(_delay);
    _delayPending = false;
    _delay = {};
}

void AudioSource::Stop() {
    CancelDelay();
    AudioDevice& d = Audio::Device();
    if (_voice) d.Stop(_voice);
    _voice = 0;
    for (auto& o : _oneShots) d.Stop(o.voice);
    _oneShots.clear();
    _startTime = 0;
}

void AudioSource::Pause() {
    // A pending delayed start is given up here, and UnPause does not bring it back.
    CancelDelay();
    AudioDevice& d = Audio::Device();
    if (_voice) d.Pause(_voice);
    for (auto& o : _oneShots) d.Pause(o.voice);
}

void AudioSource::UnPause() {
    AudioDevice& d = Audio::Device();
    if (_voice) d.Resume(_voice);
    for (auto& o : _oneShots) d.Resume(o.voice);
}

bool AudioSource::isPlaying() const {
    if (_delayPending) return true;
    AudioDevice& d = Audio::Device();
    if (_voice && d.IsPlaying(_voice)) return true;
    std::erase_if(_oneShots, [&](const OneShot& o) { return !d.IsPlaying(o.voice) && !d.IsPaused(o.voice); });
    for (auto& o : _oneShots)
        if (d.IsPlaying(o.voice)) return true;
    return false;
}

bool AudioSource::isPaused() const {
    AudioDevice& d = Audio::Device();
    if (_voice && d.IsPaused(_voice)) return true;
    for (auto& o : _oneShots)
        if (d.IsPaused(o.voice)) return true;
    return false;
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::Start() {
    // Covers a clip assigned after OnEnable ran without one. The voice and delay tests avoid
    // restarting what is already under way.
    if (playOnAwake && _clip && !_voice && !_delayPending) Play();
}

// Ends one-shots as well and rewinds, so enabling again with playOnAwake starts from the
// beginning.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
