/*
 * Gives UTC seconds from the system clock or a replacement function, and formats such seconds as
 * text.
 */
#include "platform/WallClock.h"

#include <chrono>
#include <cstdio>

namespace Platform {
namespace {
std::function<int64_t()>& Override() {
    static std::function<int64_t()> now;
    return now;
}
}  // namespace

int64_t WallClock::Now() {
    // An empty function tests false, so storing nullptr brings the system clock back.
    if (auto& now = Override()) return now();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetForTests(std::function<int64_t()> now) { Override() = std::move(now); }

std::string WallClock::FormatUtc(int64_t seconds) {
    const UtcTime t = SplitUtc(seconds);
    char text[40];
    // Zero seconds give 1970-01-01T00:00:00Z.
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(t.year), t.month,
                  t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace Platform
