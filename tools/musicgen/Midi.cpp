/*
 * Turns a finished performance into the bytes of a single-track Standard MIDI File. WriteMidi
 * gives each program a channel, gathers setup, pedal and note messages as events with absolute
 * ticks, sorts them, and only then writes them with the delta times the format stores. The track
 * is built in its own buffer because its byte count has to precede it in the file.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "Score.h"

namespace MusicGen {
namespace {

struct Event {
    int64_t tick;
    int order;  // at one tick: controls, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

// Writes seven bits a byte, high group first, with the top bit set on all but the last byte. The
// groups come out lowest first, so they are buffered and emitted backwards: 480 yields 0x60, then
// 0x83, and is written as 83 60. Ten bytes hold any 64-bit value.
void VarLen(std::vector<uint8_t>& out, uint64_t v) {
    uint8_t buf[10];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) out.push_back(buf[--n]);
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// Where each instrument sits: level (CC 7), pan (CC 10), reverb send (CC 91), chorus (CC 93).
struct Mix {
    int volume, pan, reverb, chorus;
};
Mix MixFor(int program) {
    switch (program) {
        case PIANO: return {100, 58, 60, 0};
        case CELESTA: return {92, 74, 80, 10};
        case VIBRAPHONE: return {112, 70, 72, 10};
        case MARIMBA: return {104, 72, 60, 0};
        case NYLON_GUITAR: return {90, 50, 55, 0};
        case ACOUSTIC_BASS: return {96, 64, 30, 0};
        case CELLO: return {90, 56, 60, 10};
        case PIZZICATO: return {92, 80, 60, 0};
        case HARP: return {96, 46, 75, 0};
        case STRINGS: return {88, 68, 80, 20};
        case SLOW_STRINGS: return {74, 64, 90, 30};
        case OBOE: return {90, 60, 70, 0};
        case CLARINET: return {92, 62, 70, 0};
        case FLUTE: return {96, 64, 75, 0};
        default: return {90, 64, 60, 0};
    }
}

}  // namespace

std::vector<uint8_t> WriteMidi(const Piece& piece, const Performance& perf) {
    // One channel per program, in order of first use; channel 10 (drums) is skipped.
    std::map<int, int> channelOf;
    // Channels count from 0 here, so the drums are 9: the tenth program gets 10, the fifteenth 15,
    // and a sixteenth throws.
    auto channel = [&](int program) {
        auto it = channelOf.find(program);
        if (it != channelOf.end()) return it->second;
        int ch = int(channelOf.size());
        if (ch >= 9) ++ch;
        if (ch > 15) throw std::runtime_error(piece.name + ": more instruments than MIDI channels");
        channelOf[program] = ch;
        return ch;
    };
    std::vector<Event> events;
    // Channels are assigned before the next loop because it sends setup only to programs already
    // in the map.
    for (const Note& n : perf.notes) channel(n.program);
    for (const auto& [program, ch] : channelOf) {
        Mix mix = MixFor(program);
        uint8_t s = uint8_t(0xB0 | ch);
        events.push_back({0, 0, {uint8_t(0xC0 | ch), uint8_t(program)}});
        events.push_back({0, 0, {s, 7, uint8_t(mix.volume)}});
        events.push_back({0, 0, {s, 10, uint8_t(mix.pan)}});
        events.push_back({0, 0, {s, 91, uint8_t(mix.reverb)}});
        events.push_back({0, 0, {s, 93, uint8_t(mix.chorus)}});
    }
    for (const Pedal& p : perf.pedals)
        events.push_back({p.tick, 0, {uint8_t(0xB0 | channel(p.program)), 64, uint8_t(p.down ? 127 : 0)}});
    for (const Note& n : perf.notes) {
        if (n.pitch < 0 || n.pitch > 127) throw std::runtime_error(piece.name + ": note out of range");
        uint8_t ch = uint8_t(channel(n.program));
        events.push_back({n.start, 2, {uint8_t(0x90 | ch), uint8_t(n.pitch), uint8_t(n.velocity)}});
        // The note lasts at least one tick, or its note-off would sort ahead of its own note-on
        // and leave it hanging.
        events.push_back({n.start + std::max<int64_t>(1, n.length), 1, {uint8_t(0x80 | ch), uint8_t(n.pitch), 0}});
    }
    // Note-offs go before note-ons at the same tick so that a repeated pitch is not silenced by
    // the end of its predecessor. The stable sort keeps messages of equal order as they were
    // pushed.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::vector<uint8_t> track;
    // Tempo, and the time signature.
    uint32_t usPerQuarter = uint32_t(std::lround(60'000'000.0 / piece.tempo));
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8),
                               uint8_t(usPerQuarter)});
    track.insert(track.end(), {0x00, 0xFF, 0x58, 0x04, uint8_t(piece.beatsPerBar), 0x02, 0x18, 0x08});
    int64_t last = 0;
    for (const Event& e : events) {
        // The difference is cast to unsigned, so ticks must start at 0 or later and never run
        // backwards.
        VarLen(track, uint64_t(e.tick - last));
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end of the track: four seconds past the last note, so the reverb rings out.
    int64_t tail = int64_t(4.0 * piece.tempo / 60.0 * TICKS_PER_QUARTER);
    VarLen(track, uint64_t(tail));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                              uint8_t(TICKS_PER_QUARTER >> 8), uint8_t(TICKS_PER_QUARTER & 0xFF)};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Be32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace MusicGen
