#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Pelloran {

// The rules every level file keeps, in one place for the game's loader and for levelgen's
// checker: well-formed JSON of the level format, type 0 (grid) or 1 (list), at least one word,
// no word listed twice (ignoring case), every word spelled from the wheel's letters, and on a
// grid every word inside the board and crossing words agreeing on their shared letters.
class LevelValidator {
public:
    // Largest board side accepted; a bigger board is refused before anything is allocated.
    static constexpr int32_t MAX_BOARD_SIDE = 64;

    // The broken rules, one sentence each; empty when the level is sound. When `doc` is given
    // it receives the parsed JSON (null when the text is not JSON).
    static std::vector<std::string> Validate(const std::string& text, nlohmann::json* doc = nullptr);
    static std::vector<std::string> Validate(const nlohmann::json& doc);

    // Whether `word` can be spelled from `letters`, each letter used at most as often as it appears.
    static bool CanSpell(const std::string& word, const std::string& letters);
};

}  // namespace Pelloran
