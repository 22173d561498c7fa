#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// The sound card through SDL2_mixer. Every voice, effects and music alike, is a mixer channel
// playing a fully decoded chunk; a loop is the channel looping the chunk, which the mixer
// continues sample-exactly inside one buffer, so there is no gap or click at the seam.
class SdlAudioDevice : public AudioDevice {
public:
    // nullptr (with the reason in `problem`) when no output can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& problem);
    ~SdlAudioDevice() override;

    std::string Name() const override;
    bool Headless() const override { return false; }
    VoiceId Play(const AudioClip& clip, bool loop, float volume, double startTime) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) override;
    bool IsPaused(VoiceId voice) override;
    double Time(VoiceId voice) override;
    void ReleaseClip(uint64_t clipSerial) override;
    void StopAll() override;
    size_t ActiveVoiceCount() override;

    struct Impl;

private:
    SdlAudioDevice();
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
