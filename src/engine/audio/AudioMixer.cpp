/*
 * Keeps a tree of volume groups and maps exposed parameter names to them. Each group stores its
 * own decibels and links to its parent; Gain multiplies the linear values up to the root. Setting
 * or clearing a parameter changes one group, then has Audio push fresh volumes to the registered
 * sources, which is how a change reaches voices already playing.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/Audio.h"

namespace Engine {

float AudioMixer::DecibelsToLinear(float db) {
    if (!(db > MIN_DB)) return 0.0f;  // also NaN
    // Amplitude decibels, hence 20: -20 dB gives 0.1, 0 dB gives 1 and the cap of 20 dB gives 10.
    return std::pow(10.0f, std::min(db, MAX_DB) / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float g = AudioMixer::DecibelsToLinear(_volumeDb);
    // A group at -20 dB under a parent at -20 dB has gain 0.1 * 0.1 = 0.01. A gain of zero ends
    // the climb early.
    for (auto p = _parent; p && g > 0; p = p->_parent) g *= AudioMixer::DecibelsToLinear(p->_volumeDb);
    return g;
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    auto master = std::make_shared<AudioMixerGroup>();
    master->_name = master->_path = "Master";
    // Must stay the first entry, since master() returns the front of the list.
    _groups.push_back(master);
}

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& name, const AudioMixerGroupPtr& parent) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->_name = name;
    g->_parent = parent ? parent : master();
    g->_path = g->_parent->_path + "/" + name;
    _groups.push_back(g);
    return g;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroupPtr> out;
    if (subPath.empty()) return out;
    for (auto& g : _groups) {
        const std::string& p = g->_path;
        // The slash test matches whole path parts: "GM" does not find "Master/BGM". The strict
        // size test keeps the index from going below zero.
        bool match = p == subPath || (p.size() > subPath.size() && p.ends_with(subPath) &&
                                      p[p.size() - subPath.size() - 1] == '/');
        if (match) out.push_back(g);
    }
    return out;
}

void AudioMixer::ExposeVolume(const std::string& parameter, const AudioMixerGroupPtr& group) {
    // A null group is ignored because SetFloat, GetFloat and ClearFloat use the mapped group
    // unchecked. Exposing a name again replaces its group.
    if (group) _exposed[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) {
        Log::Warning("audio mixer '" + _name + "': no exposed parameter '" + parameter + "'");
        return false;
    }
    // clamp would let NaN through, so it becomes silence.
    if (std::isnan(value)) value = MIN_DB;
    it->second->_volumeDb = std::clamp(value, MIN_DB, MAX_DB);
    Audio::RefreshVolumes();
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) return false;
    value = it->second->_volumeDb;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) return false;
    it->second->_volumeDb = 0;
    Audio::RefreshVolumes();
    return true;
}

}  // namespace Engine
