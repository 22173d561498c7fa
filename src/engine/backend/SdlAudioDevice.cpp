/*
 * Plays clips through SDL_mixer, either as decoded chunks on mixer channels or, for long Ogg
 * pieces, as the single music stream. Open brings up the audio subsystem and mixer before it
 * creates the object, and the destructor takes them down again. Play picks the route and records a
 * Voice with a clock, from which Time computes the position. There is no callback for finished
 * sounds: they are noticed and freed when a later call looks at them, through Live or
 * ActiveVoiceCount. A voice id of 0 means that nothing was started.
 */
#include "engine/backend/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef WI_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {
// FreeChannel doubles this when the channels are busy: 32, 64, 128, then 256 at the most.
constexpr int START_CHANNELS = 32;
// The audio subsystem was left running after a device failed to open (main thread only).
bool s_keptAfterFailure = false;

#ifdef WI_HAVE_ALSA
void AlsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    (void)file;
    (void)line;
    (void)function;
    (void)err;
    // vsnprintf cuts a longer message to 511 characters and still ends it with a null.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Info(std::string("ALSA: ") + text);
}
#endif
constexpr int MAX_CHANNELS = 256;
}  // namespace

// Mixer state and voice bookkeeping. A channel voice is linked both ways, by Voice::channel and by
// channelVoice; the streamed one is linked through musicVoice and keeps channel -1.
struct SdlAudioDevice::Impl {
    struct Voice {
        int channel = -1;
        uint64_t clipSerial = 0;
        VoiceClock clock;
        Mix_Chunk* own = nullptr;        // a chunk made for this voice (start offset)
        std::vector<Uint8> ownBuffer;    // its samples, when they are not the clip's own
        bool paused = false;
        bool streamed = false;           // the mixer's music stream, not a channel
    };

    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int outChannels = 2;
    int frameBytes = 4;
    Uint64 start = 0;
    std::map<uint64_t, Mix_Chunk*> chunks;  // decoded clips by serial
    std::set<uint64_t> failed;               // clips that could not be decoded (logged once)
    std::map<VoiceId, Voice> voices;
    // Indexed by mixer channel; 0 means unused. An entry may name a voice that has already ended
    // until Live clears it.
    std::vector<VoiceId> channelVoice;
    // The one piece streamed from its file (decoded as it plays) and its voice.
    Mix_Music* music = nullptr;
    VoiceId musicVoice = 0;

    double Now() const {
        return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    }

    // The mixer also reports a paused sound as playing, and callers test the paused flag first.
    bool Sounding(const Voice& v) const { return v.streamed ? Mix_PlayingMusic() != 0 : Mix_Playing(v.channel) != 0; }

