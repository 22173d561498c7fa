#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

// Plays one clip at a time (plus fire-and-forget one-shots) through the audio device, routed
// through a mixer group whose gain scales its volume.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // Plays the clip when the component is enabled (or at its first frame, when the clip was
    // set after the component was added).
    bool playOnAwake = false;

    const AudioClipPtr& clip() const { return _clip; }
    // A different clip stops what is playing.
    void SetClip(AudioClipPtr clip);
    // Read when playback starts.
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    // Playback position in seconds; set before Play it is where playback starts, set while
    // playing it jumps there.
    float time() const;
    void SetTime(float seconds);
    const AudioMixerGroupPtr& outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

    // From `time` (then from the start again), restarting when already playing. No clip: nothing.
    void Play();
    // Plays after `delay` seconds of unscaled time; counts as playing while it waits.
    void PlayDelayed(float delay);
    // Plays `clip` once beside whatever this source plays, scaled by `volumeScale`.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    // Holds the clip where it stands (waiting delayed plays are cancelled); UnPause continues.
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }

    // True while the clip or a one-shot sounds, or a delayed play waits. False while paused.
    bool isPlaying() const;
    bool isPaused() const;

    // Volume × mute × the group's gain, as sent to the device.
    float EffectiveVolume() const;
    void RefreshVolume();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartVoice();
    void CancelDelay();
    AudioClipPtr _clip;
    AudioMixerGroupPtr _group;
    bool _loop = false;
    bool _mute = false;
    float _volume = 1;
    float _startTime = 0;
    VoiceId _voice = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
        AudioClipPtr clip;  // kept alive while it sounds
    };
    mutable std::vector<OneShot> _oneShots;
    RoutineHandle _delay;
    bool _delayPending = false;
};

}  // namespace Engine
