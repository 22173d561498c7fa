#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Pelloran {

// The rules of the daily puzzle: which of the shipped daily levels a date plays, and what solving
// it pays. Every player gets the same level on the same local date.
class DailyPuzzle {
public:
    using Date = std::chrono::year_month_day;

    // The daily levels shipped, "Levels/Daily/daily_000" to "Levels/Daily/daily_370": 53 weeks.
    static constexpr int32_t WEEKS = 53;
    static constexpr int32_t LEVEL_COUNT = WEEKS * 7;
    // A Monday: level 0 is its puzzle, and the levels follow day by day, repeating every
    // LEVEL_COUNT days from it both ways. So level i is always played on the same day of the week,
    // i % 7 (0 Monday ... 6 Sunday), the weekday its difficulty was made for.
    static constexpr Date FIRST_DAY{std::chrono::year(2026), std::chrono::December, std::chrono::day(28)};

    // Coins for a solved puzzle: REWARD_BASE + REWARD_PER_DAY for each day of the streak
    // (today included), at most REWARD_CAP. Day 1 pays 15, day 2 pays 20, ..., day 8 on pays 50.
    static constexpr int32_t REWARD_BASE = 10;
    static constexpr int32_t REWARD_PER_DAY = 5;
    static constexpr int32_t REWARD_CAP = 50;

    // Days since FIRST_DAY modulo LEVEL_COUNT, always 0..LEVEL_COUNT-1 (dates before it too).
    static int32_t LevelIndexOf(Date date);
    // The day of the week a level is made for and played on: 0 Monday ... 6 Sunday.
    static int32_t WeekdayOfLevel(int32_t index);
    // The same numbering for a date.
    static int32_t WeekdayOf(Date date);
    // "Levels/Daily/daily_007" (resource path) and "daily_007" (level id) of an index.
    static std::string LevelPath(int32_t index);
    static std::string LevelId(int32_t index);
    // The index of a daily level id, or nothing for any other id (task levels).
    static std::optional<int32_t> IndexOfLevelId(const std::string& id);
    static int32_t RewardFor(int32_t streak);
};

}  // namespace Pelloran