    // Halts the sound before its chunk and buffer go, because the mixer reads those samples while
    // playing. The owner checks keep it from halting a channel or stream that belongs to another
    // voice. The iterator is invalid afterwards.
    void Free(std::map<VoiceId, Voice>::iterator it) {
        Voice& v = it->second;
        if (v.streamed && musicVoice == it->first) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
            musicVoice = 0;
        }
        if (v.channel >= 0 && v.channel < int(channelVoice.size()) && channelVoice[size_t(v.channel)] == it->first) {
            Mix_HaltChannel(v.channel);
            channelVoice[size_t(v.channel)] = 0;
        }
        if (v.own) Mix_FreeChunk(v.own);  // a quick-loaded chunk: frees the header only
        voices.erase(it);
    }

    // The voice, or end when it has finished by itself (and is then freed).
    std::map<VoiceId, Voice>::iterator Live(VoiceId id) {
        auto it = voices.find(id);
        if (it == voices.end()) return it;
        // A paused voice is never taken for a finished one, so it stays until it is resumed or
        // stopped.
        if (!it->second.paused && !Sounding(it->second)) {
            Free(it);
            return voices.end();
        }
        return it;
    }

    // Returns the lowest channel that is unused or whose voice has ended, freeing that voice on
    // the way. With 32 busy channels it grows to 64 and returns 32, the first new one. At the
    // maximum it returns -1.
    int FreeChannel() {
        for (size_t c = 0; c < channelVoice.size(); ++c) {
            VoiceId id = channelVoice[c];
            if (id == 0) return int(c);
            if (Live(id) == voices.end()) return int(c);
        }
        if (int(channelVoice.size()) >= MAX_CHANNELS) return -1;
        size_t grown = std::min<size_t>(channelVoice.size() * 2, MAX_CHANNELS);
        size_t first = channelVoice.size();
        // Growing the channel count leaves the sounds on existing channels running; channelVoice
        // must be resized to match.
        Mix_AllocateChannels(int(grown));
        channelVoice.resize(grown, 0);
        return int(first);
    }

    // Decodes a clip once and keeps the chunk under its serial, converted to the output format. A
    // failure is remembered too, so later plays return at once without another warning.
    Mix_Chunk* Decode(const AudioClip& clip) {
        auto it = chunks.find(clip.serial());
        if (it != chunks.end()) return it->second;
        if (failed.count(clip.serial())) return nullptr;
        const auto& b = clip.bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(b.data(), int(b.size()));
        Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        // A chunk shorter than one frame counts as a failure, so Play can rely on at least one
        // frame when it takes the remainder.
        if (!c || c->alen < Uint32(frameBytes)) {
            if (c) Mix_FreeChunk(c);
            failed.insert(clip.serial());
            Log::Warning("audio: '" + clip.name() + "' could not be decoded (" + Mix_GetError() + "); plays silence");
            return nullptr;
        }
        chunks[clip.serial()] = c;
        clip.ReleaseBytes();  // the decoded copy is the one that plays; no second copy kept
        return c;
    }
};

