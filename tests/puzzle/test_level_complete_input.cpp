/*
 * Checks that the level complete data survives the trip into an array of std::any and back, and
 * that a malformed array is refused with an error that names the bad value. Both tests start from
 * one filled sample; the second damages copies of its array, one fault at a time.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/LevelCompleteInput.h"

using Pelloran::LevelCompleteInput;

namespace {

// The balances form a chain: 5 plus the award of 40 gives 45, and 3 for the extra words gives 48.
// The category must be set, because a level without one is refused on the way back.
LevelCompleteInput Sample() {
    LevelCompleteInput in;
    in.level.categoryInfo = std::make_shared<Pelloran::CategoryInfo>();
    in.level.levelIndex = 7;
    in.currentGamePoints = 120;
    in.awardedGamePoints = 12;
    in.categoryCoinsAwarded = 40;
    in.categoryCoinsAmountFrom = 5;
    in.categoryCoinsAmountTo = 45;
    in.extraWordsCoinsAwarded = 3;
    in.extraWordsCoinsAmountFrom = 45;
    in.extraWordsCoinsAmountTo = 48;
    in.isLastLevel = true;
    return in;
}

}  // namespace

// The popup's array keeps the documented order: the level, an unused false, the points before
// and for the level, the task award with its balances, the extra words with theirs, the last flag.
TEST(LevelCompleteInput, TheArrayHoldsElevenValuesInTheirOrder) {
    const LevelCompleteInput in = Sample();
    const std::vector<std::any> data = in.ToPopupData();
    ASSERT_EQ(data.size(), 11u);
    EXPECT_EQ(std::any_cast<Pelloran::ActiveLevel>(data[0]).levelIndex, 7);
    // Compares pointers: the array shares the category object and does not copy it.
    EXPECT_EQ(std::any_cast<Pelloran::ActiveLevel>(data[0]).categoryInfo, in.level.categoryInfo);
    EXPECT_EQ(std::any_cast<bool>(data[1]), false);
    // The eight numbers fill places 2 to 9, hence the offset of two below.
    const int32_t ints[] = {120, 12, 40, 5, 45, 3, 45, 48};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(std::any_cast<int32_t>(data[i + 2]), ints[i]) << "value " << i + 2;
    EXPECT_EQ(std::any_cast<bool>(data[10]), true);

    std::string error;
    const auto back = LevelCompleteInput::FromPopupData(data, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->level.levelIndex, 7);
    EXPECT_EQ(back->currentGamePoints, 120);
    EXPECT_EQ(back->awardedGamePoints, 12);
    EXPECT_EQ(back->categoryCoinsAwarded, 40);
    EXPECT_EQ(back->categoryCoinsAmountFrom, 5);
    EXPECT_EQ(back->categoryCoinsAmountTo, 45);
    EXPECT_EQ(back->extraWordsCoinsAwarded, 3);
    EXPECT_EQ(back->extraWordsCoinsAmountFrom, 45);
    EXPECT_EQ(back->extraWordsCoinsAmountTo, 48);
    EXPECT_TRUE(back->isLastLevel);
}

TEST(LevelCompleteInput, AShortArrayOrAWrongTypeIsRefusedByName) {
    const std::vector<std::any> good = Sample().ToPopupData();
    struct Case {
        const char* what;
        std::vector<std::any> data;
        const char* error;
    };
    // Leaves out only the last flag, the smallest possible shortage.
    std::vector<std::any> shortArray(good.begin(), good.begin() + 10);
    std::vector<std::any> longAsInt = good;
    // The number would fit an int32_t, but std::any_cast matches the exact type and does not
    // convert.
    longAsInt[4] = std::any(int64_t(40));
    std::vector<std::any> noLevel = good;
    noLevel[0] = std::any(std::string("level"));
    std::vector<std::any> noTask = good;
    // The type is right here, so this gets past the type check and fails on the empty category
    // pointer.
    noTask[0] = std::any(Pelloran::ActiveLevel{});
    const Case cases[] = {
        {"ten values", shortArray, "needs 11 values, got 10"},
        {"an int64 award", longAsInt, "value 4 is not an int"},
        {"a string for the level", noLevel, "value 0 is not an ActiveLevel"},
        {"a level without its task", noTask, "value 0 holds no task"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelCompleteInput::FromPopupData(c.data, error).has_value()) << c.what;
        // Looks for a part of the message, so the text around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}
