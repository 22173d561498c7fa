#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// No sound card: voices only keep time, on the engine's unscaled clock (the virtual clock in tests),
// so a one-shot voice ends when its length has played and a looping one wraps.
class HeadlessAudioDevice : public AudioDevice {
public:
    struct Voice {
        VoiceId id = 0;
        uint64_t clipSerial = 0;
        std::string clipName;
        float volume = 1;
        VoiceClock clock;
    };

    std::string Name() const override { return "headless"; }
    bool Headless() const override { return true; }
    VoiceId Play(const AudioClip& clip, bool loop, float volume, double startTime) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) override;
    bool IsPaused(VoiceId voice) override;
    double Time(VoiceId voice) override;
    void ReleaseClip(uint64_t clipSerial) override;
    void StopAll() override { _voices.clear(); }
    size_t ActiveVoiceCount() override;

    // The voices still sounding or paused, in start order; for tests.
    std::vector<Voice> ActiveVoices();
    const Voice* Find(VoiceId voice);

private:
    void Collect();
    std::map<VoiceId, Voice> _voices;
};

}  // namespace Engine
