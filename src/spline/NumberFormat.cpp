/*
 * Turns a number into text in steps: FormatNumber splits the item into an alignment and a format,
 * Format picks a standard letter or a digit pattern, and the helpers build the digits through
 * snprintf or to_chars. Padding comes last, so it counts the finished text with sign and
 * separators. No state is kept between calls.
 */
#include "spline/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/ParseInteger.h"

namespace Pelloran {
namespace {

[[noreturn]] void BadFormat() { throw std::invalid_argument("Input string was not in a correct format."); }

std::string Fixed(double v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Takes bare digits without a sign or point, so callers split those off first; "1234567" becomes
// "1,234,567".
std::string Group(const std::string& digits) {
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the number of digits left is a multiple of three; i > 0 keeps one
        // from leading "123".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[size_t(i)];
    }
    return out;
}

// Shortest text that reads back as the same float ("0.1", "2", "1E+20").
std::string Shortest(double value) {
    char buf[64];
    // Narrowing to float first makes 0.1f, widened to double by the caller, print as "0.1" and not
    // with the double's extra digits. to_chars writes no terminator, hence the string built from
    // the pointer range.
    auto res = std::to_chars(buf, buf + sizeof buf, float(value));
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string General(double v, int precision) {
    if (precision <= 0) return Shortest(v);
    // log10 of zero is minus infinity, which has no int value, so zero gets exponent 0 directly.
    int exp10 = v == 0 ? 0 : int(std::floor(std::log10(std::fabs(v))));
    if (exp10 >= -5 && exp10 < precision) {
        // Precision counts significant digits: 1234.5 at precision 5 has exponent 3, which leaves
        // 5 - 1 - 3 = 1 decimal.
        std::string s = Fixed(v, std::max(0, precision - 1 - exp10));
        // Zeros are stripped only behind a point; without this test "1200" would shrink to "12".
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
    std::string s = buf;
    // Trailing zeros of the mantissa go; the exponent keeps two digits (1.5E+05).
    auto e = s.find('E');
    std::string mant = s.substr(0, e), ex = s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    return mant + ex;
}

std::string Exponent(double v, int precision) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*E", precision, v);
    std::string s = buf;
    // The exponent has at least three digits: 1.500000E+003.
    auto e = s.find('E');
    // Skips the 'E' and its sign, leaving the bare exponent digits to pad: "03" becomes "003".
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return s.substr(0, e + 2) + digits;
}

std::string Custom(double v, std::string_view pattern) {
    const auto point = pattern.find('.');
    const std::string_view intPart = pattern.substr(0, point);
    const std::string_view fracPart = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    int minInt = 0, fracZeros = 0, fracAll = 0;
    bool grouping = false;
    for (char c : intPart) {
        if (c == '0') ++minInt;
        if (c == ',') grouping = true;
    }
    for (char c : fracPart) {
        // A '0' makes every place up to it mandatory, including '#' places before it: ".#0" always
        // shows two decimals, ".0#" one or two.
        if (c == '0') fracZeros = ++fracAll;
        else if (c == '#') ++fracAll;
    }
    // Works on the absolute value; the sign is decided once the rounded digits are known.
    std::string s = Fixed(std::fabs(v), fracAll);
    const auto dot = s.find('.');
    std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    while (int(frac.size()) > fracZeros && frac.back() == '0') frac.pop_back();
    // A lone zero is dropped so that "#.##" shows 0.5 as ".5"; the padding below puts it back when
    // the pattern has a '0' before the point.
    if (whole == "0") whole.clear();
    while (int(whole.size()) < minInt) whole.insert(whole.begin(), '0');
    // Grouping follows the padding, so added zeros are grouped too: 12 with "0,000" gives "0,012".
    if (grouping) whole = Group(whole);
    // The minus needs a nonzero digit left after rounding: -0.04 with "0.0" gives "0.0".
    const bool negative = std::signbit(v) && (whole.find_first_not_of("0,") != std::string::npos ||
                                              frac.find_first_not_of('0') != std::string::npos);
    // Literal characters of the pattern (anything but digits placeholders and separators) are kept
    // in front of or behind the number.
    std::string prefix, suffix;
    // The first placeholder switches literals from prefix to suffix, so one standing between
    // placeholders ends up behind the number.
    bool seenDigit = false;
    for (char c : pattern) {
        if (c == '0' || c == '#' || c == '.' || c == ',') {
            seenDigit = true;
            continue;
        }
        (seenDigit ? suffix : prefix) += c;
    }
    std::string out = (negative ? "-" : "") + prefix + whole;
    if (!frac.empty()) out += "." + frac;
    return out + suffix;
}

std::string Format(double v, std::string_view fmt) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (fmt.empty()) return Shortest(v);
    const char kind = fmt[0];
    const std::string_view rest = fmt.substr(1);
    // A standard format is one of these letters and at most two more characters; whatever else
    // comes, or a rest that does not parse as an integer, is read as a custom pattern.
    bool standard = std::string_view("FfEeGgNn").find(kind) != std::string_view::npos && rest.size() <= 2;
    // -1 means no precision was given, and each kind then takes its own default: two decimals for
    // F and N, six for E, the shortest text for G.
    int precision = -1;
    if (standard && !rest.empty()) {
        if (auto p = Engine::ParseInteger<int>(rest)) precision = *p;
        else standard = false;
    }
    if (!standard) return Custom(v, fmt);
    switch (kind) {
    case 'F': case 'f': return Fixed(v, precision < 0 ? 2 : precision);
    case 'N': case 'n': {
        std::string s = Fixed(std::fabs(v), precision < 0 ? 2 : precision);
        const auto dot = s.find('.');
        // Only the digits before the point are grouped; the point and decimals are appended as
        // they are.
        std::string out = Group(s.substr(0, dot)) + (dot == std::string::npos ? "" : s.substr(dot));
        return (std::signbit(v) && out.find_first_of("123456789") != std::string::npos ? "-" : "") + out;
    }
    case 'E': case 'e': {
        std::string s = Exponent(v, precision < 0 ? 6 : precision);
        if (kind == 'e')
            for (char& c : s)
                if (c == 'E') c = 'e';
        return s;
    }
    default: return General(v, precision);
    }
}

}  // namespace

std::string FormatNumber(double value, std::string_view item) {
    int width = 0;
    if (!item.empty() && item[0] == ',') {
        auto end = item.find(':');
        // The width lies between the comma and the colon: for ",8:F2" the colon is at index 2, so
        // one character, "8", is taken.
        std::string_view w = item.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
        while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
        while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
        auto parsed = Engine::ParseInteger<int>(w);
        if (!parsed) BadFormat();
        width = *parsed;
        // The colon stays in the item, so the check below treats items with and without an
        // alignment alike.
        item = end == std::string_view::npos ? std::string_view{} : item.substr(end);
    }
    std::string_view fmt;
    if (!item.empty()) {
        if (item[0] != ':') BadFormat();
        fmt = item.substr(1);
    }
    if (fmt.find_first_of("{}") != std::string_view::npos) BadFormat();
    std::string s = Format(value, fmt);
    // The sign of the width only picks the side: 3.14159 with ",8:F2" gets four spaces before
    // "3.14", with ",-8:F2" four behind. Text already wider than the width is not cut.
    const size_t pad = size_t(std::abs(width));
    if (s.size() < pad) {
        if (width > 0) s.insert(0, pad - s.size(), ' ');
        else s.append(pad - s.size(), ' ');
    }
    return s;
}

}  // namespace Pelloran
