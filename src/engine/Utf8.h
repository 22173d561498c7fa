#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// One decoded sequence: its code point and byte length. An invalid sequence (a stray or unknown
// lead byte, a missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF) is
// one byte long and not valid; its code point is REPLACEMENT.
struct Decoded {
    char32_t codePoint = REPLACEMENT;
    size_t length = 1;
    bool valid = false;
};

// The sequence starting at byte `i` (i < s.size()).
Decoded Decode(std::string_view s, size_t i);
// The code point at `i`, moving `i` past it; REPLACEMENT for an invalid byte, which is skipped alone.
char32_t Next(std::string_view s, size_t& i);

// Appends the code point's bytes; a surrogate or a value past U+10FFFF appends REPLACEMENT.
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);

bool IsValid(std::string_view s);
// Number of code points, or nothing when the text is not valid UTF-8.
std::optional<size_t> Length(std::string_view s);
// The text with each invalid byte replaced by U+FFFD.
std::string Sanitize(std::string_view s);

}  // namespace Engine::Utf8
