/*
 * Converts between moments, Unix seconds and local calendar dates, with one replaceable clock
 * behind everything that asks for the present. Now reads that clock, and UnixTimeNow and Today go
 * through Now, so a single SetClock or SetToday call shifts them all. Local dates follow the
 * system's time zone.
 */
#include "core/DateUti.h"

#include <cstdio>
#include <ctime>

namespace Mivaro {
namespace {
// A function-local static is built on first use, so the clock can be set even during static
// initialisation. Empty means the system clock.
std::function<DateUti::Clock::time_point()>& ClockFn() {
    static std::function<DateUti::Clock::time_point()> fn;
    return fn;
}
}  // namespace

int64_t DateUti::ToUnixTime(Clock::time_point date) {
    // duration_cast truncates toward zero, as the conversion wants.
    return std::chrono::duration_cast<std::chrono::seconds>(date - UNIX_EPOCH).count();
}

DateUti::Clock::time_point DateUti::Now() {
    auto& fn = ClockFn();
    return fn ? fn() : Clock::now();
}

int64_t DateUti::UnixTimeNow() { return ToUnixTime(Now()); }

void DateUti::SetClock(std::function<Clock::time_point()> now) { ClockFn() = std::move(now); }

void DateUti::SetToday(Date date) {
    // The same local time of day on `date` (not a whole number of days away: a daylight-saving
    // change between the two dates would move the clock across midnight).
    const Clock::time_point real = Clock::now();
    const std::time_t t = Clock::to_time_t(real);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_year = int(date.year()) - 1900;
    local.tm_mon = int(unsigned(date.month())) - 1;
    local.tm_mday = int(unsigned(date.day()));
    local.tm_isdst = -1;
    // mktime yields whole seconds, so the fraction of the real time is added back.
    const Clock::time_point there = Clock::from_time_t(std::mktime(&local)) + (real - Clock::from_time_t(t));
    // Measured from the system clock, not from Now(), so repeated calls replace the shift instead
    // of adding to it.
    const Clock::duration offset = there - real;
    SetClock([offset] { return Clock::now() + offset; });
}

DateUti::Date DateUti::LocalDate(Clock::time_point moment) {
    const std::time_t t = Clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    return Date{std::chrono::year(local.tm_year + 1900), std::chrono::month(unsigned(local.tm_mon + 1)),
                std::chrono::day(unsigned(local.tm_mday))};
}

DateUti::Date DateUti::Today() { return LocalDate(Now()); }

DateUti::Clock::time_point DateUti::LocalMidnight(Date date) {
    std::tm local{};
    local.tm_year = int(date.year()) - 1900;
    local.tm_mon = int(unsigned(date.month())) - 1;
    local.tm_mday = int(unsigned(date.day()));
    local.tm_isdst = -1;  // the zone's own rule for that day
    return Clock::from_time_t(std::mktime(&local));
}

std::optional<DateUti::Date> DateUti::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || y < 1) return std::nullopt;
    const Date date{std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
    // The digits alone do not make a date: 2023-02-29 is refused here, 2024-02-29 passes.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string DateUti::FormatDate(Date date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return buf;
}

}  // namespace Mivaro