SdlAudioDevice::SdlAudioDevice() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& problem) {
#ifdef WI_HAVE_ALSA
    // The ALSA library prints its own lines for a missing card; they go to the log's info level.
    snd_lib_error_set_handler(&AlsaMessage);
#endif
    if (s_keptAfterFailure) {  // a new try starts from a clean subsystem (and its driver choice)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_keptAfterFailure = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // without it WAV still plays; an Ogg clip then logs when decoded
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        problem = std::string("SDL_mixer: ") + Mix_GetError();
        Mix_Quit();
        // The audio subsystem stays up: shutting it down waits about 100 ms for SDL's device
        // watcher thread, before the first frame. SDL_Quit ends it at exit.
        s_keptAfterFailure = true;
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. The object may exist only once
    // the mixer is open, because its destructor closes it.
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    Impl& m = *d->_impl;
    int channels = 2;
    // Takes the format the mixer reports rather than the one requested; lengths and offsets are
    // computed from it.
    Mix_QuerySpec(&m.frequency, &m.format, &channels);
    m.outChannels = channels;
    // One sample for each output channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    m.frameBytes = int(SDL_AUDIO_BITSIZE(m.format) / 8) * channels;
    Mix_AllocateChannels(START_CHANNELS);
    m.channelVoice.assign(START_CHANNELS, 0);
    m.start = SDL_GetPerformanceCounter();
    return d;
}

// Voices stop first because they play from the chunks. The mixer and then the subsystem close
// last, in the reverse order of Open.
SdlAudioDevice::~SdlAudioDevice() {
    StopAll();
    for (auto& [serial, c] : _impl->chunks) Mix_FreeChunk(c);
    _impl->chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::Name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("SDL2_mixer (") + (driver ? driver : "?") + ")";
}

// The comparison is strict: an Ogg clip of exactly 20 seconds is still decoded whole.
bool SdlAudioDevice::Streams(const AudioClip& clip) {
    return clip.format() == AudioClip::Format::OggVorbis && clip.lengthExact() > STREAM_SECONDS;
}

// Counts the shared chunks plus the rotated copies of loops started mid-way. A one-shot started
// mid-way points into its clip's chunk and adds nothing.
size_t SdlAudioDevice::DecodedBytes() const {
    size_t n = 0;
    for (const auto& [serial, c] : _impl->chunks) n += c->alen;
    for (const auto& [id, v] : _impl->voices) n += v.ownBuffer.size();
    return n;
}

// The current stream is freed before the new one is opened, so it has stopped even if the new
// piece then fails to start.
VoiceId SdlAudioDevice::PlayStream(const AudioClip& clip, bool loop, float volume, double startTime) {
    Impl& m = *_impl;
    if (m.failed.count(clip.serial())) return 0;
    // One piece streams at a time: the one playing gives way.
    if (m.musicVoice) m.Free(m.voices.find(m.musicVoice));
    const auto& b = clip.bytes();  // stay with the clip, which outlives its voices
    SDL_RWops* rw = SDL_RWFromConstMem(b.data(), int(b.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
        m.failed.insert(clip.serial());
        Log::Warning("audio: '" + clip.name() + "' could not be opened (" + Mix_GetError() + "); plays silence");
        return 0;
    }
    double length = clip.lengthExact();
    double offset = startTime > 0 ? startTime : 0;
    // A loop's start wraps around: 320 s into a 150 s piece becomes 20 s. Without looping, a start
    // at or past the end plays nothing.
    if (loop && length > 0) offset = std::fmod(offset, length);
    if (!loop && offset >= length) {
        Mix_FreeMusic(music);
        return 0;
    }
    Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: ") + Mix_GetError());
        Mix_FreeMusic(music);
        return 0;
    }
    // The mixer seeks in music that is already playing, so this has to follow Mix_PlayMusic. The
    // clock below then takes the offset that really applies.
    if (offset > 0 && Mix_SetMusicPosition(offset) < 0) offset = 0;  // plays from the start instead
    Impl::Voice v;
    v.clipSerial = clip.serial();
    v.streamed = true;
    v.clock.length = length;
    v.clock.loop = loop;
    v.clock.offset = offset;
    v.clock.startedAt = m.Now();
    VoiceId id = NewVoiceId();
    m.music = music;
    m.musicVoice = id;
    m.voices.emplace(id, std::move(v));
    return id;
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, bool loop, float volume, double startTime) {
    Impl& m = *_impl;
    if (Streams(clip)) return PlayStream(clip, loop, volume, startTime);
    Mix_Chunk* chunk = m.Decode(clip);
    if (!chunk) return 0;
    // At 44100 Hz in 16-bit stereo, 176400 bytes are 44100 frames, or one second.
    Uint32 frames = chunk->alen / Uint32(m.frameBytes);
    double length = double(frames) / double(m.frequency);
    // Capping at the frame count before the cast keeps a huge start time within Uint32. A negative
    // one starts at 0.
    Uint32 offsetFrames = startTime > 0 ? Uint32(std::min(std::floor(startTime * m.frequency), double(frames))) : 0;
    if (!loop && offsetFrames >= frames) return 0;
    if (loop) offsetFrames %= frames;

    Impl::Voice v;
    v.clipSerial = clip.serial();
    Mix_Chunk* toPlay = chunk;
    if (offsetFrames > 0) {
        // For that one-second chunk, a start at 0.25 s gives 11025 frames, or 44100 bytes. A loop
        // then plays the last 132300 bytes followed by the first 44100.
        Uint32 off = offsetFrames * Uint32(m.frameBytes);
        if (loop) {
            // The loop starting mid-way is the same loop turned: tail first, then head.
            v.ownBuffer.assign(chunk->abuf + off, chunk->abuf + chunk->alen);
            v.ownBuffer.insert(v.ownBuffer.end(), chunk->abuf, chunk->abuf + off);
            v.own = Mix_QuickLoad_RAW(v.ownBuffer.data(), Uint32(v.ownBuffer.size()));
        } else {
            // Points into the clip's chunk without copying, so that chunk must outlive the voice.
            v.own = Mix_QuickLoad_RAW(chunk->abuf + off, chunk->alen - off);
        }
        if (!v.own) {
            Log::Warning(std::string("audio: ") + Mix_GetError());
            return 0;
        }
        toPlay = v.own;
    }
    // From here on, each failing exit has to free v.own itself, as the voice is not yet in the map
    // where Free would find it.
    int ch = m.FreeChannel();
    if (ch < 0) {
        if (v.own) Mix_FreeChunk(v.own);
        Log::Warning("audio: every channel is busy; '" + clip.name() + "' not played");
        return 0;
    }
    // Set before playing, since the channel still has the volume of its previous voice. The range
    // 0 to 1 maps to 0 to 128, so 0.5 gives 64.
    Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, toPlay, loop ? -1 : 0) < 0) {
        if (v.own) Mix_FreeChunk(v.own);
        Log::Warning(std::string("audio: ") + Mix_GetError());
        return 0;
    }
    v.channel = ch;
    v.clock.length = length;
    v.clock.loop = loop;
    // Uses the whole frames skipped, not startTime, so the reported position matches the sample
    // that plays first.
    v.clock.offset = double(offsetFrames) / double(m.frequency);
    v.clock.startedAt = m.Now();
    VoiceId id = NewVoiceId();
    m.channelVoice[size_t(ch)] = id;
    // The channel is already reading ownBuffer. Moving the vector keeps its storage at the same
    // address; a copy would leave the chunk pointing at freed memory.
    m.voices.emplace(id, std::move(v));
    return id;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    auto it = _impl->voices.find(voice);
    if (it != _impl->voices.end()) _impl->Free(it);
}

