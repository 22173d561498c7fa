/*
 * Holds the rules by which ladder progress moves forward, is taken back and is stored as JSON.
 * Levels are solved strictly in order, so one count stands for the whole set. A step goes through
 * Solve, then InFlight makes the copy that is written before the save that pays for it, and the
 * plain record is written after. At the next start FromJson reads whichever of the two was left,
 * and Settle decides whether a step still marked as in flight counts.
 */
#include "puzzle/LadderProgress.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"

using nlohmann::json;

namespace Pelloran {

bool LadderProgress::Solve(int32_t level) {
    // With 3 levels solved, level 3 is accepted and makes it 4, while 2 and 4 are refused. The
    // limit test comes before the increment, which would otherwise overflow.
    if (!_open || level != _solved || _solved == std::numeric_limits<int32_t>::max()) return false;
    ++_solved;
    return true;
}

LadderProgress LadderProgress::InFlight(const Step& step) const {
    // Works on a copy, so the caller can write the marked record first and this one afterwards.
    LadderProgress p = *this;
    p._paying = step;
    return p;
}

bool LadderProgress::Settle(int32_t savedBalance) {
    if (!_paying) return false;
    // With 5 solved and a step of level 3 at balance 120, a saved balance of 120 keeps 5, and any
    // other goes back to 3. The min means that settling can lower the count but never raise it.
    if (_paying->balance != savedBalance) _solved = std::min(_solved, _paying->level);
    _paying.reset();
    return true;
}

std::string LadderProgress::ToJson() const {
    json doc = {{"open", _open}, {"solved", _solved}};
    // The key is left out when no step is in flight, and FromJson reads its absence the same way.
    if (_paying) doc["paying"] = {{"level", _paying->level}, {"balance", _paying->balance}};
    return doc.dump();
}

std::optional<LadderProgress> LadderProgress::FromJson(std::string_view text, std::string* problem) {
    auto fail = [&](const std::string& why) -> std::optional<LadderProgress> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::string error;
    // An object holding at most one object: deeper nesting is not a record.
    const json doc = Engine::ParseJson(text, {MAX_TEXT_SIZE, 3}, &error);
    if (doc.is_discarded()) return fail(error);
    if (!doc.is_object()) return fail("not a JSON object");
    auto count = [](const json& in, const char* key, int32_t& out) {
        const auto it = in.find(key);
        if (it == in.end() || !it->is_number_integer()) return false;
        // An unsigned value too large for int32_t becomes -1, so the range test refuses it
        // together with real negatives. A number written as 3.0 was already refused above as not
        // an integer.
        const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                              ? -1
                              : it->get<int64_t>();
        if (v < 0 || v > std::numeric_limits<int32_t>::max()) return false;
        out = int32_t(v);
        return true;
    };
    LadderProgress p;
    const auto open = doc.find("open");
    if (open == doc.end() || !open->is_boolean()) return fail("\"open\" is not true or false");
    p._open = open->get<bool>();
    if (!count(doc, "solved", p._solved)) return fail("\"solved\" is not a count");
    if (const auto paying = doc.find("paying"); paying != doc.end()) {
        if (!paying->is_object()) return fail("\"paying\" is not an object");
        Step step;
        if (!count(*paying, "level", step.level)) return fail("\"paying\".\"level\" is not a level");
        if (!count(*paying, "balance", step.balance)) return fail("\"paying\".\"balance\" is not a balance");
        p._paying = step;
    }
    // Levels are solved only once the ladder is open.
    if (!p._open && (p._solved > 0 || p._paying)) return fail("levels are solved on a ladder that is not open");
    // A level equal to the count is accepted: settling such a step changes nothing but the mark.
    if (p._paying && p._paying->level > p._solved) return fail("\"paying\" names a level after those solved");
    return p;
}

}  // namespace Pelloran
