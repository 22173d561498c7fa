#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Pelloran {

// What the player has done with the daily puzzle: the days solved and the streak of days in a row.
// A missed day ends the streak; the days run on across months and years.
class DailyProgress {
public:
    using Date = std::chrono::year_month_day;

    // What solving a day's puzzle brought.
    struct Solved {
        bool firstTime = false;  // false: that day was solved before, nothing changes, no reward
        int32_t streak = 0;      // the streak after it
        int32_t reward = 0;      // coins earned
    };

    // Records `date` as solved: the day after the last solved day continues the streak, a later
    // one starts it again at 1. A day before the last solved one (the clock was set back) is
    // recorded and pays the first day's reward, and the streak stays as it was.
    Solved Solve(Date date);

    bool IsSolved(Date date) const;
    // Whether any solved day played daily level `index` (its coin cells pay once).
    bool IsLevelSolved(int32_t index) const;
    // The streak as it stands on `today`: the current streak while its last day is today or
    // yesterday, 0 once a day was missed.
    int32_t StreakOn(Date today) const;
    int32_t BestStreak() const { return _bestStreak; }
    int32_t DaysSolvedCount() const { return int32_t(_days.size()); }
    // The days of one month that were solved, ascending.
    std::vector<unsigned> DaysSolvedIn(std::chrono::year_month month) const;
    std::optional<Date> LastSolved() const;

    // The file's text ("days_solved", "current_streak", "best_streak"), and back; nothing, with
    // `problem` set, when the text is not such a record.
    std::string ToJson() const;
    // A longer text is not a record (a century of days solved is under 500 KB).
    static constexpr size_t MAX_TEXT_SIZE = 1024u * 1024u;
    static std::optional<DailyProgress> FromJson(std::string_view text, std::string* problem = nullptr);

    bool operator==(const DailyProgress&) const = default;

private:
    std::set<std::chrono::sys_days> _days;
    int32_t _currentStreak = 0;  // ending at the last solved day
    int32_t _bestStreak = 0;
};

}  // namespace Pelloran
