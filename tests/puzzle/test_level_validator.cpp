/*
 * Holds LevelValidator::Validate to its rules: it takes a level's JSON text and returns the
 * problems it finds, with an empty list for a sound level. The table of broken levels sends each
 * text through Validate to check the message, then through LevelData, which has to refuse it as
 * well. A rule changed in only one of the two places therefore shows up here. Grid texts come from
 * GridLevel, which gives a 3 x 3 board unless told otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"
#include "puzzle/LevelValidator.h"
#include "support/LevelBuilder.h"

using namespace Pelloran;

namespace {
using Support::GridLevel;
// Fills row 0, columns 0 to 2. It is a fragment and not a whole level, so cases can append a
// second word that crosses or overlaps it.
const char* kCatAcross = R"({"word":"cat","vertical":false,"rowIndex":0,"colIndex":0})";
}  // namespace

TEST(LevelValidator, SoundLevelsPass) {
    // The coin indices 1 and 2 in the first level are the last two letters of "car"; a word of 3
    // letters allows 0 to 2.
    const std::string good[] = {
        GridLevel(std::string(kCatAcross) + R"(,{"word":"car","vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[1,2]})"),
        R"({"id":"l","type":1,"letters":"tea","words":[{"word":"tea","awardCoins":true},{"word":"eat"}]})",
        // grid numbers written as floats are still integers
        R"({"id":"f","type":0.0,"letters":"cat","rowCount":1.0,"colCount":3,"words":[{"word":"cat","rowIndex":0,"colIndex":0.0}]})",
        // a missing start row or column reads as 0
        GridLevel(R"({"word":"cat","vertical":false})"),
        GridLevel(R"({"word":"cat","vertical":false,"colIndex":0},{"word":"car","vertical":true,"rowIndex":0})"),
    };
    for (const auto& text : good) {
        auto problems = LevelValidator::Validate(text);
        EXPECT_TRUE(problems.empty()) << text << "\n" << (problems.empty() ? "" : problems[0]);
    }
}

TEST(LevelValidator, EachBrokenRuleIsNamed) {
    // The rule is a piece of the expected message and not the whole of it, so wording around it
    // can change without touching the table.
    struct Case { std::string text; const char* rule; };
    // Duplicates are found without regard to case, but spelling respects it: "TEA" repeats "tea"
    // and still cannot be made from the letters "tea". "teat" fails because it needs two t's. A
    // word of 3 letters from column 1 would end in column 3, while the last column is 2. Starting
    // at 2147483647, the end index no longer fits in 32 bits, so the bounds check must not wrap
    // round to a small number. The last case replaces the 12 characters of "rowCount":3 to get a
    // fraction.
    const Case cases[] = {
        {"{\"id\":", "malformed JSON"},
        {"", "malformed JSON"},
        {"[]", "not a JSON object"},
        {R"({"type":2,"letters":"a","words":[{"word":"a"}]})", "not 0 (grid) or 1 (list)"},
        {R"({"type":"0","letters":"a","words":[{"word":"a"}]})", "\"type\" is not an integer"},
        {R"({"type":1,"letters":"a","words":{}})", "\"words\" is not an array"},
        {R"({"type":1,"letters":"tea","words":[]})", "no words"},
        {R"({"type":1,"letters":"tea","words":[{"word":""}]})", "missing or empty"},
        {R"({"type":1,"letters":"tea","words":[{"word":"tea"},{"word":"TEA"}]})", "listed twice"},
        {R"({"type":1,"letters":"tea","words":[{"word":"teat"}]})", "cannot be spelled"},
        {R"({"type":1,"letters":"tea","words":[{"word":"TEA"}]})", "cannot be spelled"},
        {R"({"type":1,"letters":"tea","words":[{"word":"tea","awardCoins":1}]})", "not a boolean"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":0,"colIndex":1})"), "leaves the 3 x 3 board"},
        {GridLevel(R"({"word":"cat","vertical":true,"rowIndex":1,"colIndex":0})"), "leaves the 3 x 3 board"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":-1,"colIndex":0})"), "leaves the 3 x 3 board"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":2147483647,"colIndex":2147483647})"), "leaves the"},
        {GridLevel(std::string(kCatAcross) + R"(,{"word":"art","vertical":true,"rowIndex":0,"colIndex":0})"), "disagree at row 0, column 0"},
        {GridLevel(std::string(kCatAcross) + R"(,{"word":"rat","vertical":false,"rowIndex":0,"colIndex":0})"), "disagree"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[3]})"), "coin index 3"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[1,1]})"), "listed twice"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":"0","colIndex":0})"), "\"rowIndex\" is not an integer"},
        {GridLevel(R"({"word":"cat","vertical":false,"rowIndex":0,"colIndex":null})"), "\"colIndex\" is not an integer"},
        // a missing start reads as 0: here that puts "cat" down from (0, 0), across "tar"'s first letter
        {GridLevel(R"({"word":"cat","vertical":true},{"word":"tar","vertical":false,"rowIndex":0,"colIndex":0})"), "disagree at row 0, column 0"},
        {GridLevel(R"({"word":"cat","vertical":"yes","rowIndex":0,"colIndex":0})"), "\"vertical\" is not a boolean"},
        {GridLevel(kCatAcross, "cart", 0, 3), "\"rowCount\" is 0"},
        {GridLevel(kCatAcross, "cart", 100000, 100000), "outside 1..64"},
        {R"({"type":0,"letters":"cat","words":[{"word":"cat","rowIndex":0,"colIndex":0}]})", "\"rowCount\" is missing"},
        {GridLevel(kCatAcross).replace(GridLevel(kCatAcross).find("\"rowCount\":3"), 12, "\"rowCount\":2.5"), "not an integer"},
    };
    for (const auto& c : cases) {
        auto problems = LevelValidator::Validate(c.text);
        ASSERT_FALSE(problems.empty()) << c.text;
        bool named = false;
        // One text can break several rules, as "TEA" beside "tea" does, so the expected one may be
        // anywhere in the list.
        for (const auto& p : problems) named = named || p.find(c.rule) != std::string::npos;
        EXPECT_TRUE(named) << c.text << "\n  expected: " << c.rule << "\n  got: " << problems[0];
        // The game refuses the same file without failing, and builds an empty record for it.
        LevelData level(c.text, "fixture");
        EXPECT_TRUE(level.IsRefused()) << c.text;
        EXPECT_TRUE(level.Words().empty());
        // Building a record from a refused level must work, since it is built here without asking
        // IsRefused() first.
        LevelSaveData record(level);
        EXPECT_TRUE(record.characterGrid.empty());
    }
}

// A letter can be used as often as it occurs: "tee" needs two e's, which "etea" has and "tea" has
// not. Order does not matter, but case does. The empty word can be spelled from anything, so
// Validate needs its separate rule against empty words.
TEST(LevelValidator, CanSpellCountsRepeatedLetters) {
    struct Case { const char* word; const char* letters; bool ok; };
    const Case cases[] = {
        {"tee", "tea", false}, {"tee", "etea", true}, {"", "abc", true}, {"abc", "cba", true}, {"Abc", "abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelValidator::CanSpell(c.word, c.letters), c.ok) << c.word << "/" << c.letters;
}
