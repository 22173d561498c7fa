/*
 * Maps dates to daily levels, levels to names and streaks to coins, by pure calculation without
 * stored state. Level numbers match weekdays because the cycle starts on a Monday and its length
 * is a multiple of 7.
 */
#include "puzzle/DailyPuzzle.h"

#include <algorithm>
#include <cstdio>

namespace Pelloran {

namespace {
constexpr const char* ID_PREFIX = "daily_";
}

int32_t DailyPuzzle::LevelIndexOf(Date date) {
    const int64_t days = (std::chrono::sys_days(date) - std::chrono::sys_days(FIRST_DAY)).count();
    // A floored modulo: the day before FIRST_DAY is the last level, not -1.
    return int32_t(((days % LEVEL_COUNT) + LEVEL_COUNT) % LEVEL_COUNT);
}

int32_t DailyPuzzle::WeekdayOfLevel(int32_t index) { return ((index % 7) + 7) % 7; }

int32_t DailyPuzzle::WeekdayOf(Date date) { return int32_t(std::chrono::weekday(std::chrono::sys_days(date)).iso_encoding()) - 1; }

std::string DailyPuzzle::LevelId(int32_t index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%03d", ID_PREFIX, int(index));
    return buf;
}

std::string DailyPuzzle::LevelPath(int32_t index) { return "Levels/Daily/" + LevelId(index); }

// Accepts exactly three digits, so "daily_007" gives 7, while "daily_7" and "daily_371" give
// nothing.
std::optional<int32_t> DailyPuzzle::IndexOfLevelId(const std::string& id) {
    const std::string prefix = ID_PREFIX;
    if (id.size() != prefix.size() + 3 || id.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int32_t index = 0;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return std::nullopt;
        index = index * 10 + (id[i] - '0');
    }
    if (index >= LEVEL_COUNT) return std::nullopt;
    return index;
}

int32_t DailyPuzzle::RewardFor(int32_t streak) {
    // Streak 3 pays 25 and streak 0 counts as 1. The 64-bit sum keeps a huge streak from
    // overflowing before the cap.
    const int64_t coins = int64_t(REWARD_BASE) + int64_t(REWARD_PER_DAY) * std::max(streak, 1);
    return int32_t(std::min<int64_t>(coins, REWARD_CAP));
}

}  // namespace Pelloran
static_assert(std::chrono::weekday(std::chrono::sys_days(Pelloran::DailyPuzzle::FIRST_DAY)) == std::chrono::Monday, "the cycle starts on a Monday");
