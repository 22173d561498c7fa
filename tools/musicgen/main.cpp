// musicgen: the game's music, written as notes (Pieces.cpp), out as MIDI for a synthesiser.
//   musicgen midi OUT_DIR              writes OUT_DIR/BGM1.mid.. and OUT_DIR/BGM1.loop.. (the loop's
//                                      length in seconds); same data, same bytes
//   musicgen loop IN.wav SECONDS OUT.wav [LUFS]
//                                      folds what rings on past SECONDS back onto the start (so the
//                                      end runs seamlessly into the beginning), sets the loudness
//                                      (default -18 LUFS) and writes 16-bit PCM
//   musicgen measure FILE.wav...       integrated loudness, loudest 400 ms, true peak
//   musicgen check                     the data's own checks (lengths, ranges, the melody on the
//                                      chords' tones) and the MIDI made twice is the same bytes
// scripts/render-music runs the three with FluidSynth and oggenc in between.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Score.h"

namespace fs = std::filesystem;

namespace {

// Runs the music tool's four commands, which main picks by name and argument count. Midi performs
// each piece and writes its notes and its loop length; Loop takes a recording of that music and
// the length, folds the tail onto the start, sets the loudness and writes the result; Measure only
// reports, and Check tests the data without writing files. Loop and Measure both read through
// ReadWav, which turns either accepted sample format into interleaved floats. Failures are thrown
// as exceptions and end in main, which prints them and returns 1.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state and the write then does nothing, so
    // this one test covers that case too.
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// 16-bit PCM or 32-bit float WAV to floats.
Loudness::Signal ReadWav(const fs::path& path) {
    std::vector<uint8_t> b = ReadFile(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        throw std::runtime_error(path.string() + ": not a WAV file");
    Loudness::Signal s;
    int format = 0, bits = 0;
    // Walks the chunks after the 12-byte RIFF header, skipping kinds it doesn't know. The
    // condition keeps the 8 bytes of chunk id and size inside the file.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = Le32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        // The declared size may be larger than what the file holds, so reading is limited to the
        // bytes really there; a cut-off data chunk gives the samples it has.
        size_t avail = std::min<size_t>(size, b.size() - pos - 8);
        if (!std::memcmp(&b[pos], "fmt ", 4) && avail >= 16) {
            format = Le16(body);
            s.channels = Le16(body + 2);
            s.rate = int(Le32(body + 4));
            bits = Le16(body + 14);
            // 0xFFFE marks the extensible header, where the real format code is in the first two
            // bytes of the sub-format at offset 24, hence the need for 26 bytes.
            if (format == 0xFFFE && avail >= 26) format = Le16(body + 24);
        } else if (!std::memcmp(&b[pos], "data", 4)) {
            // Relies on the fmt chunk having come first: without it both values are still 0 and
            // the file is refused below.
            if (format == 1 && bits == 16) {
                // Dividing by 32768 maps -32768 to exactly -1.0 and 16384 to 0.5. An odd byte at
                // the end is dropped.
                for (size_t i = 0; i + 2 <= avail; i += 2) s.samples.push_back(int16_t(Le16(body + i)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (size_t i = 0; i + 4 <= avail; i += 4) {
                    uint32_t u = Le32(body + i);
                    float f;
                    std::memcpy(&f, &u, 4);
                    s.samples.push_back(f);
                }
            } else {
                throw std::runtime_error(path.string() + ": only 16-bit PCM or 32-bit float");
            }
            return s;
        }
        // Chunks are padded to an even length and the size field leaves the padding out: a size of
        // 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    throw std::runtime_error(path.string() + ": no data");
}

void WriteWav16(const fs::path& path, const Loudness::Signal& s) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    uint32_t data = uint32_t(s.samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(uint16_t(s.channels));
    u32(uint32_t(s.rate));
    u32(uint32_t(s.rate * s.channels * 2));
    u16(uint16_t(s.channels * 2));
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data);
    // Triangular dither from a fixed generator: the same input gives the same file.
    uint32_t state = 12345;
    // Unsigned arithmetic wraps, which the generator depends on. The upper 24 bits are scaled to a
    // value from 0 up to but not including 1.
    auto uniform = [&]() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (float v : s.samples) {
        // The difference of two uniform values lies between -1 and 1 and is most often near 0,
        // which gives the dither its triangular shape, in units of one 16-bit step.
        double x = double(v) * 32767.0 + (uniform() - uniform());
        // Clamped after the dither is added, since the dither itself can push a full-scale sample
        // past the 16-bit range: 32767.5 becomes 32767 and does not wrap to a negative value.
        long q = std::lround(std::clamp(x, -32768.0, 32767.0));
        u16(uint16_t(int16_t(q)));
    }
    WriteFile(path, out);
}

int Midi(const fs::path& dir) {
    fs::create_directories(dir);
    for (const MusicGen::Piece& piece : MusicGen::Pieces()) {
        MusicGen::Performance perf = MusicGen::Perform(piece);
        WriteFile(dir / (piece.name + ".mid"), MusicGen::WriteMidi(piece, perf));
        char len[64];
        std::snprintf(len, sizeof len, "%.6f\n", perf.seconds);
        // Stops at strlen, so the terminating zero stays out of the file.
        WriteFile(dir / (piece.name + ".loop"), std::vector<uint8_t>(len, len + std::strlen(len)));
        std::printf("%s  %-34s %6.1f s  %zu notes\n", piece.name.c_str(), piece.title.c_str(), perf.seconds,
                    perf.notes.size());
    }
    return 0;
}

int Loop(const fs::path& in, double seconds, const fs::path& out, double targetLufs) {
    Loudness::Signal s = ReadWav(in);
    const size_t ch = size_t(s.channels);
    const size_t loopFrames = size_t(std::lround(seconds * s.rate));
    // A recording of exactly the loop's length passes and simply has no tail to fold.
    if (s.frames() < loopFrames) throw std::runtime_error(in.string() + ": shorter than the loop");
    // What sounds after the loop's end is what sounds over its start when it comes round again.
    for (size_t i = loopFrames * ch; i < s.samples.size(); ++i) s.samples[i % (loopFrames * ch)] += s.samples[i];
    // The tail can go only now that it has been added in. The loop length in values is a multiple
    // of the channel count, so the fold keeps channels apart: with 4 stereo frames, value 9 lands
    // on value 1, both on the right. A tail longer than the loop wraps round again.
    s.samples.resize(loopFrames * ch);
    // Measured after the fold, because the added tail changes the loudness.
    double lufs = Loudness::Integrated(s);
    // Turns a difference in decibels into a factor: from -21 to -18 LUFS is 3 dB, about 1.41.
    float gain = float(std::pow(10.0, (targetLufs - lufs) / 20.0));
    for (float& v : s.samples) v *= gain;
    double peak = Loudness::TruePeak(s);
    std::printf("%s: %.1f s, %.1f LUFS before, gain %+.1f dB, true peak %.1f dBTP\n", out.string().c_str(),
                double(loopFrames) / s.rate, lufs, 20 * std::log10(gain), Loudness::Decibels(peak));
    // Too loud a result is refused, not limited, and before WriteWav16 runs, so no output is
    // written.
    if (peak >= 1.0) throw std::runtime_error(out.string() + ": would clip at this loudness");
    WriteWav16(out, s);
    return 0;
}

int Measure(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        Loudness::Signal s = ReadWav(argv[i]);
        std::printf("%-40s %6.2f s  %6.1f LUFS  momentary max %6.1f LUFS  true peak %6.1f dBTP\n", argv[i],
                    double(s.frames()) / s.rate, Loudness::Integrated(s), Loudness::MomentaryMax(s),
                    Loudness::Decibels(Loudness::TruePeak(s)));
    }
    return 0;
}

int Check() {
    int problems = 0;
    for (const MusicGen::Piece& piece : MusicGen::Pieces()) {
        MusicGen::Performance perf = MusicGen::Perform(piece);
        for (const std::string& p : MusicGen::Check(piece, perf)) {
            std::fprintf(stderr, "%s\n", p.c_str());
            ++problems;
        }
        // Performs the piece a second time instead of reusing perf, so a difference arising in
        // either Perform or WriteMidi shows up.
        if (MusicGen::WriteMidi(piece, perf) != MusicGen::WriteMidi(piece, MusicGen::Perform(piece))) {
            std::fprintf(stderr, "%s: two runs give different MIDI\n", piece.name.c_str());
            ++problems;
        }
    }
    if (problems == 0) std::printf("musicgen: every piece checks\n");
    return problems == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: musicgen midi OUT_DIR\n"
                 "       musicgen loop IN.wav SECONDS OUT.wav [LUFS]\n"
                 "       musicgen measure FILE.wav...\n"
                 "       musicgen check\n");
    // Differs from the 1 returned for a failed run, so a script can tell a wrong call from an
    // error.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "midi" && argc == 3) return Midi(argv[2]);
        // Text that isn't a number makes stod throw, which the handler below reports like other
        // errors.
        if (cmd == "loop" && (argc == 5 || argc == 6))
            return Loop(argv[2], std::stod(argv[3]), argv[4], argc == 6 ? std::stod(argv[5]) : -18.0);
        if (cmd == "measure" && argc >= 3) return Measure(argc, argv);
        if (cmd == "check" && argc == 2) return Check();
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 1;
    }
}
