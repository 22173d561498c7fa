/*
 * Keeps the one audio device and the list of registered sources behind static functions. A
 * headless device stands in at first, after Close, and when no real one can be opened, so Device()
 * has something to return a reference to. HoldLoops pauses the looping sources that are playing
 * and remembers them; ReleaseHeld resumes them.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backend/SdlAudioDevice.h"

namespace Engine {
namespace {
// Sources unregister when they are freed, the world's at exit too: the world makes this state
// before itself (World::World), so it is destroyed after the world.
struct State {
    std::unique_ptr<AudioDevice> device = std::make_unique<HeadlessAudioDevice>();
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioSource>> held;
    bool holding = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

VoiceId NewVoiceId() {
    static std::atomic<VoiceId> next{1};
    return next++;
}

void Audio::Open(bool headless) {
    State& s = S();
    s.device->StopAll();
    if (headless) {
        s.device = std::make_unique<HeadlessAudioDevice>();
        return;
    }
    std::string problem;
    auto sdl = SdlAudioDevice::Open(problem);
    if (!sdl) {
        // One line; why, only when the log is verbose.
        Log::Warning(std::string("no audio device: playing silent") +
                     (Log::Filter() <= LogLevel::Info ? " (" + problem + ")" : ""));
        s.device = std::make_unique<HeadlessAudioDevice>();
        return;
    }
    s.device = std::move(sdl);
}

void Audio::Close() {
    State& s = S();
    s.device->StopAll();
    s.device = std::make_unique<HeadlessAudioDevice>();
}

AudioDevice& Audio::Device() { return *S().device; }

void Audio::RefreshVolumes() {
    // Walks a copy, so a source registered or unregistered meanwhile does not disturb the loop.
    auto snapshot = S().sources;
    for (auto& r : snapshot)
        if (AudioSource* src = r.Get()) src->RefreshVolume();
}

void Audio::HoldLoops() {
    State& s = S();
    // A second hold would clear the list and lose the sources paused by the first.
    if (s.holding) return;
    s.holding = true;
    s.held.clear();
    auto snapshot = s.sources;
    for (auto& r : snapshot)
        if (AudioSource* src = r.Get(); src && src->loop() && src->isPlaying()) {
            src->Pause();
            s.held.push_back(r);
        }
}

void Audio::ReleaseHeld() {
    State& s = S();
    if (!s.holding) return;
    s.holding = false;
    // The list is emptied before any source resumes. A source that was freed or is no longer
    // paused is passed over.
    auto held = std::move(s.held);
    s.held.clear();
    for (auto& r : held)
        if (AudioSource* src = r.Get(); src && src->isPaused()) src->UnPause();
}

bool Audio::Holding() { return S().holding; }

void Audio::Register(AudioSource* source) { S().sources.push_back(Ref<AudioSource>(source)); }

void Audio::Unregister(AudioSource* source) {
    ObjectId id = source->Id();
    // Also clears entries whose source is gone. The held list needs no such step: ReleaseHeld
    // skips a freed source.
    std::erase_if(S().sources, [&](const Ref<AudioSource>& r) { return r.Id() == id || !r; });
}

}  // namespace Engine
