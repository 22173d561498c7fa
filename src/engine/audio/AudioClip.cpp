/*
 * Turns the bytes of a sound file into an AudioClip by reading its headers; no sample is decoded
 * here. Load fetches the bytes, FromBytes picks a reader by the first four of them, and a Header
 * with a problem text becomes a log line and a null clip. A clip loaded from a resource can let
 * its bytes go and read them again on demand. Each clip takes a serial, by which its destructor
 * tells the device to release it.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"

namespace Engine {
namespace {

std::atomic<uint64_t> g_nextSerial{1};

// Builds the value byte by byte, so host byte order and alignment do not matter: 44 AC 00 00 gives
// 44100. The caller must ensure four readable bytes.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t Le64(const uint8_t* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

struct Header {
    int frequency = 0, channels = 0;
    uint64_t samples = 0;
    // Empty means the header was accepted; otherwise the other fields may be partly filled and
    // must not be used.
    std::string problem;
};

// RIFF/WAVE: the "fmt " and "data" chunks. PCM (8/16/24/32 bit) and 32-bit float.
Header ReadWav(const std::vector<uint8_t>& b) {
    Header h;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        h.problem = "not a RIFF/WAVE file";
        return h;
    }
    int blockAlign = 0, bits = 0, formatTag = 0;
    bool haveFmt = false;
    size_t pos = 12;
    // A chunk is a four-byte id, a four-byte size and a body. Requiring the whole eight bytes
    // keeps the subtraction for avail from wrapping.
    while (pos + 8 <= b.size()) {
        uint32_t size = Le32(&b[pos + 4]);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                h.problem = "short fmt chunk";
                return h;
            }
            formatTag = Le16(&b[body]);
            h.channels = Le16(&b[body + 2]);
            h.frequency = int(Le32(&b[body + 4]));
            blockAlign = Le16(&b[body + 12]);
            bits = Le16(&b[body + 14]);
            // In the extensible format the real tag is the first two bytes of the sub-format id,
            // 24 bytes into the body; 26 available bytes cover them.
            if (formatTag == 0xFFFE && size >= 40 && avail >= 26) formatTag = Le16(&b[body + 24]);
            haveFmt = true;
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (!haveFmt) {
                h.problem = "data before fmt";
                return h;
            }
            bool pcm = formatTag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = formatTag == 3 && bits == 32;
            if (!pcm && !flt) {
                h.problem = "unsupported sample format " + std::to_string(formatTag) + "/" + std::to_string(bits);
                return h;
            }
            // Stereo 16-bit must give a block of 2 * 16 / 8 = 4 bytes. The match also rules out a
            // zero block, which the division below depends on.
            if (h.channels < 1 || h.channels > 8 || h.frequency < 1000 || h.frequency > 384000 ||
                blockAlign != h.channels * bits / 8) {
                h.problem = "bad fmt values";
                return h;
            }
            uint64_t bytes = std::min<uint64_t>(size, avail);  // a truncated file plays what it has
            // 176400 bytes in blocks of 4 are 44100 samples per channel; a trailing partial block
            // is dropped.
            h.samples = bytes / uint64_t(blockAlign);
            if (h.samples == 0) h.problem = "no samples";
            return h;
        }
        // Chunks are padded to an even length, so a size of 5 advances 6 bytes. The 64-bit sum
        // cannot wrap for sizes near 4 GiB.
        uint64_t next = uint64_t(body) + size + (size & 1);
        if (next > b.size()) break;
        pos = size_t(next);
    }
    h.problem = "no data chunk";
    return h;
}

// Ogg Vorbis: rate and channels from the identification header, the length from the granule
// position of the stream's last page.
Header ReadOgg(const std::vector<uint8_t>& b) {
    Header h;
    // 27 bytes is the fixed part of an Ogg page header, so a match means all its fields can be
    // read.
    auto page = [&](size_t at) { return at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0; };
    if (!page(0)) {
        h.problem = "not an Ogg file";
        return h;
    }
    size_t nseg = b[26];
    // The segment table, one byte per segment, sits between the fixed header and the first packet.
    size_t dataAt = 27 + nseg;
    if (dataAt + 16 > b.size() || std::memcmp(&b[dataAt], "\x01vorbis", 7) != 0) {
        h.problem = "not an Ogg Vorbis stream";
        return h;
    }
    // Identifies this logical stream, so pages of others in the same file are ignored in the
    // search below.
    uint32_t serialNo = Le32(&b[14]);
    h.channels = b[dataAt + 11];
    h.frequency = int(Le32(&b[dataAt + 12]));
    if (h.channels < 1 || h.channels > 8 || h.frequency < 1000 || h.frequency > 384000) {
        h.problem = "bad Vorbis header values";
        return h;
    }
    uint64_t last = 0;
    bool found = false;
    // Searches backwards from the last offset where a page header fits. The loop ends through the
    // test at 0 before the decrement, which would wrap an unsigned offset.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (page(at) && Le32(&b[at + 14]) == serialNo) {
            uint64_t g = Le64(&b[at + 6]);
            // All bits set means no packet ends on this page, so it has no position and an earlier
            // page is tried.
            if (g != ~uint64_t(0)) {
                last = g;
                found = true;
                break;
            }
        }
        if (at == 0) break;
    }
    if (!found || last == 0) {
        h.problem = "no audio pages";
        return h;
    }
    h.samples = last;
    return h;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = n.find_last_of('.');
    // "Sound/word.correct.ogg" gives "word.correct". Other extensions stay, and so does a name
    // that is nothing but ".wav".
    if (dot != std::string::npos && dot > 0) {
        std::string ext = n.substr(dot);
        if (ext == ".wav" || ext == ".ogg") n.resize(dot);
    }
    return n;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto bytes = Resources::LoadBytes(resourcePath);
    if (!bytes) {
        Log::Warning("audio: no sound file at '" + resourcePath + "' (plays silence)");
        return nullptr;
    }
    auto clip = FromBytes(resourcePath, std::move(*bytes));
    // Marks the bytes as readable again; without a path ReleaseBytes keeps them.
    if (clip) clip->_resourcePath = resourcePath;
    return clip;
}

const std::vector<uint8_t>& AudioClip::bytes() const {
    // Empty bytes mean they were released. If the second read fails, the caller gets an empty
    // vector.
    if (_bytes.empty() && !_resourcePath.empty()) {
        auto again = Resources::LoadBytes(_resourcePath);
        if (again) _bytes = std::move(*again);
        else Log::Warning("audio: '" + _resourcePath + "' can no longer be read");
    }
    return _bytes;
}

void AudioClip::ReleaseBytes() const {
    if (_resourcePath.empty()) return;
    // Swapping with a new vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(_bytes);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes) {
    // Whatever does not start with "OggS" goes to ReadWav, which reports unknown data as not
    // RIFF/WAVE.
    bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    Header h = ogg ? ReadOgg(bytes) : ReadWav(bytes);
    if (!h.problem.empty()) {
        Log::Warning("audio: '" + name + "' is unreadable: " + h.problem + " (plays silence)");
        return nullptr;
    }
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = BaseName(name);
    clip->_bytes = std::move(bytes);
    clip->_format = ogg ? Format::OggVorbis : Format::Wav;
    clip->_frequency = h.frequency;
    clip->_channels = h.channels;
    clip->_samples = h.samples;
    // Both readers refuse rates below 1000, so the divisor is not zero.
    clip->_length = double(h.samples) / double(h.frequency);
    clip->_serial = g_nextSerial++;
    return clip;
}

AudioClip::~AudioClip() { Audio::Device().ReleaseClip(_serial); }

}  // namespace Engine
