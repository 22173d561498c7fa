#include "core/DateUti.h"

namespace Mivaro {
namespace {
std::function<DateUti::Clock::time_point()>& ClockFn() {
    static std::function<DateUti::Clock::time_point()> fn;
    return fn;
}
}  // namespace

int64_t DateUti::ToUnixTime(Clock::time_point date) {
    // duration_cast truncates toward zero, as the conversion wants.
    return std::chrono::duration_cast<std::chrono::seconds>(date - UNIX_EPOCH).count();
}

int64_t DateUti::UnixTimeNow() {
    auto& fn = ClockFn();
    return ToUnixTime(fn ? fn() : Clock::now());
}

void DateUti::SetClock(std::function<Clock::time_point()> now) { ClockFn() = std::move(now); }

}  // namespace Mivaro
