// The four pieces. Each ends on a bar that leads back to its first, so the loop is a cadence,
// not a cut. Melodies are written in eighths: 8 to a bar in 4/4, 6 in 3/4.
#include "Score.h"

namespace MusicGen {
namespace {

// Holds the game's four pieces as plain data, which Pieces() hands to the code that performs,
// checks and writes them. Each piece function fills in the tempo and metre, then the sections
// (chords and melody text keyed by an id), then a running order that plays those sections by id.
// PassBuilder makes the entries of that order: each chained call changes one part of a Pass and
// returns the builder, and the finished chain converts to a Pass. A section can appear in several
// passes, so an edit to its text is heard wherever its id is used.
struct PassBuilder {
    // Starts with the defaults from Score.h, so whatever a chain leaves out stays as no melody, a
    // piano arpeggio, no pad, acoustic bass and level 80.
    Pass p;
    explicit PassBuilder(std::string section) { p.section = std::move(section); }
    // The shift is in semitones and moves the whole melody for this pass only: with -12 a written
    // D6 sounds as D5, and the section's text stays as it is for other passes.
    PassBuilder& Melody(int program, int shift = 0) { p.melodyProgram = program; p.melodyShift = shift; return *this; }
    PassBuilder& Double(int program, int shift = 0) { p.doubleProgram = program; p.doubleShift = shift; return *this; }
    // Sets the figure and its instrument together, so a pass can't take a new pattern and keep the
    // piano by accident.
    PassBuilder& Under(Pattern pattern, int program) { p.pattern = pattern; p.patternProgram = program; return *this; }
    PassBuilder& Pad() { p.pad = true; return *this; }
    PassBuilder& Bass(int program) { p.bassProgram = program; return *this; }
    // Silence has to be asked for, because a Pass has a bass by default. This writes the same
    // field as Bass, so the later of the two calls in a chain wins.
    PassBuilder& NoBass() { p.bassProgram = -1; return *this; }
    PassBuilder& Level(int level) { p.level = level; return *this; }
    // Left implicit on purpose of use: the order lists below are lists of Pass, and this
    // conversion lets a builder chain stand directly as an element. It returns a copy, so the
    // temporary builder can go away afterwards.
    operator Pass() const { return p; }
};

// Home: a morning tune in F, flute over a rolling piano.
Piece Morning() {
    Piece m;
    // Becomes the stem of the output files (BGM1.mid and BGM1.loop), so two pieces with the same
    // name would overwrite each other.
    m.name = "BGM1";
    // Typed by hand and not derived from the fields below; a change of key or tempo has to be made
    // here too.
    m.title = "Morning harbour (F major, 84 bpm)";
    m.tempo = 84;
    m.beatsPerBar = 4;
    // Every melody has to add up to the length of its chords, or Perform throws. In B the last bar
    // is split, Csus4:4 C:4, and its melody C5:2 F5:2 E5:4 also makes 8, with the suspended F
    // falling to E just as the chord resolves.
    m.sections = {
        {"intro", "Fmaj7 Bbmaj7 Fmaj7 C7sus4", ""},
        {"A", "F C/E Dm Bb F/A Gm7 C C7",
         "C5:2 A4:1 C5:1 F5:3 E5:1  E5:2 D5:1 C5:1 G4:4  D5:2 F5:1 A5:1 G5:2 F5:1 E5:1  F5:3 D5:1 Bb4:4 "
         "A4:2 C5:1 F5:1 A5:3 G5:1  G5:2 F5:1 D5:1 Bb4:2 D5:2  C5:3 E5:1 G5:2 F5:1 E5:1  E5:2 D5:2 C5:4"},
        {"A2", "F C/E Dm Bb F/A Gm7 C7 F",
         "C5:2 A4:1 C5:1 F5:3 E5:1  E5:2 D5:1 C5:1 G4:4  D5:2 F5:1 A5:1 G5:2 F5:1 E5:1  F5:3 D5:1 Bb4:4 "
         "A5:3 G5:1 F5:2 C5:2  D5:2 Bb4:1 D5:1 G5:2 F5:2  E5:2 G5:2 Bb5:2 E5:2  F5:8"},
        {"B", "Dm Am Bb F Gm Dm/F Bb Csus4:4 C:4",
         "A4:2 D5:2 F5:2 E5:1 D5:1  E5:4 C5:2 A4:2  D5:2 F5:2 Bb5:2 A5:1 G5:1  A5:6 G5:1 F5:1 "
         "G5:2 Bb5:2 A5:2 G5:1 F5:1  F5:3 E5:1 D5:2 A4:2  Bb4:2 D5:2 G5:2 F5:1 D5:1  C5:2 F5:2 E5:4"},
        {"C", "Bbmaj7 C Am Dm Gm7 Am7 Bb C7",
         "D5:4 C5:2 Bb4:2  C5:4 E5:2 G5:2  A5:4 G5:2 E5:2  F5:6 D5:2 "
         "D5:3 F5:1 Bb5:2 A5:2  G5:2 E5:2 C5:2 E5:2  D5:3 C5:1 Bb4:2 D5:2  C5:8"},
        {"outro", "Bb C F C7", "D6:4 C6:4  E6:4 G5:4  A5:8  G5:4 E5:4"},
    };
    // The passes add up to 56 bars: six of 8 and two of 4. That is 224 beats, or 160 s at 84 a
    // minute, inside the two to three minutes that Check allows.
    m.order = {
        PassBuilder("intro").Under(Pattern::Arpeggio, PIANO).Pad().NoBass().Level(70),
        PassBuilder("A").Melody(FLUTE).Under(Pattern::Arpeggio, PIANO).Level(78),
        PassBuilder("A2").Melody(FLUTE).Under(Pattern::Arpeggio, PIANO).Pad().Level(80),
        PassBuilder("B").Melody(MARIMBA).Under(Pattern::Block, PIANO).Pad().Level(80),
        PassBuilder("A").Melody(CLARINET, -12).Under(Pattern::Arpeggio, PIANO).Level(78),
        PassBuilder("C").Melody(STRINGS).Under(Pattern::Rising, HARP).Bass(CELLO).Level(82),
        PassBuilder("A2").Melody(FLUTE).Double(VIBRAPHONE).Under(Pattern::Arpeggio, PIANO).Pad().Level(82),
        PassBuilder("outro").Melody(CELESTA, -12).Under(Pattern::Arpeggio, PIANO).Pad().NoBass().Level(72),
    };
    return m;
}

// Play: a waltz in D on nylon guitar, quiet enough to think over.
Piece Waltz() {
    Piece m;
    m.name = "BGM2";
    m.title = "Letters on the breeze (D major waltz, 96 bpm)";
    m.tempo = 96;
    // Makes a bar 6 eighths long, which the chord and melody lengths below rely on: Asus4:3 A:3
    // fills one bar, as does F#5:3 E5:1 D5:2.
    m.beatsPerBar = 3;
    // A and A2 begin alike but close differently: A stops on A7 and wants to go on, while A2 comes
    // to rest on D with a note held for the full bar.
    m.sections = {
        {"intro", "D G/D D Asus4:3 A:3", ""},
        {"A", "D Bm G A D/F# G Em7 A7",
         "A4:2 D5:2 F#5:2  F#5:3 E5:1 D5:2  B4:2 D5:2 G5:2  A5:3 G5:1 E5:2 "
         "F#5:2 A5:2 F#5:2  E5:2 G5:2 B5:2  G5:3 F#5:1 E5:2  E5:4 C#5:2"},
        {"A2", "D Bm G A D/F# G A7 D",
         "A4:2 D5:2 F#5:2  F#5:3 E5:1 D5:2  B4:2 D5:2 G5:2  A5:3 G5:1 E5:2 "
         "F#5:2 A5:2 F#5:2  E5:2 G5:2 B5:2  E5:2 G5:2 C#5:2  D5:6"},
        {"B", "G A F#m Bm Em A D D7",
         "B5:4 A5:1 G5:1  A5:2 E5:2 C#5:2  C#5:2 F#5:2 A5:2  B5:3 A5:1 F#5:2 "
         "G5:2 B5:2 G5:2  E5:3 F#5:1 G5:2  F#5:2 A5:2 D6:2  C6:4 A5:2"},
        {"B2", "G A F#m Bm Em7 F#m G A7",
         "D6:4 B5:1 G5:1  C#6:2 A5:2 E5:2  A5:3 F#5:1 C#5:2  D5:4 F#5:2 "
         "G5:2 F#5:2 E5:2  F#5:2 A5:2 C#6:2  B5:3 A5:1 G5:2  A5:2 G5:2 E5:2"},
        {"C", "Bm G D A Bm G Em A",
         "D5:2 C#5:2 B4:2  B4:3 D5:1 G5:2  F#5:2 E5:2 D5:2  C#5:4 E5:2 "
         "D5:2 F#5:2 B5:2  B5:3 A5:1 G5:2  G5:2 E5:2 B4:2  C#5:4 A4:2"},
        {"outro", "G A D A7", "B4:6  C#5:6  D5:6  E5:4 C#5:2"},
    };
    // C is played twice running with the same notes, so only the instruments tell the two passes
    // apart. In all there are 72 bars of 3 beats, 216 beats, which is 135 s at 96 a minute.
    m.order = {
        PassBuilder("intro").Under(Pattern::Waltz, NYLON_GUITAR).Pad().NoBass().Level(70),
        PassBuilder("A").Melody(VIBRAPHONE).Under(Pattern::Waltz, NYLON_GUITAR).Level(78),
        PassBuilder("A2").Melody(VIBRAPHONE).Double(FLUTE).Under(Pattern::Waltz, NYLON_GUITAR).Pad().Level(78),
        PassBuilder("B").Melody(FLUTE).Under(Pattern::Waltz, NYLON_GUITAR).Pad().Level(78),
        PassBuilder("B2").Melody(FLUTE).Under(Pattern::Waltz, NYLON_GUITAR).Pad().Level(80),
        PassBuilder("C").Melody(PIANO).Under(Pattern::Pulse, PIZZICATO).Pad().Level(76),
        PassBuilder("C").Melody(CLARINET).Under(Pattern::Rising, HARP).Pad().Bass(CELLO).Level(78),
        PassBuilder("A").Melody(VIBRAPHONE).Under(Pattern::Waltz, NYLON_GUITAR).Level(78),
        PassBuilder("A2").Melody(VIBRAPHONE).Under(Pattern::Waltz, NYLON_GUITAR).Pad().Level(78),
        PassBuilder("outro").Melody(VIBRAPHONE).Under(Pattern::Waltz, NYLON_GUITAR).Pad().NoBass().Level(72),
    };
    return m;
}

// The island: slow and open in C, celesta and harp with strings below.
Piece Island() {
    Piece m;
    m.name = "BGM3";
    m.title = "Island garden (C major, 72 bpm)";
    m.tempo = 72;
    m.beatsPerBar = 4;
    // Rests count towards the length: C5:6 r:2 is a full bar of 8, and dropping the r:2 would
    // leave the melody short of its chords. A and A2 share the same chords and the same first four
    // bars of melody.
    m.sections = {
        {"intro", "Cmaj7 Fmaj7 Cmaj7 G7sus4", ""},
        {"A", "Cmaj7 D/C Em7 Am7 Fmaj7 Em7 Dm7 G7",
         "E5:2 G5:2 B5:3 A5:1  A5:4 F#5:2 D5:2  G5:2 B4:2 E5:3 D5:1  C5:6 r:2 "
         "A5:3 G5:1 F5:2 E5:2  G5:4 B4:2 D5:2  F5:2 E5:2 D5:2 C5:2  D5:6 r:2"},
        {"A2", "Cmaj7 D/C Em7 Am7 Fmaj7 Em7 Dm7 G7",
         "E5:2 G5:2 B5:3 A5:1  A5:4 F#5:2 D5:2  G5:2 B4:2 E5:3 D5:1  C5:6 r:2 "
         "C6:3 B5:1 A5:2 F5:2  E5:2 G5:2 B5:4  A5:3 G5:1 F5:2 D5:2  B4:4 D5:4"},
        {"B", "Am Em F C Dm Am Bb G",
         "A4:2 C5:2 E5:4  D5:3 E5:1 B4:4  C5:2 F5:2 A5:4  G5:3 F5:1 E5:4 "
         "F5:2 A5:2 D6:3 C6:1  C6:4 A5:2 E5:2  F5:3 D5:1 Bb4:4  B4:2 D5:2 G5:4"},
        {"C", "Fmaj7 G/F Em7 Am7 Dm7 Em7 Fmaj7 G7",
         "A5:8  B5:4 G5:2 D5:2  E5:4 G5:2 B5:2  C6:4 B5:2 A5:2 "
         "F5:4 A5:2 C6:2  B5:4 G5:2 E5:2  A5:3 G5:1 F5:2 E5:2  D5:4 F5:2 G5:2"},
        {"outro", "Fmaj7 G Cmaj7 G7sus4", "A5:4 C6:4  B5:4 G5:4  E5:8  D5:8"},
    };
    // Comes to 48 bars or 192 beats, 160 s at 72 a minute; the slow tempo is why fewer passes are
    // enough here.
    m.order = {
        PassBuilder("intro").Under(Pattern::Rising, HARP).Pad().NoBass().Level(70),
        PassBuilder("A").Melody(CELESTA).Under(Pattern::Rising, HARP).Pad().Bass(CELLO).Level(76),
        PassBuilder("A2").Melody(FLUTE).Under(Pattern::Rising, HARP).Pad().Bass(CELLO).Level(78),
        PassBuilder("B").Melody(OBOE).Under(Pattern::Block, PIANO).Pad().Bass(CELLO).Level(76),
        PassBuilder("C").Melody(STRINGS).Under(Pattern::Rising, HARP).Bass(CELLO).Level(80),
        PassBuilder("A2").Melody(CELESTA).Double(FLUTE).Under(Pattern::Rising, HARP).Pad().Bass(CELLO).Level(78),
        PassBuilder("outro").Melody(CELESTA).Under(Pattern::Rising, HARP).Pad().NoBass().Level(70),
    };
    return m;
}

// The daily puzzle: a bright little tune in G, marimba and pizzicato.
Piece Daily() {
    Piece m;
    m.name = "BGM4";
    m.title = "Today's puzzle (G major, 88 bpm)";
    m.tempo = 88;
    m.beatsPerBar = 4;
    // The tune may start a bar on a chord's ninth: in C the sixth bar opens on D6 over a C chord,
    // two semitones above the root, which Check accepts.
    m.sections = {
        {"intro", "G C/G G D7", ""},
        {"A", "G Em C D G/B C Am7 D7",
         "D5:1 G5:1 B5:2 A5:1 G5:1 D5:2  E5:2 G5:2 B5:3 A5:1  G5:2 E5:2 C5:2 E5:2  F#5:2 A5:2 F#5:2 D5:2 "
         "D5:1 G5:1 B5:2 D6:2 B5:2  C6:2 B5:1 A5:1 G5:2 E5:2  A5:3 G5:1 E5:2 C5:2  D5:4 F#5:2 A5:2"},
        {"A2", "G Em C D G/B C D7 G",
         "D5:1 G5:1 B5:2 A5:1 G5:1 D5:2  E5:2 G5:2 B5:3 A5:1  G5:2 E5:2 C5:2 E5:2  F#5:2 A5:2 F#5:2 D5:2 "
         "D5:1 G5:1 B5:2 D6:2 B5:2  C6:2 B5:1 A5:1 G5:2 E5:2  F#5:2 A5:2 C6:2 F#5:2  G5:6 r:2"},
        {"B", "C D Bm Em Am Bm C D",
         "E5:4 G5:4  F#5:6 E5:2  D5:4 F#5:4  G5:4 E5:4 "
         "C6:4 B5:2 A5:2  B5:4 F#5:2 D5:2  E5:2 G5:2 C6:2 B5:2  A5:6 r:2"},
        {"C", "Em C G D Em C Am D7",
         "B5:2 G5:2 E5:4  E5:2 G5:2 C6:4  B5:3 A5:1 G5:2 D5:2  A5:8 "
         "G5:2 B5:2 E6:4  D6:2 C6:2 G5:4  A5:3 C6:1 B5:2 A5:2  F#5:2 A5:2 C6:2 A5:2"},
        {"outro", "C D G D7", "E5:4 G5:4  F#5:4 A5:4  B5:8  A5:4 F#5:4"},
    };
    // The longest of the four, at 64 bars or 256 beats, about 174.5 s at 88 a minute. Another
    // 8-bar pass would add nearly 22 s and take it over the three-minute limit.
    m.order = {
        PassBuilder("intro").Under(Pattern::Arpeggio, PIANO).NoBass().Level(70),
        PassBuilder("A").Melody(MARIMBA).Under(Pattern::Pulse, PIZZICATO).Level(78),
        PassBuilder("A2").Melody(MARIMBA).Double(FLUTE).Under(Pattern::Arpeggio, PIANO).Level(78),
        PassBuilder("B").Melody(FLUTE).Under(Pattern::Arpeggio, PIANO).Pad().Level(78),
        PassBuilder("A2").Melody(VIBRAPHONE).Under(Pattern::Pulse, PIZZICATO).Pad().Level(78),
        PassBuilder("C").Melody(PIANO).Under(Pattern::Rising, HARP).Pad().Bass(CELLO).Level(76),
        PassBuilder("B").Melody(CLARINET, -12).Under(Pattern::Arpeggio, PIANO).Pad().Level(78),
        PassBuilder("A2").Melody(MARIMBA).Double(FLUTE).Under(Pattern::Arpeggio, PIANO).Pad().Level(80),
        PassBuilder("outro").Melody(MARIMBA).Under(Pattern::Arpeggio, PIANO).Pad().NoBass().Level(72),
    };
    return m;
}

}  // namespace

// A piece is rendered and checked only if it is listed here, and the list's order is the order of
// output. Each call builds the data anew, so a caller can't alter what the next one gets.
std::vector<Piece> Pieces() { return {Morning(), Waltz(), Island(), Daily()}; }

}  // namespace MusicGen
