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

    // A day being solved while its save is written: the record before it, and the day with the
    // coin balance of the save that pays it.
    struct Paying {
        Date date;
        int32_t balance = 0;
        bool operator==(const Paying&) const = default;
    };
    const std::optional<Paying>& InFlight() const { return _paying; }
    // This record (the one before the day) with `day` in flight, its save holding `balance`.
    DailyProgress WithInFlight(Date day, int32_t balance) const;
    // Reads a day left in flight against the save file's coins: the save holding its balance has
    // its reward, and the day is solved now; any other balance means that save never landed, and
    // the day is not solved (its found words wait in the level's progress). True when there was
    // a day to settle.
    bool Settle(int32_t savedBalance);

    // The file's text ("days_solved", "current_streak", "best_streak", and "paying" while a day is
    // in flight), and back; nothing, with `problem` set, when the text is not such a record.
    std::string ToJson() const;
    // A longer text is not a record (a century of days solved is under 500 KB).
    static constexpr size_t MAX_TEXT_SIZE = 1024u * 1024u;
    static std::optional<DailyProgress> FromJson(std::string_view text, std::string* problem = nullptr);

    bool operator==(const DailyProgress&) const = default;

private:
    std::set<std::chrono::sys_days> _days;
    int32_t _currentStreak = 0;  // ending at the last solved day
    int32_t _bestStreak = 0;
    std::optional<Paying> _paying;
};

}  // namespace Pelloran
