/*
 * Follows a level's JSON text into a LevelData and from there into a fresh LevelSaveData record.
 * The levels come from inline strings, and parsing waits until parsed data is first read. Words
 * come out sorted, shorter first, so the tests index Words() by that order and not by the order in
 * the JSON. Text that breaks a rule leaves the level refused and without words, and a record built
 * from it is empty too. The log sink is shared state, so the one test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"

using namespace Pelloran;

namespace {
// CAT runs across row 0 and CAR down column 0, and they share the C at (0, 0). CAT is listed first
// here but sorts after CAR, so tests using this level also see the sorting. Coin index 2 is the T
// of CAT.
const char* kCatCar = R"({"id":"cc","type":0,"letters":"CATR","rowCount":3,"colCount":3,"words":[
  {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[2]},
  {"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0}]})";

// Keeps the order Words() gives, so one comparison checks both the content and the sorting.
std::vector<std::string> WordsOf(const LevelData& level) {
    std::vector<std::string> out;
    for (const auto& w : level.Words()) out.push_back(w.Word);
    return out;
}
}  // namespace

// The first text is malformed on purpose: building a level from it must not fail, and neither
// IsLoaded() nor LevelFileContents() may start the parse. Id() is a read of parsed data and does
// start it.
TEST(LevelData, ConstructorParsesNothingUntilFirstRead) {
    LevelData level("{not json at all");
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_EQ(level.LevelFileContents(), "{not json at all");
    LevelData good(kCatCar);
    EXPECT_FALSE(good.IsLoaded());
    EXPECT_EQ(good.Id(), "cc");
    EXPECT_TRUE(good.IsLoaded());
}

TEST(LevelData, WordsSortShorterFirstThenAlphabetically) {
    LevelData level(R"({"id":"x","type":1,"letters":"tear","words":[
      {"word":"tear"},{"word":"tea"},{"word":"ate"},{"word":"eat"}]})");
    // The three words of 3 letters come first in alphabetical order, then "tear" with 4.
    EXPECT_EQ(WordsOf(level), (std::vector<std::string>{"ate", "eat", "tea", "tear"}));
}

// WordOrder answers "strictly less", as a sort needs, so a word is not less than itself. Length
// decides first: "zzz" precedes "aaaa" because 3 < 4. A difference in case counts only as the last
// tie-break, and there "cat" precedes "Cat", the reverse of a plain character comparison, where
// 'C' is the smaller.
TEST(LevelData, WordOrderIgnoresCaseThenPutsLowerCaseFirst) {
    struct Case { const char* a; const char* b; bool less; };
    const Case cases[] = {
        {"ATE", "eat", true}, {"eat", "ATE", false}, {"tea", "tear", true}, {"zzz", "aaaa", true},
        {"cat", "Cat", true}, {"Cat", "cat", false}, {"cat", "cat", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelData::WordOrder(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(LevelData, GridWordsGetTheirSpans) {
    LevelData level(kCatCar);
    ASSERT_EQ(level.LevelType(), LevelData::Type::Grid);
    EXPECT_EQ(level.BoardRows(), 3);
    EXPECT_EQ(level.BoardCols(), 3);
    ASSERT_EQ(WordsOf(level), (std::vector<std::string>{"CAR", "CAT"}));
    const WordData& car = level.Words()[0];
    EXPECT_TRUE(car.IsVerticalOnBoard);
    // End indices are inclusive: start 0 plus length 3 minus 1 gives 2. On the axis the word does
    // not run along, the end equals the start.
    EXPECT_EQ(car.BoardRowEndIndex, 2);
    EXPECT_EQ(car.BoardColEndIndex, 0);
    // A grid word without "coinIndices" holds an empty list, not an absent one. Absent is what
    // list levels have.
    ASSERT_TRUE(car.CoinIndices.has_value());
    EXPECT_TRUE(car.CoinIndices->empty());
    const WordData& cat = level.Words()[1];
    EXPECT_FALSE(cat.IsVerticalOnBoard);
    EXPECT_EQ(cat.BoardRowEndIndex, 0);
    EXPECT_EQ(cat.BoardColEndIndex, 2);
    EXPECT_EQ(*cat.CoinIndices, std::vector<int32_t>{2});
}

TEST(LevelData, CellLookupPrefersTheEarlierWordAtACrossing) {
    LevelData level(kCatCar);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t index = -1;
    auto atOrigin = level.GetLevelWordData(0, 0, index);
    // Both words cover (0, 0), and CAR wins because it comes first in the sorted list. The index
    // returned is the letter's position within the word found.
    ASSERT_TRUE(atOrigin);
    EXPECT_EQ(atOrigin->Word, "CAR");
    EXPECT_EQ(index, 0);

    // With a direction given first, only words running that way are considered. False means
    // across, so CAR is passed over.
    auto across = level.GetLevelWordData(false, 0, 2);
    ASSERT_TRUE(across);
    EXPECT_EQ(across->Word, "CAT");

    auto down = level.GetLevelWordData(2, 0, index);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Word, "CAR");
    EXPECT_EQ(index, 2);
    auto acrossEnd = level.GetLevelWordData(0, 2, index);
    ASSERT_TRUE(acrossEnd);
    EXPECT_EQ(acrossEnd->Word, "CAT");
    EXPECT_EQ(index, 2);

    // A miss sets the index to 0, which is also the index of a first letter. Callers must
    // therefore test the returned word and not the index.
    index = 7;
    EXPECT_FALSE(level.GetLevelWordData(1, 1, index));
    EXPECT_EQ(index, 0);
    // CAT covers (0, 2), but it runs across, so a search for a vertical word finds nothing there.
    EXPECT_FALSE(level.GetLevelWordData(true, 0, 2));
}

TEST(LevelData, TextLookupIgnoresCase) {
    LevelData level(kCatCar);
    auto cat = level.GetLevelWordData(std::string("cat"));
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->Word, "CAT");
    EXPECT_TRUE(level.GetLevelWordData(std::string("Car")));
    EXPECT_FALSE(level.GetLevelWordData(std::string("rat")));
}

TEST(LevelData, ListLevelIgnoresGridKeys) {
    LevelData level(R"({"id":"l","type":1,"letters":"tea","rowCount":4,"colCount":5,"words":[
      {"word":"tea","awardCoins":true,"vertical":true,"rowIndex":2,"colIndex":3,"coinIndices":[0]},{"word":"eat"}]})");
    EXPECT_EQ(level.LevelType(), LevelData::Type::List);
    EXPECT_EQ(level.BoardRows(), 0);
    EXPECT_EQ(level.BoardCols(), 0);
    // "eat" sorts before "tea", so the word with all the extra keys is at index 1.
    const WordData& tea = level.Words()[1];
    EXPECT_EQ(tea.Word, "tea");
    EXPECT_TRUE(tea.AwardCoins);
    // The JSON does give "vertical", a start cell and a coin index for this word. The defaults
    // below show that a list level skips those keys, while "awardCoins" is still read.
    EXPECT_FALSE(tea.IsVerticalOnBoard);
    EXPECT_EQ(tea.BoardRowStartIndex, 0);
    EXPECT_EQ(tea.BoardColEndIndex, 0);
    EXPECT_FALSE(tea.CoinIndices.has_value());
    EXPECT_FALSE(level.Words()[0].AwardCoins);
}

TEST(LevelData, ListLevelWithoutBoardKeysHasAnEmptyGrid) {
    LevelData level(R"({"id":"l","type":1,"letters":"tea","words":[{"word":"tea"}]})");
    EXPECT_EQ(level.BoardRows(), 0);
    EXPECT_EQ(level.BoardCols(), 0);
    LevelSaveData record(level);
    EXPECT_TRUE(record.characterGrid.empty());
    // Hint flags depend on the word's length and not on a board, so "tea" gets three even with no
    // grid.
    EXPECT_EQ(record.hintIndicesUsed.at("tea"), std::vector<bool>(3, false));
}

TEST(LevelData, MissingKeysReadAsEmptyValues) {
    LevelData level(R"({"type":1,"letters":"abc","words":[{"word":"cab"}]})");
    EXPECT_FALSE(level.IsRefused());
    EXPECT_EQ(level.Id(), "");
    EXPECT_FALSE(level.Words()[0].AwardCoins);
}

// CAT also leaves out "vertical", which then reads as across. CAR gives its column but no row.
TEST(LevelData, GridWordWithoutStartKeysStartsAtTheOrigin) {
    LevelData level(R"({"id":"o","type":0,"letters":"CATR","rowCount":3,"colCount":3,"words":[
      {"word":"CAT"},{"word":"CAR","vertical":true,"colIndex":0}]})");
    ASSERT_FALSE(level.IsRefused()) << (level.Problems().empty() ? "" : level.Problems()[0]);
    ASSERT_EQ(WordsOf(level), (std::vector<std::string>{"CAR", "CAT"}));
    const WordData& cat = level.Words()[1];
    EXPECT_EQ(cat.BoardRowStartIndex, 0);
    EXPECT_EQ(cat.BoardColStartIndex, 0);
    EXPECT_EQ(cat.BoardColEndIndex, 2);
    EXPECT_EQ(level.Words()[0].BoardRowEndIndex, 2);
    LevelSaveData record(level);
    ASSERT_EQ(record.characterGrid.size(), 3u);
    // A space marks a cell that a word covers but that is not revealed yet; a zero character marks
    // a cell outside the words. In row 2 only column 0 is covered, by the last letter of CAR.
    EXPECT_EQ(record.characterGrid[0], (std::vector<char16_t>{u' ', u' ', u' '}));
    EXPECT_EQ(record.characterGrid[2], (std::vector<char16_t>{u' ', u'\0', u'\0'}));
}

TEST(LevelData, BrokenFileIsRefusedAndLoggedWithItsName) {
    std::vector<std::string> errors;
    // The sink refers to the local vector, so it has to be cleared before this test returns.
    Engine::Log::SetSink([&](Engine::LogLevel lv, const std::string& m) {
        if (lv == Engine::LogLevel::Error) errors.push_back(m);
    });
    const bool wasEnabled = Engine::Log::Enabled();
    Engine::Log::SetEnabled(true);
    LevelData level(R"({"id":"d","type":1,"letters":"tea","words":[{"word":"tea"},{"word":"tea"}]})",
                    "Levels/area_1/task_0/level_00");
    EXPECT_TRUE(level.IsRefused());
    EXPECT_TRUE(level.Words().empty());
    EXPECT_TRUE(level.Letters().empty());
    // The id outlives the refusal, while the words and letters are dropped.
    EXPECT_EQ(level.Id(), "d");
    LevelSaveData record(level);  // nothing to build, and no failure
    EXPECT_TRUE(record.hintIndicesUsed.empty());
    Engine::Log::SetSink(nullptr);
    Engine::Log::SetEnabled(wasEnabled);
    // One error in total, although the level is read several times and a record is built from it:
    // a refusal is logged once and not at each read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Levels/area_1/task_0/level_00"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("listed twice"), std::string::npos) << errors[0];
}

TEST(LevelSaveData, FreshGridRecordMarksWordCellsAsHidden) {
    LevelData level(kCatCar);
    LevelSaveData record(level);
    EXPECT_TRUE(record.foundWords.empty());
    EXPECT_EQ(record.extraWords, 0);
    ASSERT_EQ(record.characterGrid.size(), 3u);
    EXPECT_EQ(record.characterGrid[0], (std::vector<char16_t>{u' ', u' ', u' '}));
    EXPECT_EQ(record.characterGrid[1], (std::vector<char16_t>{u' ', u'\0', u'\0'}));
    EXPECT_EQ(record.characterGrid[2], (std::vector<char16_t>{u' ', u'\0', u'\0'}));
    EXPECT_EQ(record.hintIndicesUsed.size(), 2u);
    EXPECT_EQ(record.hintIndicesUsed.at("CAT"), std::vector<bool>(3, false));
    EXPECT_EQ(record.hintIndicesUsed.at("CAR"), std::vector<bool>(3, false));
}
