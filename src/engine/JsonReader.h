#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// How much a JSON file may hold: beyond these it is not one of the game's files. The depth counts
// arrays and objects inside each other (a flat object is 1).
struct JsonLimits {
    size_t maxBytes;
    int maxDepth;
};

// The game's own data files (levels, stages, settings, string tables, island layouts): they nest
// 4 levels at most.
inline constexpr JsonLimits ASSET_JSON_LIMITS{16u << 20, 16};

// The one JSON reader of every file the game reads. Returns a discarded value
// (`is_discarded()`) when the text is not JSON or goes beyond `limits`, with the reason in
// `error`. Deep nesting is refused before it is parsed, so nothing built from the document (a
// copy, dump()) recurses more than maxDepth levels.
nlohmann::json ParseJson(std::string_view text, const JsonLimits& limits, std::string* error = nullptr);

// The deepest nesting of arrays and objects in `text`, counted up to `stopAt` (it stops there).
int JsonDepth(std::string_view text, int stopAt);

}  // namespace Engine
