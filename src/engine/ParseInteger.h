#pragma once
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Engine {

// A whole decimal number that is the whole of `text` and lies in [lo, hi]: digits with an optional
// leading '-' (for signed types), no spaces, no '+', no other base; nothing otherwise, also on
// overflow. Command-line flags, scripts, tools and format strings all read numbers with it.
template <class T>
std::optional<T> ParseInteger(std::string_view text, T lo = std::numeric_limits<T>::min(),
                              T hi = std::numeric_limits<T>::max()) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (text.empty()) return std::nullopt;
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || ptr != last || value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace Engine
