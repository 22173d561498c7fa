#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine {

class AudioClip;

// One playing instance of a clip on a device. Zero is no voice. Ids are never reused, not even
// by the next device, so a source holding a voice of a closed device cannot touch another's.
using VoiceId = uint64_t;
VoiceId NewVoiceId();

// Where a voice stands, from the clock it started on: the start offset plus the time it has
// been sounding (pauses excluded), wrapped for a loop.
struct VoiceClock {
    double length = 0;
    bool loop = false;
    double offset = 0;      // position at start
    double startedAt = 0;   // device clock at start
    double pausedAt = -1;   // device clock when paused, or -1
    double pausedTotal = 0;

    double Played(double now) const {
        double end = pausedAt >= 0 ? pausedAt : now;
        double p = offset + (end - startedAt - pausedTotal);
        return p < 0 ? 0 : p;
    }
    bool Finished(double now) const { return !loop && Played(now) >= length; }
    double Position(double now) const {
        double p = Played(now);
        if (length <= 0) return 0;
        if (loop) return std::fmod(p, length);
        return p < length ? p : length;
    }
    void Pause(double now) {
        if (pausedAt < 0) pausedAt = now;
    }
    void Resume(double now) {
        if (pausedAt < 0) return;
        pausedTotal += now - pausedAt;
        pausedAt = -1;
    }
};

// What the engine needs of a sound output. Implementations: SDL2_mixer and headless (virtual clock).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool Headless() const = 0;

    // Starts `clip` at `startTime` seconds; 0 when it cannot be played (logged by the device).
    virtual VoiceId Play(const AudioClip& clip, bool loop, float volume, double startTime) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Sounding now: false once finished or stopped, and while paused.
    virtual bool IsPlaying(VoiceId voice) = 0;
    virtual bool IsPaused(VoiceId voice) = 0;
    // Playback position in seconds (0 for an unknown voice).
    virtual double Time(VoiceId voice) = 0;
    // The clip is going away: stop its voices and drop any decoded copy.
    virtual void ReleaseClip(uint64_t clipSerial) = 0;
    virtual void StopAll() = 0;
    // Voices started and not yet finished or stopped (paused ones count).
    virtual size_t ActiveVoiceCount() = 0;
};

}  // namespace Engine
