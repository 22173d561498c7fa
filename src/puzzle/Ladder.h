#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "puzzle/ActiveLevel.h"

namespace Pelloran {

// The ladder: the endless levels that follow the island, opened once area 4 is finished. Its
// levels ship as "Levels/Ladder/ladder_0000" ... with "Levels/Ladder/ladder" holding how many
// there are and the coins a solved level pays once ({"count": N, "coinsAwarded": C}).
class Ladder {
public:
    struct Info {
        int32_t count = 0;
        int32_t coinsAwarded = 0;
    };
    // "Levels/Ladder/ladder" (resource path).
    static constexpr const char* INFO_PATH = "Levels/Ladder/ladder";
    // At most this many levels (the ids have four digits or more).
    static constexpr int32_t MAX_COUNT = 100000;

    // "ladder_0007" and "Levels/Ladder/ladder_0007" of level index 7 (from 0).
    static std::string LevelId(int32_t index);
    static std::string LevelPath(int32_t index);
    // The index of a ladder level id, or nothing for any other id.
    static std::optional<int32_t> IndexOfLevelId(const std::string& id);

    // The shipped ladder's count and coins; nothing (with a log line) when the file is missing or
    // is not such an object.
    static std::optional<Info> ReadInfo();
    // Ladder level `index` as a one-level task in `color`, with no progress record yet; nothing
    // (with a log line) when its file is missing, does not parse, is another level's or has no
    // words.
    static std::optional<ActiveLevel> Read(int32_t index, Engine::Color color);
};

}  // namespace Pelloran
