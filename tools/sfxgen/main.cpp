// sfxgen: synthesises the game's sound effects as 16-bit mono WAV files (the music is musicgen's).
//   sfxgen OUT_DIR      writes OUT_DIR/Sound/*.wav
// Everything is made from sine partials with smooth envelopes, so nothing clicks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A sum of sine partials: (multiple of the fundamental, level, decay speed relative to the note).
struct Partial {
    double ratio, level, decay;
};
struct Timbre {
    std::vector<Partial> partials;
    double attack;   // seconds, raised-cosine rise from silence
    double decay;    // time constant of the exponential fall, seconds (0: sustained)
    double release;  // seconds, raised-cosine fall to silence at the note's end
};

const Timbre BELL{{{1, 1.0, 1.0}, {2, 0.28, 1.8}, {3, 0.08, 2.6}, {4.2, 0.03, 4}}, 0.006, 0.35, 0.05};
const Timbre PLUCK{{{1, 1.0, 1.0}, {2, 0.18, 2.0}, {4, 0.04, 3.5}}, 0.004, 0.22, 0.04};
const Timbre SOFT{{{1, 1.0, 1.0}, {3, 0.06, 1.5}}, 0.012, 0.18, 0.04};
const Timbre BASS{{{1, 1.0, 1.0}, {2, 0.25, 1.5}}, 0.03, 1.2, 0.3};

struct Track {
    std::vector<double> s;
    bool ring = false;  // notes past the end continue at the start

    explicit Track(double seconds, bool ringBuffer = false)
        : s(size_t(std::lround(seconds * RATE)), 0.0), ring(ringBuffer) {}

    // One note from `start` lasting `length` seconds (release included). `glide` bends the pitch
    // by that many semitones over the note.
    void Note(double start, double freq, double length, double amp, const Timbre& t, double glide = 0) {
        size_t n = size_t(length * RATE);
        size_t first = size_t(std::lround(start * RATE));
        std::vector<double> phase(t.partials.size(), 0.0);
        for (size_t i = 0; i < n; ++i) {
            double time = double(i) / RATE;
            double env = 1;
            if (time < t.attack) env *= 0.5 - 0.5 * std::cos(PI * time / t.attack);
            double left = length - time;
            if (left < t.release) env *= 0.5 - 0.5 * std::cos(PI * std::max(0.0, left) / t.release);
            double f = freq * std::pow(2.0, glide * time / length / 12.0);
            double v = 0;
            for (size_t p = 0; p < t.partials.size(); ++p) {
                const Partial& part = t.partials[p];
                double fp = f * part.ratio;
                if (fp >= RATE * 0.45) continue;
                phase[p] += 2 * PI * fp / RATE;
                double d = (t.decay > 0 && part.decay > 0) ? std::exp(-time * part.decay / t.decay) : 1.0;
                v += part.level * d * std::sin(phase[p]);
            }
            size_t at = first + i;
            if (ring)
                at %= s.size();
            else if (at >= s.size())
                break;
            s[at] += amp * env * v;
        }
    }

    void Normalize(double peak) {
        double m = 0;
        for (double v : s) m = std::max(m, std::abs(v));
        if (m > 0)
            for (double& v : s) v *= peak / m;
    }
};

bool WriteWav(const fs::path& path, const std::vector<double>& samples) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { out.put(char(v & 0xff)); out.put(char(v >> 8)); };
    uint32_t data = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    for (double v : samples) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
    return bool(out);
}

// ---- effects ----------------------------------------------------------------------------------

// C major pentatonic from C5 upwards: the letter sound climbs it along a selection.
const double LETTER_STEPS[] = {72, 74, 76, 79, 81, 84, 86, 88};

Track Letter(double note) {
    Track t(0.2);
    t.Note(0, Midi(note), 0.2, 0.6, SOFT);
    t.Note(0.0, Midi(note + 12), 0.12, 0.08, SOFT);
    return t;
}

Track WordCorrect() {  // a bright rising triad
    Track t(0.62);
    const double notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) t.Note(0.07 * i, Midi(notes[i]), 0.62 - 0.07 * i, 0.5, BELL);
    t.Note(0.14, Midi(84), 0.48, 0.12, BELL);
    return t;
}

Track WordExtra() {  // two sparkling notes, a fifth apart, with a high glint
    Track t(0.55);
    t.Note(0, Midi(79), 0.5, 0.5, BELL);
    t.Note(0.09, Midi(86), 0.46, 0.45, BELL);
    t.Note(0.12, Midi(98), 0.3, 0.06, SOFT);
    return t;
}

Track WordAlreadyFound() {  // a soft double tap on one low note
    Track t(0.4);
    t.Note(0, Midi(67), 0.18, 0.5, SOFT);
    t.Note(0.14, Midi(67), 0.26, 0.42, SOFT);
    return t;
}

Track WordInvalid() {  // a gentle falling pair, muted
    Track t(0.45);
    t.Note(0, Midi(64), 0.2, 0.5, SOFT);
    t.Note(0.15, Midi(60), 0.3, 0.5, SOFT, -0.5);
    return t;
}

Track HintUsed() {  // a rising shimmer that settles on a bell
    Track t(0.75);
    t.Note(0, Midi(72), 0.35, 0.3, SOFT, 12);
    const double notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) t.Note(0.05 + 0.06 * i, Midi(notes[i]), 0.3, 0.18, BELL);
    t.Note(0.3, Midi(84), 0.45, 0.4, BELL);
    return t;
}

Track Clear() {  // a little fanfare: arpeggio into a held chord
    Track t(1.6);
    const double run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) t.Note(0.1 * i, Midi(run[i]), 0.35, 0.4, PLUCK);
    const double chord[] = {72, 76, 79, 84, 88};
    for (double n : chord) t.Note(0.42, Midi(n), 1.18, 0.22, BELL);
    t.Note(0.42, Midi(48), 1.1, 0.3, BASS);
    return t;
}

Track ButtonClick() {  // a short soft tick
    Track t(0.09);
    t.Note(0, Midi(81), 0.09, 0.5, Timbre{{{1, 1, 1}, {2, 0.15, 2}}, 0.002, 0.025, 0.02});
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR   (writes OUT_DIR/Sound/*.wav)\n");
        return 2;
    }
    fs::path out = argv[1];
    struct Item {
        std::string path;
        Track track;
        double peak;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < std::size(LETTER_STEPS); ++i) {
        std::string name = i == 0 ? "letter-selected" : "letter-selected-" + std::to_string(i);
        items.push_back({"Sound/" + name + ".wav", Letter(LETTER_STEPS[i]), 0.5});
    }
    items.push_back({"Sound/word-correct.wav", WordCorrect(), 0.7});
    items.push_back({"Sound/word-extra.wav", WordExtra(), 0.7});
    items.push_back({"Sound/word-already-found.wav", WordAlreadyFound(), 0.55});
    items.push_back({"Sound/word-invalid.wav", WordInvalid(), 0.55});
    items.push_back({"Sound/hint-used.wav", HintUsed(), 0.65});
    items.push_back({"Sound/clear.wav", Clear(), 0.75});
    items.push_back({"Sound/button-click.wav", ButtonClick(), 0.45});
    for (auto& item : items) {
        item.track.Normalize(item.peak);
        if (!WriteWav(out / item.path, item.track.s)) {
            std::fprintf(stderr, "sfxgen: could not write %s\n", (out / item.path).c_str());
            return 1;
        }
        std::printf("%-32s %6.2f s\n", item.path.c_str(), double(item.track.s.size()) / RATE);
    }
    return 0;
}
