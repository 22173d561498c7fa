#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound asset: the encoded file (WAV or Ogg Vorbis) with what its header says. Devices decode it
// on first play and drop their copy when the clip goes.
class AudioClip {
public:
    enum class Format { Wav, OggVorbis };

    // The clip behind a resource path ("Sound/word-correct" finds Sound/word-correct.wav or .ogg).
    // Missing or unreadable: logs one line and returns nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    // A clip from file bytes; nullptr (and one log line) when they are not a sound file we read.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension, as assets are named ("word-correct").
    const std::string& name() const { return _name; }
    float length() const { return float(_length); }
    double lengthExact() const { return _length; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    uint64_t samples() const { return _samples; }  // frames per channel
    Format format() const { return _format; }
    // The file's bytes; read again from the clip's resource when a device has let them go.
    const std::vector<uint8_t>& bytes() const;
    // A device that decoded the clip keeps only its decoded copy: the file's bytes go, when they
    // can be read again from the clip's resource (clips made from bytes keep theirs).
    void ReleaseBytes() const;
    bool holdsBytes() const { return !_bytes.empty(); }
    // Unique for the process; devices key their decoded copies by it.
    uint64_t serial() const { return _serial; }

private:
    AudioClip() = default;
    std::string _name;
    std::string _resourcePath;  // where Load found it; empty for clips made from bytes
    mutable std::vector<uint8_t> _bytes;
    Format _format = Format::Wav;
    int _frequency = 0;
    int _channels = 0;
    uint64_t _samples = 0;
    double _length = 0;
    uint64_t _serial = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
