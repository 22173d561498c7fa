#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

// Calendar fields of a UTC time.
struct UtcTime {
    int64_t year;
    int month, day, hour, minute, second;
};

// Splits seconds since 1970-01-01 UTC into calendar fields. Plain arithmetic, so the crash
// handler can use it too (days-to-civil after H. Hinnant).
constexpr UtcTime SplitUtc(int64_t seconds) noexcept {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return UtcTime{year, month, day, int(rest / 3600), int(rest % 3600 / 60), int(rest % 60)};
}

// The wall clock of the services stand-ins (fetch times, analytics lines), in UTC seconds.
// Tests replace it; the game never reads it for game time.
class WallClock {
public:
    static int64_t Now();
    // nullptr restores the system clock.
    static void SetForTests(std::function<int64_t()> now);
    // "2026-12-23T18:22:12Z".
    static std::string FormatUtc(int64_t seconds);
};

}  // namespace Platform
