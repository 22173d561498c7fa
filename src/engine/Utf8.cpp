/*
 * Converts between UTF-8 bytes and code points. Reading rests on Decode, which judges the one
 * sequence at a given offset; Next, Length and Sanitize step by the length it returns, which is at
 * least 1 even for a bad byte, so their loops keep advancing. Writing rests on Append, which
 * Encode and Sanitize reuse.
 */
#include "engine/Utf8.h"

namespace Engine::Utf8 {

Decoded Decode(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return {c, 1, true};
    // Lead bytes C0, C1 and F5..FF can only start overlong or out-of-range forms.
    size_t length = 0;
    char32_t cp = 0, min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the reads below inside
    // s.
    if (i + length > s.size()) return {};
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0,
    // below 0x800. F4 90 80 80 gives 0x110000 and fails the upper limit.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length, true};
}

char32_t Next(std::string_view s, size_t& i) {
    const Decoded d = Decode(s, i);
    i += d.length;
    return d.codePoint;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits are 3, the low six are 0x29.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

bool IsValid(std::string_view s) { return Length(s).has_value(); }

std::optional<size_t> Length(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        const Decoded d = Decode(s, i);
        if (!d.valid) return std::nullopt;
        i += d.length;
    }
    return count;
}

std::string Sanitize(std::string_view s) {
    std::string out;
    // Only a first guess: a bad byte grows to the three bytes of U+FFFD.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Decoded d = Decode(s, i);
        if (d.valid)
            out.append(s.substr(i, d.length));
        else
            Append(out, REPLACEMENT);
        i += d.length;
    }
    return out;
}

}  // namespace Engine::Utf8
