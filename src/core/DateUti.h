#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace Mivaro {

// Unix time helpers. The clock can be replaced (tests fix it).
class DateUti {
public:
    using Clock = std::chrono::system_clock;
    static constexpr Clock::time_point UNIX_EPOCH{};

    // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped toward zero.
    static int64_t ToUnixTime(Clock::time_point date);
    static int64_t UnixTimeNow();

    // Replaces the clock behind UnixTimeNow (nullptr restores the system clock).
    static void SetClock(std::function<Clock::time_point()> now);
};

}  // namespace Mivaro
