/*
 * Checks UTF-8 handling in both directions, mostly through tables of byte strings written out as
 * escapes. Single characters are decoded, validated and, when valid, encoded back to the same
 * bytes, with rows at the edges of each byte width and around the surrogate range. Whole strings
 * are then read character by character, counted and sanitized. The tables share one rule for bad
 * input: a decode consumes a single byte and yields U+FFFD, so reading can resume at the next
 * byte.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Utf8.h"

using namespace Engine;

namespace {
// A std::string rather than a literal, so that rows can join several with + and spell out one
// replacement for each bad byte.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD
}

TEST(Utf8Test, DecodeTable) {
    struct Case {
        const char* name;
        std::string bytes;
        char32_t codePoint;
        // Bytes consumed, not bytes present: the truncated "\xF0\x9F\x98" holds three but expects
        // 1, as do all the invalid rows.
        size_t length;
        bool valid;
    };
    const Case cases[] = {
        {"one byte", "A", U'A', 1, true},
        {"nul", std::string(1, '\0'), 0, 1, true},
        {"last one byte", "\x7F", 0x7F, 1, true},
        {"two bytes", "\xC3\xA9", 0xE9, 2, true},
        {"first two bytes", "\xC2\x80", 0x80, 2, true},
        {"three bytes", "\xE3\x81\x82", 0x3042, 3, true},
        {"first three bytes", "\xE0\xA0\x80", 0x800, 3, true},
        {"last before surrogates", "\xED\x9F\xBF", 0xD7FF, 3, true},
        {"first after surrogates", "\xEE\x80\x80", 0xE000, 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"truncated two", "\xC3", Utf8::REPLACEMENT, 1, false},
        {"truncated three", "\xE3\x81", Utf8::REPLACEMENT, 1, false},
        {"truncated four", "\xF0\x9F\x98", Utf8::REPLACEMENT, 1, false},
        {"stray continuation", "\x80", Utf8::REPLACEMENT, 1, false},
        {"continuation missing", "\xE3\x41\x82", Utf8::REPLACEMENT, 1, false},
        {"overlong two (C0)", "\xC0\x80", Utf8::REPLACEMENT, 1, false},
        {"overlong two (C1)", "\xC1\xBF", Utf8::REPLACEMENT, 1, false},
        {"overlong three", "\xE0\x80\xAF", Utf8::REPLACEMENT, 1, false},
        {"overlong four", "\xF0\x8F\xBF\xBF", Utf8::REPLACEMENT, 1, false},
        {"high surrogate", "\xED\xA0\x80", Utf8::REPLACEMENT, 1, false},
        {"low surrogate", "\xED\xBF\xBF", Utf8::REPLACEMENT, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Utf8::REPLACEMENT, 1, false},
        {"lead F5", "\xF5\x80\x80\x80", Utf8::REPLACEMENT, 1, false},
        {"lead FF", "\xFF", Utf8::REPLACEMENT, 1, false},
    };
    for (const auto& c : cases) {
        // For E3 81 82 the payload bits are 3, 01 and 02: 0x3000 + 0x40 + 0x02 gives 0x3042, with
        // length 3.
        const Utf8::Decoded d = Utf8::Decode(c.bytes, 0);
        EXPECT_EQ(d.codePoint, c.codePoint) << c.name;
        EXPECT_EQ(d.length, c.length) << c.name;
        EXPECT_EQ(d.valid, c.valid) << c.name;
        // IsValid judges the whole string while Decode reads one character, so the two agree here
        // because each valid row holds exactly one character.
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid) << c.name;
        // Invalid rows can't round-trip: their code point is the replacement, which encodes to EF
        // BF BD and not to the bytes that were read.
        if (c.valid) {
            EXPECT_EQ(Utf8::Encode(c.codePoint), c.bytes) << c.name << ": encodes back to the same bytes";
        }
    }
}

// The valid rows sit on both sides of each change in width: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
// and 0x10000. Surrogates and values past 0x10FFFF encode as the replacement character instead of
// giving an empty string.
TEST(Utf8Test, EncodeRefusesWhatIsNoCharacter) {
    struct Case {
        char32_t codePoint;
        std::string bytes;
    };
    const Case cases[] = {
        {0x7F, "\x7F"},           {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},  {0xFFFF, "\xEF\xBF\xBF"},   {0x10000, "\xF0\x90\x80\x80"},
        {0xD800, R},              {0xDFFF, R},                {0x110000, R},
        {0xFFFFFFFF, R},
    };
    // The cast makes a failure print the code point as a hex number; char32_t can't be streamed to
    // a narrow stream from C++20 on.
    for (const auto& c : cases) EXPECT_EQ(Utf8::Encode(c.codePoint), c.bytes) << std::hex << uint32_t(c.codePoint);
}

TEST(Utf8Test, NextLengthAndSanitize) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;  // as Next reads them
        // Counted in code points: "mixed widths" is 1 + 2 + 3 + 4 = 10 bytes but has length 4.
        // Text with an invalid byte has no length at all, which differs from the 0 of empty text.
        std::optional<size_t> length;
        std::string sanitized;
    };
    const Case cases[] = {
        {"empty", "", U"", 0, ""},
        {"mixed widths", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", U"a\u00E9\u3042\U0001F600", 4,
         "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"},
        // Each invalid byte is replaced on its own and reading goes on with the next byte.
        {"truncated at the end", "ab\xE3\x81", U"ab\uFFFD\uFFFD", std::nullopt, "ab" + R + R},
        {"surrogate inside", "x\xED\xA0\x80y", U"x\uFFFD\uFFFD\uFFFDy", std::nullopt, "x" + R + R + R + "y"},
        {"overlong slash", "\xC0\xAF/", U"\uFFFD\uFFFD/", std::nullopt, R + R + "/"},
        {"replacement itself is valid", R, U"\uFFFD", 1, R},
    };
    for (const auto& c : cases) {
        std::u32string read;
        // The loop has no increment of its own: Next moves i past what it read, and has to move it
        // even on a bad byte or the loop would not end.
        for (size_t i = 0; i < c.text.size();) read += Utf8::Next(c.text, i);
        EXPECT_EQ(read, c.codePoints) << c.name;
        EXPECT_EQ(Utf8::Length(c.text), c.length) << c.name;
        EXPECT_EQ(Utf8::Sanitize(c.text), c.sanitized) << c.name;
        EXPECT_TRUE(Utf8::IsValid(Utf8::Sanitize(c.text))) << c.name;
    }
}
