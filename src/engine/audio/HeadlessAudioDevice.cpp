/*
 * Keeps voices as clock records in a map and makes no sound: nothing signals the end of a voice,
 * it is worked out by comparing its clock with the unscaled time whenever somebody asks. Queries
 * about one voice go through Find, which drops a finished voice on the way, while Play and the
 * voice listings sweep the map with Collect. To callers, a voice that ended and one that was
 * stopped look the same.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include "engine/Time.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

static double Now() { return Time::unscaledTime(); }

VoiceId HeadlessAudioDevice::Play(const AudioClip& clip, bool loop, float volume, double startTime) {
    Collect();
    Voice v;
    v.id = NewVoiceId();
    v.clipSerial = clip.serial();
    v.clipName = clip.name();
    v.volume = volume;
    v.clock.length = clip.lengthExact();
    v.clock.loop = loop;
    v.clock.offset = startTime < 0 ? 0 : startTime;
    v.clock.startedAt = Now();
    // Checked before the voice is stored, so such a start leaves nothing in the map.
    if (v.clock.Finished(Now())) return 0;  // started at or past its end
    _voices[v.id] = v;
    return v.id;
}

void HeadlessAudioDevice::Stop(VoiceId voice) { _voices.erase(voice); }

void HeadlessAudioDevice::Pause(VoiceId voice) {
    // Find goes first because operator[] would create an empty voice for an unknown id.
    if (Find(voice)) _voices[voice].clock.Pause(Now());
}

void HeadlessAudioDevice::Resume(VoiceId voice) {
    if (Find(voice)) _voices[voice].clock.Resume(Now());
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Find(voice)) _voices[voice].volume = volume;
}

// The pointer leads into the map and holds only until that voice is erased.
const HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return nullptr;
    if (it->second.clock.Finished(Now())) {
        _voices.erase(it);
        return nullptr;
    }
    return &it->second;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) {
    const Voice* v = Find(voice);
    return v && v->clock.pausedAt < 0;
}

bool HeadlessAudioDevice::IsPaused(VoiceId voice) {
    const Voice* v = Find(voice);
    return v && v->clock.pausedAt >= 0;
}

double HeadlessAudioDevice::Time(VoiceId voice) {
    const Voice* v = Find(voice);
    return v ? v->clock.Position(Now()) : 0.0;
}

void HeadlessAudioDevice::ReleaseClip(uint64_t clipSerial) {
    std::erase_if(_voices, [&](const auto& kv) { return kv.second.clipSerial == clipSerial; });
}

void HeadlessAudioDevice::Collect() {
    double now = Now();
    std::erase_if(_voices, [&](const auto& kv) { return kv.second.clock.Finished(now); });
}

size_t HeadlessAudioDevice::ActiveVoiceCount() {
    Collect();
    return _voices.size();
}

std::vector<HeadlessAudioDevice::Voice> HeadlessAudioDevice::ActiveVoices() {
    Collect();
    std::vector<Voice> out;
    for (auto& [id, v] : _voices) out.push_back(v);
    return out;
}

}  // namespace Engine
