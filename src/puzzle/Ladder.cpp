/*
 * Turns ladder level numbers into ids and resource paths and back, and loads the ladder's settings
 * and single levels from the shipped resources. LevelId alone decides the spelling: paths are
 * built on it, and both the reverse lookup and the check of a loaded level compare against it. No
 * state is kept between calls. The two loaders log the reason and return nothing when the content
 * cannot be used, so a caller has to test the result before playing.
 */
#include "puzzle/Ladder.h"

#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Pelloran {

namespace {
constexpr const char* ID_PREFIX = "ladder_";
}

std::string Ladder::LevelId(int32_t index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%04d", ID_PREFIX, int(index));
    return buf;
}

std::string Ladder::LevelPath(int32_t index) { return "Levels/Ladder/" + LevelId(index); }

std::optional<int32_t> Ladder::IndexOfLevelId(const std::string& id) {
    const std::string prefix = ID_PREFIX;
    // The prefix has 7 characters, so an id of 11 to 13 passes: four to six digits. The upper
    // bound also keeps the sum below from overflowing, as six digits reach 999999 at most.
    if (id.size() < prefix.size() + 4 || id.size() > prefix.size() + 6 || id.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int32_t index = 0;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return std::nullopt;
        index = index * 10 + (id[i] - '0');
    }
    // One spelling per level: "ladder_00007" is not level 7.
    if (index >= MAX_COUNT || LevelId(index) != id) return std::nullopt;
    return index;
}

std::optional<Ladder::Info> Ladder::ReadInfo() {
    auto text = Engine::Resources::LoadText(INFO_PATH);
    if (!text) {
        Engine::Log::Error(std::string("the ladder's file ") + INFO_PATH + " is missing");
        return std::nullopt;
    }
    std::string error;
    const nlohmann::json doc = Engine::ParseJson(*text, {64u * 1024u, 2}, &error);
    auto number = [&](const char* key, int32_t low, int32_t high) -> std::optional<int32_t> {
        // A text that failed to parse is not an object either, so both lookups come back empty and
        // the one error branch below handles it.
        if (!doc.is_object()) return std::nullopt;
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
        // An unsigned value above the range becomes high + 1, which the next line refuses, instead
        // of going through int64_t, where a huge one would wrap. A count of 100001 or more thus
        // ends as 100001.
        const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(high) ? int64_t(high) + 1 : it->get<int64_t>();
        if (v < low || v > high) return std::nullopt;
        return int32_t(v);
    };
    const auto count = number("count", 1, MAX_COUNT);
    const auto coins = number("coinsAwarded", 0, 1000000);
    if (!count || !coins) {
        Engine::Log::Error(std::string("the ladder's file ") + INFO_PATH + " is broken: " +
                           (doc.is_discarded() ? error : "it needs \"count\" (1 or more) and \"coinsAwarded\" (0 or more)"));
        return std::nullopt;
    }
    return Info{*count, *coins};
}

std::optional<ActiveLevel> Ladder::Read(int32_t index, Engine::Color color) {
    const std::string path = LevelPath(index);
    auto text = Engine::Resources::LoadText(path);
    // A missing file leaves data null, which the condition below tests first; text is kept so that
    // the log can tell missing from broken.
    auto data = text ? std::make_shared<LevelData>(*text, path) : nullptr;
    // A level that does not parse, or is another level's, has nothing to play.
    if (!data || data->IsRefused() || data->Id() != LevelId(index) || data->Words().empty()) {
        Engine::Log::Error("the ladder level " + path + (text ? " is broken" : " is missing"));
        return std::nullopt;
    }
    return ActiveLevel::OneLevelTask(std::move(data), path, color, index, index + 1);
}

}  // namespace Pelloran
