#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

// A bus of the mixer: its own attenuation in decibels, under its parent's.
class AudioMixerGroup {
public:
    const std::string& name() const { return _name; }
    // "Master/BGM"
    const std::string& path() const { return _path; }
    std::shared_ptr<AudioMixerGroup> parent() const { return _parent; }
    float volumeDb() const { return _volumeDb; }
    // Linear gain of this group and all above it (0 at or below MIN_DB).
    float Gain() const;

private:
    friend class AudioMixer;
    std::string _name, _path;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volumeDb = 0;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

// Groups in a tree under "Master" and parameters exposed by name that drive a group's volume.
class AudioMixer {
public:
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;

    explicit AudioMixer(std::string name = "Mixer");
    const std::string& name() const { return _name; }

    AudioMixerGroupPtr master() const { return _groups.front(); }
    // Adds a group under `parent` (nullptr: under Master).
    AudioMixerGroupPtr AddGroup(const std::string& name, const AudioMixerGroupPtr& parent = nullptr);
    // Groups whose path is `subPath` or ends with "/" + `subPath` ("BGM" finds "Master/BGM"), in creation order.
    std::vector<AudioMixerGroupPtr> FindMatchingGroups(const std::string& subPath) const;

    // Makes the volume of `group` settable as `parameter` (in decibels).
    void ExposeVolume(const std::string& parameter, const AudioMixerGroupPtr& group);
    // Sets an exposed parameter, clamped to [MIN_DB, MAX_DB]; false for an unknown name.
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // Back to the group's default volume (0 dB).
    bool ClearFloat(const std::string& parameter);

    static float DecibelsToLinear(float db);

private:
    std::string _name;
    std::vector<AudioMixerGroupPtr> _groups;
    std::map<std::string, AudioMixerGroupPtr> _exposed;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace Engine