// Goes through Live so that a finished voice is not marked paused, which would keep it from being
// recognised as finished.
void SdlAudioDevice::Pause(VoiceId voice) {
    auto it = _impl->Live(voice);
    if (it == _impl->voices.end() || it->second.paused) return;
    if (it->second.streamed)
        Mix_PauseMusic();
    else
        Mix_Pause(it->second.channel);
    it->second.paused = true;
    it->second.clock.Pause(_impl->Now());
}

// A plain lookup is enough here, because only paused voices pass and Live never frees those.
void SdlAudioDevice::Resume(VoiceId voice) {
    auto it = _impl->voices.find(voice);
    if (it == _impl->voices.end() || !it->second.paused) return;
    if (it->second.streamed)
        Mix_ResumeMusic();
    else
        Mix_Resume(it->second.channel);
    it->second.paused = false;
    it->second.clock.Resume(_impl->Now());
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = _impl->Live(voice);
    if (it == _impl->voices.end()) return;
    int level = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (it->second.streamed)
        Mix_VolumeMusic(level);
    else
        Mix_Volume(it->second.channel, level);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) {
    auto it = _impl->Live(voice);
    return it != _impl->voices.end() && !it->second.paused;
}

bool SdlAudioDevice::IsPaused(VoiceId voice) {
    auto it = _impl->Live(voice);
    return it != _impl->voices.end() && it->second.paused;
}

// A voice that is unknown or has ended reports 0, not its clip's length.
double SdlAudioDevice::Time(VoiceId voice) {
    auto it = _impl->Live(voice);
    return it == _impl->voices.end() ? 0.0 : it->second.clock.Position(_impl->Now());
}

// Frees the voices before the chunk, since they may be playing its samples directly. Forgetting
// the failure lets the clip be tried again.
void SdlAudioDevice::ReleaseClip(uint64_t clipSerial) {
    Impl& m = *_impl;
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        // Taken first, because Free erases the current entry; map iterators to other entries stay
        // valid.
        auto next = std::next(it);
        if (it->second.clipSerial == clipSerial) m.Free(it);
        it = next;
    }
    m.failed.erase(clipSerial);
    auto c = m.chunks.find(clipSerial);
    if (c == m.chunks.end()) return;
    Mix_FreeChunk(c->second);
    m.chunks.erase(c);
}

void SdlAudioDevice::StopAll() {
    Impl& m = *_impl;
    while (!m.voices.empty()) m.Free(m.voices.begin());
}

// Frees the finished voices before counting. Paused ones still count as active.
size_t SdlAudioDevice::ActiveVoiceCount() {
    Impl& m = *_impl;
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        auto next = std::next(it);
        if (!it->second.paused && !m.Sounding(it->second)) m.Free(it);
        it = next;
    }
    return m.voices.size();
}

}  // namespace Engine
