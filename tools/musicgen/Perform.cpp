/*
 * Expands a written piece into timed notes, pedal moves and chord spans, and checks the result.
 * Perform goes through the passes in playing order, looks up each section, parses its chord and
 * melody text, and then adds bass, pad and pattern chord by chord. The tick where the next section
 * begins, the last pad and block voicings and the state of the wobble carry over from pass to
 * pass, so the order of the calls shapes the output. Malformed text throws, while Check returns
 * musical problems as messages.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Score.h"

namespace MusicGen {
namespace {

struct Chord {
    int root = 0;               // pitch class
    int bass = 0;               // pitch class of the lowest note
    std::vector<int> tones;     // intervals above the root
    int64_t start = 0, length = 0;  // ticks within the piece
};

int PitchClass(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// "F#", "Bb" at `s[i]`; advances i. -1 when it is no note name.
int ReadName(const std::string& s, size_t& i) {
    if (i >= s.size()) return -1;
    int pc = PitchClass(s[i]);
    if (pc < 0) return -1;
    ++i;
    if (i < s.size() && s[i] == '#') {
        pc += 1;
        ++i;
    } else if (i < s.size() && s[i] == 'b') {
        // Eleven up is one down modulo 12, and the sum cannot go negative: Cb is 0 + 11 = 11 and
        // Bb is 22 % 12 = 10.
        pc += 11;
        ++i;
    }
    return pc % 12;
}

// Splits the text into root, kind and optional bass: "Bb/D" has root 10, an empty kind, which is
// the plain major triad, and bass 2. The kind must match a table key exactly, and nothing may
// follow the bass name.
Chord ParseChord(const std::string& text) {
    size_t i = 0;
    Chord c;
    c.root = ReadName(text, i);
    if (c.root < 0) throw std::runtime_error("not a chord: '" + text + "'");
    std::string quality, slash;
    size_t cut = text.find('/', i);
    quality = text.substr(i, cut == std::string::npos ? std::string::npos : cut - i);
    static const std::map<std::string, std::vector<int>> kinds = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},   {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},    {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 14}},  {"6", {0, 4, 7, 9}},     {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
    };
    auto k = kinds.find(quality);
    if (k == kinds.end()) throw std::runtime_error("unknown chord kind: '" + text + "'");
    c.tones = k->second;
    c.bass = c.root;
    if (cut != std::string::npos) {
        size_t j = cut + 1;
        c.bass = ReadName(text, j);
        if (c.bass < 0 || j != text.size()) throw std::runtime_error("bad bass note: '" + text + "'");
    }
    return c;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

int64_t Eighths(const std::string& token, const std::string& where) {
    char* end = nullptr;
    long n = std::strtol(token.c_str(), &end, 10);
    // An empty token parses as 0 and is rejected with the other non-positive values, so a written
    // length is at least one eighth and the loops that step by a chord's length advance.
    if (!end || *end || n <= 0 || n > 64) throw std::runtime_error(where + ": bad length '" + token + "'");
    return n * TICKS_PER_EIGHTH;
}

// Pitch and octave ("F#5") to a MIDI note; -1 for a rest ("r").
int ParsePitch(const std::string& text, const std::string& where) {
    if (text == "r") return -1;
    size_t i = 0;
    int pc = ReadName(text, i);
    if (pc < 0 || i >= text.size()) throw std::runtime_error(where + ": bad note '" + text + "'");
    // The octave counts from the letter: B#4 is C5 and Cb5 is B4.
    int natural = PitchClass(text[0]);
    int octave = std::atoi(text.c_str() + i);
    if (text.find_first_not_of("0123456789", i) != std::string::npos || octave < 1 || octave > 7)
        throw std::runtime_error(where + ": bad octave '" + text + "'");
    // An accidental can wrap round the octave, so the offset is brought back to one semitone: B#4
    // has 0 - 11 = -11, which becomes 1 and gives 60 + 11 + 1 = 72; Cb5 has 11, which becomes -1
    // and gives 71.
    int offset = pc - natural;
    if (offset > 6) offset -= 12;
    if (offset < -6) offset += 12;
    return (octave + 1) * 12 + natural + offset;
}

// A small deterministic wobble: same piece, same notes, same bytes.
struct Wobble {
    uint32_t state;
    explicit Wobble(const std::string& seed) : state(2166136261u) {
        for (char ch : seed) state = (state ^ uint8_t(ch)) * 16777619u;
    }
    // Uses the high half of the state because the low bits of such a generator repeat quickly. A
    // spread of 4 leaves a remainder of 0..8, hence -4..4. Each call moves the state, so adding,
    // removing or reordering calls changes the wobble of later notes.
    int Next(int spread) {  // -spread..spread
        state = state * 1664525u + 1013904223u;
        return int((state >> 16) % uint32_t(2 * spread + 1)) - spread;
    }
};

// The chord's pitch classes voiced from `low` upward, `count` notes, closest to `near` when given.
std::vector<int> Voice(const Chord& c, int low, int high, const std::vector<int>& near) {
    std::vector<int> classes;
    for (int t : c.tones) classes.push_back((c.root + t) % 12);
    std::vector<int> best;
    double bestCost = 1e9;
    // Try each inversion: the chord stacked from one of its tones.
    for (size_t first = 0; first < classes.size(); ++first) {
        // Twelve neighbouring pitches contain each pitch class once, so one base is tried per
        // inversion, and the other tones are stacked on it, each at the next higher pitch of its
        // class.
        for (int base = low; base < low + 12; ++base) {
            if (((base % 12) + 12) % 12 != classes[first]) continue;
            std::vector<int> v{base};
            for (size_t k = 1; k < classes.size(); ++k) {
                int pc = classes[(first + k) % classes.size()];
                int p = v.back() + 1;
                while (p % 12 != pc) ++p;
                v.push_back(p);
            }
            if (v.back() > high) continue;
            double cost = 0;
            if (near.empty()) {
                // The chord's middle is measured against the range's: C major in 53..74 can be 60
                // 64 67, 64 67 72 or 55 60 64, whose middles lie 0, 4.5 and 4 away from 63.5, so
                // the first wins.
                cost = std::abs((v.front() + v.back()) / 2.0 - (low + high) / 2.0);
            } else {
                // Sums each note's distance to the nearest note of the given voicing, so common
                // tones cost nothing and the voices move little.
                for (int p : v) {
                    int d = 1000;
                    for (int q : near) d = std::min(d, std::abs(p - q));
                    cost += d;
                }
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    if (best.empty()) throw std::runtime_error("chord does not fit its range");
    return best;
}

// The floor is 1 because a MIDI note-on with velocity 0 means note-off.
int Clamp(int v) { return std::clamp(v, 1, 127); }

// Each four-bar phrase grows towards its third bar and eases off into its cadence (velocity steps).
int Swell(int64_t tickInSection, int64_t barTicks) {
    double phrase = double(tickInSection % (4 * barTicks)) / double(4 * barTicks);  // 0..1
    // Runs from -3 at the start of the phrase to 5 at its middle, where the third bar begins.
    return int(std::lround(8.0 * std::sin(3.14159265358979 * phrase) - 3.0));
}

}  // namespace

Performance Perform(const Piece& piece) {
    Performance out;
    const int64_t barTicks = int64_t(piece.beatsPerBar) * TICKS_PER_QUARTER;
    Wobble wobble(piece.name);
    std::vector<int> padVoice, blockVoice;
    int64_t at = 0;

    for (size_t passIndex = 0; passIndex < piece.order.size(); ++passIndex) {
        const Pass& pass = piece.order[passIndex];
        auto found = std::find_if(piece.sections.begin(), piece.sections.end(),
                                  [&](const Section& s) { return s.id == pass.section; });
        if (found == piece.sections.end())
            throw std::runtime_error(piece.name + ": no section '" + pass.section + "'");
        const Section& section = *found;
        const std::string where = piece.name + " section " + section.id;

        // Chords: one a bar unless a length is given.
        std::vector<Chord> chords;
        int64_t t = 0;
        for (const std::string& w : Words(section.chords)) {
            size_t colon = w.find(':');
            Chord c = ParseChord(w.substr(0, colon));
            c.length = colon == std::string::npos ? barTicks : Eighths(w.substr(colon + 1), where);
            c.start = at + t;
            t += c.length;
            chords.push_back(c);
        }
        // Each section thus starts on a barline, which Check needs, since it finds bars by
        // dividing absolute ticks.
        if (t % barTicks != 0) throw std::runtime_error(where + ": the chords do not fill whole bars");
        const int64_t sectionTicks = t;

        // Melody.
        int64_t m = 0;
        if (!section.melody.empty()) {
            std::vector<std::string> tokens = Words(section.melody);
            for (size_t k = 0; k < tokens.size(); ++k) {
                const std::string& w = tokens[k];
                size_t colon = w.find(':');
                if (colon == std::string::npos) throw std::runtime_error(where + ": note without length '" + w + "'");
                int pitch = ParsePitch(w.substr(0, colon), where);
                int64_t len = Eighths(w.substr(colon + 1), where);
                // Rests, and passes without a melody program, add no note but still move `m`, so
                // the length check after the loop covers them as well.
                if (pitch >= 0 && pass.melodyProgram >= 0) {
                    // Phrase shape: a longer note a little louder, the bar's first beat leaning in.
                    int accent = (m % barTicks == 0 ? 6 : 0) + int(std::min<int64_t>(len / TICKS_PER_EIGHTH, 4)) +
                                 Swell(m, barTicks);
                    // A quarter note that opens the section has an accent of 6 + 2 - 3 = 5: the
                    // downbeat, its length in eighths (capped at 4) and Swell at the phrase start.
                    int vel = Clamp(pass.level + accent + wobble.Next(4));
                    // Legato, but each note lets go just before the next so it speaks again.
                    int64_t sound = len - std::min<int64_t>(30, len / 8);
                    // The section's first note stays exact, the others shift by up to 6 ticks
                    // either way. The doubling part shares this start, so both attack together.
                    int64_t start = at + m + (m == 0 ? 0 : wobble.Next(6));
                    out.notes.push_back({start, sound, pitch + pass.melodyShift, vel, pass.melodyProgram, true});
                    if (pass.doubleProgram >= 0)
                        out.notes.push_back({start, sound, pitch + pass.doubleShift, Clamp(vel - 14),
                                             pass.doubleProgram});
                }
                m += len;
            }
            if (m != sectionTicks) {
                std::ostringstream msg;
                msg << where << ": the melody lasts " << double(m) / barTicks << " bars, the chords "
                    << double(sectionTicks) / barTicks;
                throw std::runtime_error(msg.str());
            }
        }

        for (const Chord& c : chords) {
            // The flag is set when the second tone is a major third, four semitones up; minor and
            // suspended kinds leave it false. Check reads these spans.
            ChordSpan span{c.start, c.length, {}, c.tones.size() > 1 && c.tones[1] == 4};
            for (int t : c.tones) span.pitchClasses.push_back((c.root + t) % 12);
            out.chords.push_back(span);
            // Folded into 34..45: pitch class 9 stays at 45, while 10 would be 46 and drops to 34.
            // A cello then plays 46..57.
            int bassNote = 36 + c.bass;  // A1..G#2, a cello an octave up
            if (bassNote > 45) bassNote -= 12;
            if (pass.bassProgram == CELLO) bassNote += 12;
            // The accompaniment follows half of the swell, which integer division turns into
            // -1..2.
            const int lvl = pass.level + Swell(c.start - at, barTicks) / 2;
            // Bass: the chord's root held, in 4/4 with the fifth on beat three.
            if (pass.bassProgram >= 0) {
                int vel = Clamp(lvl - 8 + wobble.Next(3));
                // Only a chord that fills a 4/4 bar is split into two halves. The 20 ticks taken
                // off each note leave a gap, so a repeated pitch is struck anew.
                if (piece.beatsPerBar == 4 && c.length == barTicks) {
                    int fifth = bassNote + 7;
                    if (c.bass != c.root) fifth = bassNote;  // a slash chord keeps its bass
                    out.notes.push_back({c.start, barTicks / 2 - 20, bassNote, vel, pass.bassProgram});
                    out.notes.push_back({c.start + barTicks / 2, barTicks / 2 - 20, fifth, Clamp(vel - 8),
                                         pass.bassProgram});
                } else {
                    out.notes.push_back({c.start, c.length - 20, bassNote, vel, pass.bassProgram});
                }
            }
            // Held string chord under everything.
            if (pass.pad) {
                padVoice = Voice(c, 53, 74, padVoice);
                for (int p : padVoice)
                    out.notes.push_back({c.start, c.length - 10, p, Clamp(lvl - 28 + wobble.Next(2)), piece.padProgram});
            }
            const int prog = pass.patternProgram;
            const int64_t e = TICKS_PER_EIGHTH;
            switch (pass.pattern) {
                case Pattern::None: break;
                case Pattern::Arpeggio: {
                    // Root low, then the chord's tones above it, up and back down.
                    int low = 48 + c.bass;
                    if (low > 55) low -= 12;
                    // The search starts above the low note, so a fifth in the bass returns an
                    // octave up: C/G has 55 and then 67.
                    int second = low + 1;  // the chord's fifth above the bass
                    while (second % 12 != (c.root + 7) % 12) ++second;
                    std::vector<int> v = Voice(c, second + 1, second + 19, {});
                    // C major gives 48, 55 and a voicing of 60 64 67, so a 3/4 bar runs 48 55 60
                    // 64 67 64 and a 4/4 bar goes on down, ending 64 60 55. Chords of four or more
                    // tones peak on v[3] instead of v[2].
                    std::vector<int> line{low, second, v[0], v[1], v[v.size() > 3 ? 3 : 2], v[1]};
                    std::vector<int> order = piece.beatsPerBar == 3 ? std::vector<int>{0, 1, 2, 3, 4, 3}
                                                                    : std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1};
                    int steps = int(c.length / e);
                    for (int k = 0; k < steps; ++k) {
                        int p = line[size_t(order[size_t(k) % order.size()])];
                        int vel = Clamp(lvl - 22 + (k == 0 ? 8 : 0) + wobble.Next(4));
                        out.notes.push_back({c.start + k * e + (k ? wobble.Next(4) : 0), e * 2, p, vel, prog});
                    }
                    // The pedal comes up on the chord change to clear the old harmony and goes
                    // down 12 ticks later, while the new notes are sounding, to catch them.
                    out.pedals.push_back({c.start, prog, false});
                    out.pedals.push_back({c.start + 12, prog, true});
                    break;
                }
                case Pattern::Waltz: {
                    std::vector<int> v = Voice(c, 57, 71, {});
                    // Adding 12 before the remainder keeps it from going negative: a C bass gives
                    // 5 and so 48.
                    int low = 43 + ((c.bass - 7 + 12) % 12);  // G2..F#3
                    out.notes.push_back({c.start, 2 * e, low, Clamp(lvl - 16 + wobble.Next(3)), prog});
                    for (int beat = 1; beat * 2 * e < c.length; ++beat)
                        for (int p : v)
                            out.notes.push_back({c.start + beat * 2 * e + wobble.Next(3), 2 * e - 40, p,
                                                 Clamp(lvl - 30 + wobble.Next(3)), prog});
                    break;
                }
                case Pattern::Block: {
                    blockVoice = Voice(c, 55, 72, blockVoice);
                    // Strikes every half bar, or just once when the chord is no longer than that.
                    // In 3/4 half a bar is three eighths.
                    for (int64_t h = 0; h < c.length; h += std::min<int64_t>(c.length, barTicks / 2))
                        for (int p : blockVoice)
                            out.notes.push_back({c.start + h + wobble.Next(3), std::min<int64_t>(c.length, barTicks / 2) - 30,
                                                 p, Clamp(lvl - 26 + (h == 0 ? 4 : 0) + wobble.Next(3)), prog});
                    out.pedals.push_back({c.start, prog, false});
                    out.pedals.push_back({c.start + 12, prog, true});
                    break;
                }
                case Pattern::Rising: {
                    std::vector<int> v = Voice(c, 52, 64, {});
                    std::vector<int> line;
                    // C major is voiced 55 60 64, so a 4/4 bar climbs 55 60 64 67 72 76 79 84. A
                    // chord that outlasts the three octaves starts again from the bottom.
                    for (int oct = 0; oct < 3; ++oct)
                        for (int p : v) line.push_back(p + 12 * oct);
                    int steps = int(c.length / e);
                    for (int k = 0; k < steps; ++k) {
                        int p = line[size_t(k) % line.size()];
                        // Braced arguments are evaluated left to right, so the timing draw comes
                        // before the velocity draw with any compiler and the output stays the
                        // same.
                        out.notes.push_back({c.start + k * e + (k ? wobble.Next(3) : 0), e * 3, p,
                                             Clamp(lvl - 24 + wobble.Next(4)), prog});
                    }
                    break;
                }
                case Pattern::Pulse: {
                    std::vector<int> v = Voice(c, 60, 76, {});
                    for (int64_t q = 0; q < c.length; q += 2 * e)
                        for (int p : v)
                            out.notes.push_back({c.start + q + wobble.Next(3), e, p,
                                                 Clamp(lvl - 32 + (q == 0 ? 4 : 0) + wobble.Next(3)), prog});
                    break;
                }
            }
        }
        at += sectionTicks;
    }
    // Block and Pulse can wobble a chord at tick 0 to a negative start, which WriteMidi would turn
    // into a huge unsigned delta.
    for (Note& n : out.notes) n.start = std::max<int64_t>(0, n.start);
    // WriteMidi hands out channels in this order, and the stable sort keeps simultaneous notes in
    // the order they were made.
    std::stable_sort(out.notes.begin(), out.notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    out.lengthTicks = at;
    out.seconds = double(at) / TICKS_PER_QUARTER * 60.0 / piece.tempo;
    return out;
}

// Collects messages instead of throwing, so one call reports every problem it finds; an empty list
// means it found none.
std::vector<std::string> Check(const Piece& piece, const Performance& perf) {
    std::vector<std::string> problems;
    if (perf.seconds < 120 || perf.seconds > 180)
        problems.push_back(piece.name + ": lasts " + std::to_string(perf.seconds) + " s, not two to three minutes");
    // Where each instrument sounds well (General MIDI, written pitch).
    static const std::map<int, std::pair<int, int>> ranges = {
        {PIANO, {28, 100}},       {CELESTA, {60, 108}},  {VIBRAPHONE, {53, 89}}, {MARIMBA, {45, 96}},
        {NYLON_GUITAR, {40, 84}}, {ACOUSTIC_BASS, {28, 60}}, {CELLO, {36, 76}},  {PIZZICATO, {36, 96}},
        {HARP, {24, 103}},        {STRINGS, {40, 96}},   {SLOW_STRINGS, {40, 96}}, {OBOE, {58, 91}},
        {CLARINET, {50, 91}},     {FLUTE, {60, 96}},
    };
    const int64_t bar = int64_t(piece.beatsPerBar) * TICKS_PER_QUARTER;
    for (const Note& n : perf.notes) {
        auto r = ranges.find(n.program);
        if (r != ranges.end() && (n.pitch < r->second.first || n.pitch > r->second.second))
            problems.push_back(piece.name + ": note " + std::to_string(n.pitch) + " at bar " +
                               std::to_string(n.start / bar + 1) + " is outside program " + std::to_string(n.program) +
                               "'s range");
        // Only melody notes that start within 12 ticks after a barline and last about a quarter
        // are held against the harmony. The margin of 40 covers the up to 30 ticks Perform trims
        // from a written quarter.
        if (!n.melody || n.start % bar > 12 || n.length < TICKS_PER_QUARTER - 40) continue;
        for (const ChordSpan& c : perf.chords) {
            if (n.start + 12 < c.start || n.start >= c.start + c.length) continue;
            // Besides the chord's own tones, the ninth is accepted, and over a major chord the
            // sixth: over C major, D and A pass and F does not.
            int pc = n.pitch % 12;
            bool fits = std::find(c.pitchClasses.begin(), c.pitchClasses.end(), pc) != c.pitchClasses.end() ||
                        pc == (c.pitchClasses[0] + 2) % 12 || (c.major && pc == (c.pitchClasses[0] + 9) % 12);
            if (!fits)
                problems.push_back(piece.name + ": melody note " + std::to_string(n.pitch) + " on the first beat of bar " +
                                   std::to_string(n.start / bar + 1) + " is not in its chord");
            break;
        }
    }
    return problems;
}

}  // namespace MusicGen
