/*
 * Turns a whole sound file into interleaved float samples with their channel count and rate.
 * DecodeOgg leaves the decoding to vorbisfile, while ReadWav16 walks the RIFF chunks itself. Both
 * start from a signal with zero channels and hand that back on failure, so a caller checks
 * channels before using the samples.
 */
#pragma once
// The shipped sound files read back as samples, to measure them (tools/musicgen/Loudness.h).
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/musicgen/Loudness.h"

namespace ShippedAudio {

namespace fs = std::filesystem;

inline const fs::path& Assets() {
    static const fs::path root = fs::path(WI_SOURCE_DIR) / "assets";
    return root;
}

// An Ogg Vorbis file, decoded whole; an empty signal (channels 0) when it cannot be read.
inline Loudness::Signal DecodeOgg(const fs::path& path) {
    Loudness::Signal s;
    s.channels = 0;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return s;
    vorbis_info* info = ov_info(&vf, -1);
    s.channels = info->channels;
    s.rate = int(info->rate);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The total is only a size hint: it is negative for an unseekable stream, and the loop below
    // finds the real end.
    if (total > 0) s.samples.reserve(size_t(total) * size_t(s.channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        // vorbisfile gives one array per channel; this interleaves them, so stereo comes out as
        // L0, R0, L1, R1.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < s.channels; ++c) s.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return s;
}

// A 16-bit PCM WAV file; an empty signal (channels 0) when it is not one.
inline Loudness::Signal ReadWav16(const fs::path& path) {
    Loudness::Signal s;
    s.channels = 0;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return s;
    auto le16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    auto le32 = [&](size_t at) { return uint32_t(le16(at)) | uint32_t(le16(at + 2)) << 16; };
    int channels = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = le32(pos + 4);
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && pos + 24 <= b.size()) {
            channels = le16(pos + 10);
            s.rate = int(le32(pos + 12));
            bits = le16(pos + 22);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            // bits and channels are still 0 until a fmt chunk is read, so a file whose data comes
            // first gives an empty signal.
            if (bits != 16 || channels < 1) return s;
            size_t end = std::min<size_t>(b.size(), pos + 8 + size);
            for (size_t i = pos + 8; i + 2 <= end; i += 2) s.samples.push_back(int16_t(le16(i)) / 32768.0f);
            s.channels = channels;
            return s;
        }
        // Chunks are padded to an even length: a 5-byte chunk moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return s;
}

}  // namespace ShippedAudio
