/*
 * Turns untrusted text into an nlohmann document, refusing what exceeds the caller's limits.
 * ParseJson checks the size, then lets JsonDepth scan the brackets without building anything, and
 * only then parses. Every refusal takes the same path: a discarded value, and a reason in `error`
 * when one was given.
 */
#include "engine/JsonReader.h"

namespace Engine {

int JsonDepth(std::string_view text, int stopAt) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string and
            // brackets inside strings stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest >= stopAt) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json ParseJson(std::string_view text, const JsonLimits& limits, std::string* error) {
    auto refuse = [&](std::string why) {
        if (error) *error = std::move(why);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    };
    if (text.size() > limits.maxBytes)
        return refuse("larger than " + std::to_string(limits.maxBytes) + " bytes");
    // With maxDepth 16 the scan stops at 17, which is enough to refuse.
    if (JsonDepth(text, limits.maxDepth + 1) > limits.maxDepth)
        return refuse("nested more than " + std::to_string(limits.maxDepth) + " levels deep");
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return refuse("not valid JSON");
    if (error) error->clear();
    return doc;
}

}  // namespace Engine
