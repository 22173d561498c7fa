#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Mivaro {

// Unix time and calendar-date helpers. The clock can be replaced (tests and scripts fix it).
class DateUti {
public:
    using Clock = std::chrono::system_clock;
    using Date = std::chrono::year_month_day;
    static constexpr Clock::time_point UNIX_EPOCH{};

    // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped toward zero.
    static int64_t ToUnixTime(Clock::time_point date);
    static int64_t UnixTimeNow();
    // The clock's current time.
    static Clock::time_point Now();

    // Replaces the clock behind UnixTimeNow, Now and Today (nullptr restores the system clock).
    static void SetClock(std::function<Clock::time_point()> now);
    // Moves the clock to `date` in local time, keeping it running: the time of day stays the
    // system's.
    static void SetToday(Date date);

    // The local calendar date of a moment, and of the clock's now.
    static Date LocalDate(Clock::time_point moment);
    static Date Today();
    // The first moment of a local date (00:00 local time).
    static Clock::time_point LocalMidnight(Date date);

    // "YYYY-MM-DD" (a real day of years 1..9999), else nothing.
    static std::optional<Date> ParseDate(std::string_view text);
    static std::string FormatDate(Date date);
};

}  // namespace Mivaro
