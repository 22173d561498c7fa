// The game's music as data: each piece is a few sections (chords and a melody) and a running
// order that says which instruments play each section and how.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace MusicGen {

// General MIDI programs the pieces use.
enum Program : int {
    PIANO = 0,
    CELESTA = 8,
    VIBRAPHONE = 11,
    MARIMBA = 12,
    NYLON_GUITAR = 24,
    ACOUSTIC_BASS = 32,
    CELLO = 42,
    PIZZICATO = 45,
    HARP = 46,
    STRINGS = 48,
    SLOW_STRINGS = 49,
    OBOE = 68,
    CLARINET = 71,
    FLUTE = 73,
};

// How the accompaniment turns a bar's chord into notes.
enum class Pattern {
    None,
    Arpeggio,   // broken chord in eighths, up and down, from the bass note
    Waltz,      // bass note on one, the chord on two and three
    Block,      // the chord struck on each half bar
    Rising,     // eighths climbing through two octaves of the chord (harp)
    Pulse,      // the chord softly on every beat
};

// One section: `chords` has a chord per bar ("C G/B Am7 F"), or "Am7:4 D7:4" for two in a bar
// (lengths in eighths); `melody` is notes "E5:2 D5:1" (pitch and octave, then eighths), "r:2" a rest.
struct Section {
    std::string id;
    std::string chords;
    std::string melody;
};

// How one pass through a section is played.
struct Pass {
    std::string section;
    int melodyProgram = -1;   // -1: no melody in this pass
    int melodyShift = 0;      // semitones
    int doubleProgram = -1;   // a second voice on the melody, or -1
    int doubleShift = 0;
    Pattern pattern = Pattern::Arpeggio;
    int patternProgram = PIANO;
    bool pad = false;         // held string chords
    int bassProgram = ACOUSTIC_BASS;  // -1: no bass
    int level = 80;           // the pass's loudness, a MIDI velocity
};

struct Piece {
    std::string name;     // "BGM1"
    std::string title;    // what it is, for the README and the log
    double tempo = 80;    // quarter notes a minute
    int beatsPerBar = 4;  // quarter notes
    int padProgram = SLOW_STRINGS;
    std::vector<Section> sections;
    std::vector<Pass> order;
};

std::vector<Piece> Pieces();

// --- turning a piece into timed notes -------------------------------------------------------

constexpr int TICKS_PER_QUARTER = 480;
constexpr int TICKS_PER_EIGHTH = TICKS_PER_QUARTER / 2;

struct Note {
    int64_t start = 0;  // ticks
    int64_t length = 0;
    int pitch = 60;
    int velocity = 80;
    int program = PIANO;
    bool melody = false;  // the tune itself (not its doubling or the accompaniment)
};

// Where a chord sounds, and its pitch classes.
struct ChordSpan {
    int64_t start = 0, length = 0;
    std::vector<int> pitchClasses;  // the root first
    bool major = false;             // a major third above the root (a sixth is then at home too)
};

// A sustain-pedal change on the instrument's channel.
struct Pedal {
    int64_t tick = 0;
    int program = PIANO;
    bool down = false;
};

struct Performance {
    std::vector<Note> notes;
    std::vector<Pedal> pedals;
    std::vector<ChordSpan> chords;
    int64_t lengthTicks = 0;  // where the loop returns to the start
    double seconds = 0;       // the same, in seconds
};

// Plays the piece's running order; throws std::runtime_error naming the section and bar when
// the data does not add up (a melody longer or shorter than its chords, an unknown chord).
Performance Perform(const Piece& piece);

// What the data should never do, one line each (empty when the piece is sound): the length
// outside two to three minutes, a note outside its instrument's range, a melody note on a bar's
// first beat that is not in the chord (nor its ninth, nor the sixth of a major chord).
std::vector<std::string> Check(const Piece& piece, const Performance& performance);

// Standard MIDI file, format 0, one channel per program, notes in order of time.
std::vector<uint8_t> WriteMidi(const Piece& piece, const Performance& performance);

}  // namespace MusicGen
