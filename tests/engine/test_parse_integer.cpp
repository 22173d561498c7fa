/*
 * Checks ParseInteger, which turns a whole text into a number of the requested type or gives
 * nullopt, first with explicit bounds and then with the limits of the type itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ParseInteger.h"

using Engine::ParseInteger;

TEST(ParseIntegerTest, Table) {
    struct Case {
        std::string text;
        // Both ends belong to the range: with 0 and 10, "0" and "10" parse but "11" does not.
        long lo, hi;
        std::optional<long> value;
    };
    const Case cases[] = {
        {"0", 0, 10, 0},
        {"7", 0, 10, 7},
        {"10", 0, 10, 10},
        {"-3", -5, 5, -3},
        {"007", 0, 10, 7},
        {"11", 0, 10, std::nullopt},      // above the range
        {"-1", 0, 10, std::nullopt},      // below the range
        {"", 0, 10, std::nullopt},
        {"-", -5, 5, std::nullopt},
        {"+5", 0, 10, std::nullopt},      // no sign but '-'
        {" 5", 0, 10, std::nullopt},      // no spaces
        {"5 ", 0, 10, std::nullopt},
        {"5x", 0, 10, std::nullopt},      // the whole text
        {"0x1F", 0, 100, std::nullopt},   // decimal only
        {"1.5", 0, 10, std::nullopt},
        {"1e3", 0, 10000, std::nullopt},
        {"99999999999999999999999", 0, 100000000, std::nullopt},  // overflow
    };
    // The quotes make an empty text or a stray space visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(ParseInteger<long>(c.text, c.lo, c.hi), c.value) << '"' << c.text << '"';
}

// The values sit on the edges: 2^64 - 1 fits uint64_t and one more overflows, while -2^31 fits
// int32_t but 2^31 is one above its maximum.
TEST(ParseIntegerTest, TheTypeBoundsTheDefaultRange) {
    EXPECT_EQ(ParseInteger<uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(ParseInteger<uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(ParseInteger<uint64_t>("-1"), std::nullopt) << "unsigned takes no sign";
    EXPECT_EQ(ParseInteger<int32_t>("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseInteger<int32_t>("2147483648"), std::nullopt);
}
