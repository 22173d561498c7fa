/*
 * Checks the difficulty figures of words and levels, the limit on the step between two levels, and
 * the aim curve. Each test walks a table of inputs with results worked out by hand. Only the first
 * needs a frequency list and a parsed level.
 */
#include <gtest/gtest.h>

#include "levelgen/Difficulty.h"
#include "levelgen/WordFrequency.h"

using namespace Pelloran;

TEST(Difficulty, AWordCountsItsLettersWeightedByItsRank) {
    // The expected weight per letter is 1 + rank / 10000, held at 2: rank 500 gives 1.05.
    const auto ranks = WordFrequency::Parse("1 the\n500 cat\n10000 tiger\n25000 zebra\n");
    const struct {
        const char* word;
        double withList, withoutList;
    } cases[] = {
        {"the", 3 * 1.0001, 3}, {"cat", 3 * 1.05, 3}, {"tiger", 5 * 2.0, 5},
        {"zebra", 5 * 2.0, 5},   // rarer than the cap counts as the cap
        {"quokka", 6 * 2.0, 6},  // not in the list: as rare as the cap
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Difficulty::OfWord(c.word, &ranks), c.withList, 1e-9) << c.word;
        EXPECT_NEAR(Difficulty::OfWord(c.word, nullptr), c.withoutList, 1e-9) << c.word;
    }
    const LevelData level(R"({"id":"x","type":1,"letters":"TAC","words":[{"word":"CAT"},{"word":"ACT"}]})");
    ASSERT_FALSE(level.IsRefused());
    EXPECT_NEAR(Difficulty::OfLevel(level, &ranks), 3 * 1.05 + 3 * 2.0, 1e-9);  // ACT is not listed
}

TEST(Difficulty, TheStepRuleBoundsARiseAndADropAlike) {
    // The limit itself is allowed: from 40 to 52 the step is 12, and 40 x 25 % + 2 is 12.
    const Difficulty::StepRule rule{25, 2};
    const struct {
        double from, to;
        bool allowed;
    } cases[] = {
        {6, 9, true},     // 6 x 25 % + 2 = 3.5
        {6, 9.6, false},  {9.6, 6, false},  // a drop is bounded by the easier level too
        {40, 52, true},   {40, 52.5, false}, {52, 40, true},
        {10, 10, true},
    };
    for (const auto& c : cases) EXPECT_EQ(rule.Allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(Difficulty, TheCurveRunsStraightBetweenItsPointsAndFlatOutside) {
    // Pairs of level and aim: level 25 lies halfway between 16 and 46, hence 31.
    const Difficulty::Curve curve{{{0, 6}, {10, 16}, {20, 16}, {30, 46}}};
    const struct {
        int32_t level;
        double aim;
    } cases[] = {{-5, 6}, {0, 6}, {5, 11}, {10, 16}, {15, 16}, {25, 31}, {30, 46}, {99, 46}};
    for (const auto& c : cases) EXPECT_NEAR(curve.At(c.level), c.aim, 1e-9) << c.level;
    EXPECT_EQ(Difficulty::Curve{}.At(3), 0);
}
