/*
 * Keeps the set of solved days and derives streaks and rewards from it. Solve is the one place
 * that adds a day after loading; Settle goes through it too, so a day recovered at start-up moves
 * the streak like any other. Days are held as sys_days in a sorted set, which makes "the next day"
 * plain arithmetic across months and puts the latest day last. FromJson accepts only text that
 * keeps the rules Solve maintains.
 */
#include "puzzle/DailyProgress.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/DateUti.h"
#include "engine/JsonReader.h"
#include "puzzle/DailyPuzzle.h"

using nlohmann::json;
using std::chrono::sys_days;

namespace Pelloran {

// The comparison is with the latest solved day only, so filling an old gap does not join two runs
// into a longer streak.
DailyProgress::Solved DailyProgress::Solve(Date date) {
    const sys_days day(date);
    // An older day solved again reports the streak as of that date, which is 0 unless it is the
    // last solved day.
    if (_days.count(day)) return {false, StreakOn(date), 0};
    const std::optional<Date> last = LastSolved();
    Solved result{true, 0, 0};
    // With 10 March last and a streak of 4, solving 7 March returns streak 4 and reward 15. The
    // streak fields stay untouched because they describe the run ending at the last solved day,
    // which has not moved.
    if (last && day < sys_days(*last)) {
        _days.insert(day);
        result.streak = _currentStreak;
        result.reward = DailyPuzzle::RewardFor(1);
        return result;
    }
    // From a streak of 4 ending 10 March, 11 March gives 5 and pays 35, while 13 March gives 1 and
    // pays 15. `last` was read before the insert below; afterwards it would be `day` itself.
    _currentStreak = last && day == sys_days(*last) + std::chrono::days(1) ? _currentStreak + 1 : 1;
    _bestStreak = std::max(_bestStreak, _currentStreak);
    _days.insert(day);
    result.streak = _currentStreak;
    result.reward = DailyPuzzle::RewardFor(_currentStreak);
    return result;
}

bool DailyProgress::IsSolved(Date date) const { return _days.count(sys_days(date)) > 0; }

// Goes through all solved days because levels repeat: two dates LEVEL_COUNT days apart share an
// index.
bool DailyProgress::IsLevelSolved(int32_t index) const {
    return std::any_of(_days.begin(), _days.end(),
                       [&](sys_days d) { return DailyPuzzle::LevelIndexOf(Date(d)) == index; });
}

std::optional<DailyProgress::Date> DailyProgress::LastSolved() const {
    if (_days.empty()) return std::nullopt;
    return Date(*_days.rbegin());
}

int32_t DailyProgress::StreakOn(Date today) const {
    const std::optional<Date> last = LastSolved();
    if (!last) return 0;
    const sys_days lastDay(*last), now(today);
    // With 10 March last, 10 and 11 March return the streak and 12 March returns 0. A date before
    // the last solved day also returns 0.
    return lastDay == now || lastDay + std::chrono::days(1) == now ? _currentStreak : 0;
}

std::vector<unsigned> DailyProgress::DaysSolvedIn(std::chrono::year_month month) const {
    std::vector<unsigned> out;
    const sys_days from(month / std::chrono::day(1));
    const sys_days to(month / std::chrono::last);
    // `to` is the month's last day and is included; the set's order gives the ascending result.
    for (auto it = _days.lower_bound(from); it != _days.end() && *it <= to; ++it)
        out.push_back(unsigned(Date(*it).day()));
    return out;
}

// Works on a copy, so the live record never carries the day in flight.
DailyProgress DailyProgress::WithInFlight(Date day, int32_t balance) const {
    DailyProgress p = *this;
    p._paying = Paying{day, balance};
    return p;
}

// True means a day in flight was cleared, not that it counted; callers compare DaysSolvedCount to
// tell the two apart.
bool DailyProgress::Settle(int32_t savedBalance) {
    if (!_paying) return false;
    const Paying paying = *_paying;
    _paying.reset();
    if (paying.balance == savedBalance) Solve(paying.date);
    return true;
}

std::string DailyProgress::ToJson() const {
    json days = json::array();
    for (sys_days d : _days) days.push_back(Mivaro::DateUti::FormatDate(Date(d)));
    json doc;
    doc["days_solved"] = std::move(days);
    doc["current_streak"] = _currentStreak;
    doc["best_streak"] = _bestStreak;
    // Written only while a day is in flight, so FromJson treats the key as optional.
    if (_paying) doc["paying"] = {{"date", Mivaro::DateUti::FormatDate(_paying->date)}, {"balance", _paying->balance}};
    return doc.dump();
}

std::optional<DailyProgress> DailyProgress::FromJson(std::string_view text, std::string* problem) {
    auto fail = [&](const std::string& why) -> std::optional<DailyProgress> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::string error;
    // The file is a flat object with one list: deeper nesting is not a record.
    const json doc = Engine::ParseJson(text, {MAX_TEXT_SIZE, 4}, &error);
    if (doc.is_discarded()) return fail(error);
    if (!doc.is_object()) return fail("not a JSON object");
    const auto days = doc.find("days_solved");
    const auto current = doc.find("current_streak");
    const auto best = doc.find("best_streak");
    if (days == doc.end() || !days->is_array()) return fail("\"days_solved\" is not a list");
    if (current == doc.end() || !current->is_number_integer()) return fail("\"current_streak\" is not a whole number");
    if (best == doc.end() || !best->is_number_integer()) return fail("\"best_streak\" is not a whole number");
    DailyProgress p;
    for (const auto& d : *days) {
        const auto date = d.is_string() ? Mivaro::DateUti::ParseDate(d.get<std::string>()) : std::nullopt;
        if (!date) return fail("\"days_solved\" holds " + d.dump() + ", not a date YYYY-MM-DD");
        if (!p._days.insert(sys_days(*date)).second) return fail("\"days_solved\" lists " + d.dump() + " twice");
    }
    // Kept in 64 bits until the range check has passed, so the narrowing below cannot change a
    // value. The rule is 0 <= current <= best <= days: 5 days with current 2 and best 4 pass,
    // current 6 does not.
    const int64_t c = current->get<int64_t>(), b = best->get<int64_t>(), n = int64_t(p._days.size());
    // A streak is made of solved days, and the best one is at least the current one.
    if (c < 0 || c > n || b < c || b > n) return fail("the streaks (" + std::to_string(c) + ", best " + std::to_string(b) +
                                                      ") do not fit " + std::to_string(n) + " days solved");
    // Solve leaves the streak at 1 or more once a day exists, so zero goes only with an empty
    // list.
    if ((n > 0) != (c > 0)) return fail("the current streak does not fit the days solved");
    p._currentStreak = int32_t(c);
    p._bestStreak = int32_t(b);
    if (const auto paying = doc.find("paying"); paying != doc.end()) {
        if (!paying->is_object()) return fail("\"paying\" is not an object");
        const auto date = paying->find("date");
        const auto balance = paying->find("balance");
        const auto day = date != paying->end() && date->is_string() ? Mivaro::DateUti::ParseDate(date->get<std::string>())
                                                                   : std::nullopt;
        if (!day) return fail("\"paying\".\"date\" is not a date YYYY-MM-DD");
        if (balance == paying->end() || !balance->is_number_integer() || balance->get<int64_t>() < 0 ||
            balance->get<int64_t>() > std::numeric_limits<int32_t>::max())
            return fail("\"paying\".\"balance\" is not a balance");
        // The record in flight is the one from before the day was solved, so the day cannot be in
        // its list as well.
        if (p._days.count(sys_days(*day))) return fail("\"paying\" names a day already solved");
        p._paying = Paying{*day, int32_t(balance->get<int64_t>())};
    }
    return p;
}

}  // namespace Pelloran
