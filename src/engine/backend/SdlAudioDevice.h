#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// The sound card through SDL2_mixer. A short clip's voice is a mixer channel playing the fully
// decoded chunk; a loop is the channel looping the chunk, which the mixer continues
// sample-exactly inside one buffer, so there is no gap or click at the seam. A long Ogg Vorbis
// piece (music) is the mixer's music stream instead, decoded from the file's bytes as it plays
// (a 150 s stereo piece decoded whole would take 26 MB); one streams at a time, and a second
// stops the first.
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

    // Ogg Vorbis clips longer than this stream.
    static constexpr double STREAM_SECONDS = 20.0;
    static bool Streams(const AudioClip& clip);
    // The decoded samples held now, in bytes (streamed pieces hold none).
    size_t DecodedBytes() const;

    struct Impl;

private:
    SdlAudioDevice();
    VoiceId PlayStream(const AudioClip& clip, bool loop, float volume, double startTime);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
