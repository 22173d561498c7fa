/*
 * Keeps running totals and the set of days played, and turns them into JSON text and back. The
 * totals grow through Add, which stops at the largest int64 instead of overflowing. FromJson
 * expects every key that ToJson writes and fills a fresh record, so a fault anywhere yields no
 * record rather than a partly read one.
 */
#include "puzzle/PlayerRecord.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/DateUti.h"
#include "engine/JsonReader.h"

using json = nlohmann::json;
using std::chrono::sys_days;

namespace Pelloran {

namespace {

// The order matters: FromJson pairs these names by index with its own array of members, so both
// must change together, along with the keys written in ToJson. The same holds for HINTS.
constexpr const char* COUNTERS[] = {"levels_cleared", "words_found", "extra_words_found", "coins_earned", "coins_spent"};
constexpr const char* HINTS[] = {"video", "multi", "target"};

}  // namespace

void PlayerRecord::Add(int64_t& counter, int64_t amount) {
    if (amount <= 0) return;
    // The room left is compared before adding, since signed overflow is undefined. With the
    // counter 3 below the maximum, adding 5 gives the maximum; the subtraction itself cannot
    // overflow because the amount is positive here.
    counter = counter > std::numeric_limits<int64_t>::max() - amount ? std::numeric_limits<int64_t>::max() : counter + amount;
}

void PlayerRecord::HintUsed(Hint kind) {
    switch (kind) {
        case Hint::Video: Add(_hintsVideo, 1); break;
        case Hint::Multi: Add(_hintsMulti, 1); break;
        case Hint::Target: Add(_hintsTarget, 1); break;
    }
}

int64_t PlayerRecord::HintsUsedCount(Hint kind) const {
    switch (kind) {
        case Hint::Video: return _hintsVideo;
        case Hint::Multi: return _hintsMulti;
        case Hint::Target: return _hintsTarget;
    }
    // Reached when the value matches none of the cases above.
    return 0;
}

// Gains and losses go to separate totals, so neither cancels the other: +50 and then -30 leaves 50
// more earned and 30 more spent. Zero changes nothing.
void PlayerRecord::CoinsChanged(int64_t delta) {
    if (delta > 0) Add(_coinsEarned, delta);
    // The most negative delta has no positive twin: it is spent as the largest one.
    else if (delta < 0) Add(_coinsSpent, delta == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -delta);
}

bool PlayerRecord::Played(Date date) {
    // An impossible date such as 30 February has to be refused before the conversion, which would
    // otherwise turn it into a day in March.
    if (!date.ok()) return false;
    // True the first time a day is recorded, false when it was already there.
    return _daysPlayed.insert(sys_days(date)).second;
}

std::string PlayerRecord::ToJson() const {
    // Made as an array explicitly, so that a record without days is written as [] and not as null,
    // which FromJson would refuse.
    json days = json::array();
    for (const sys_days d : _daysPlayed) days.push_back(Mivaro::DateUti::FormatDate(std::chrono::year_month_day(d)));
    const json doc = {
        {"levels_cleared", _levelsCleared},
        {"words_found", _wordsFound},
        {"extra_words_found", _extraWordsFound},
        {"hints_used", {{"video", _hintsVideo}, {"multi", _hintsMulti}, {"target", _hintsTarget}}},
        {"coins_earned", _coinsEarned},
        {"coins_spent", _coinsSpent},
        {"days_played", days},
    };
    return doc.dump();
}

std::optional<PlayerRecord> PlayerRecord::FromJson(std::string_view text, std::string* problem) {
    auto fail = [&](const std::string& why) -> std::optional<PlayerRecord> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::string error;
    // An object holding one object and one list: deeper nesting is not a record.
    const json doc = Engine::ParseJson(text, {MAX_TEXT_SIZE, 4}, &error);
    if (doc.is_discarded()) return fail(error);
    if (!doc.is_object()) return fail("not a JSON object");
    // Accepts whole, non-negative numbers that fit int64; 2.0 is refused because it is stored as a
    // float. A negative value is written to `out` before the result turns false, which does no
    // harm since the caller then drops the whole record.
    auto count = [&](const json& in, const char* key, int64_t& out) -> bool {
        const auto it = in.find(key);
        if (it == in.end() || !it->is_number_integer()) return false;
        // A count beyond int64 reads as unsigned: still not a count this record can hold.
        if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = it->get<int64_t>();
        return out >= 0;
    };
    PlayerRecord r;
    // The pointers lead into `r`, so a successful count fills the record directly.
    int64_t* counters[] = {&r._levelsCleared, &r._wordsFound, &r._extraWordsFound, &r._coinsEarned, &r._coinsSpent};
    for (size_t i = 0; i < std::size(COUNTERS); ++i)
        if (!count(doc, COUNTERS[i], *counters[i])) return fail(std::string("\"") + COUNTERS[i] + "\" is not a count");
    const auto hints = doc.find("hints_used");
    if (hints == doc.end() || !hints->is_object()) return fail("\"hints_used\" is not an object");
    int64_t* hintCounters[] = {&r._hintsVideo, &r._hintsMulti, &r._hintsTarget};
    for (size_t i = 0; i < std::size(HINTS); ++i)
        if (!count(*hints, HINTS[i], *hintCounters[i])) return fail(std::string("\"hints_used\".\"") + HINTS[i] + "\" is not a count");
    const auto days = doc.find("days_played");
    if (days == doc.end() || !days->is_array()) return fail("\"days_played\" is not a list");
    for (const auto& d : *days) {
        // The kind is tested first because get<std::string> throws on a value that is not a
        // string; such an entry takes the same failure path as a string that is not a date.
        const auto date = d.is_string() ? Mivaro::DateUti::ParseDate(d.get<std::string>()) : std::nullopt;
        if (!date) return fail("\"days_played\" holds " + d.dump() + ", not a date YYYY-MM-DD");
        // A repeated day is refused rather than merged, as ToJson writes each day of the set once.
        if (!r._daysPlayed.insert(sys_days(*date)).second) return fail("\"days_played\" lists " + d.dump() + " twice");
    }
    return r;
}

}  // namespace Pelloran
