#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// Sound files made in memory for the audio tests.
namespace AudioTestClips {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// A RIFF/WAVE file with `frames` frames of a quiet sine. `declaredData` overrides the data size.
inline std::vector<uint8_t> Wav(uint32_t frames, int rate = 22050, int channels = 1, int bits = 16,
                                int formatTag = 1, long declaredData = -1) {
    std::vector<uint8_t> b;
    uint32_t block = uint32_t(channels * bits / 8);
    uint32_t dataBytes = frames * block;
    PutTag(b, "RIFF");
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // a chunk to skip
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, uint32_t(formatTag));
    Put16(b, uint32_t(channels));
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(rate) * block);
    Put16(b, block);
    Put16(b, uint32_t(bits));
    PutTag(b, "data");
    Put32(b, declaredData >= 0 ? uint32_t(declaredData) : dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        double s = 0.2 * std::sin(2 * M_PI * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 16) {
                Put16(b, uint32_t(uint16_t(int16_t(std::lround(s * 32767)))));
            } else if (bits == 8) {
                b.push_back(uint8_t(128 + std::lround(s * 127)));
            } else if (bits == 32 && formatTag == 3) {
                float f = float(s);
                uint32_t u;
                std::memcpy(&u, &f, 4);
                Put32(b, u);
            } else {
                for (int k = 0; k < bits / 8; ++k) b.push_back(0);
            }
        }
    }
    return b;
}

// An Ogg page header (no CRC: our reader does not check it) carrying `payload` in one packet.
inline void OggPage(std::vector<uint8_t>& b, uint64_t granule, uint32_t serial, uint32_t seq,
                    const std::vector<uint8_t>& payload, uint8_t type = 0) {
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(type);
    Put32(b, uint32_t(granule));
    Put32(b, uint32_t(granule >> 32));
    Put32(b, serial);
    Put32(b, seq);
    Put32(b, 0);
    size_t n = payload.size();
    std::vector<uint8_t> lacing;
    while (n >= 255) {
        lacing.push_back(255);
        n -= 255;
    }
    lacing.push_back(uint8_t(n));
    b.push_back(uint8_t(lacing.size()));
    b.insert(b.end(), lacing.begin(), lacing.end());
    b.insert(b.end(), payload.begin(), payload.end());
}

// The framing of an Ogg Vorbis file (headers, then audio pages whose last granule is `samples`).
// The audio payload is filler: enough for the header reader, not for a decoder.
inline std::vector<uint8_t> OggSkeleton(uint64_t samples, int rate = 44100, int channels = 2) {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, uint8_t(channels)};
    Put32(id, uint32_t(rate));
    for (int i = 0; i < 13; ++i) id.push_back(0);
    std::vector<uint8_t> b;
    OggPage(b, 0, 77, 0, id, 2);
    OggPage(b, ~uint64_t(0), 77, 1, std::vector<uint8_t>(40, 3));
    OggPage(b, samples / 2, 77, 2, std::vector<uint8_t>(300, 5));
    OggPage(b, samples, 77, 3, std::vector<uint8_t>(20, 7), 4);
    return b;
}

// 16 kHz, so that the lengths the tests use are whole frames.
inline Engine::AudioClipPtr Clip(const std::string& name, double seconds, int rate = 16000) {
    return Engine::AudioClip::FromBytes(name, Wav(uint32_t(std::lround(seconds * rate)), rate));
}

}  // namespace AudioTestClips
