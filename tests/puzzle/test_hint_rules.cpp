// The hint rules alone: a level and its progress record, no controller, board or coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "puzzle/CoinPurse.h"
#include "puzzle/hints/HintRules.h"

using namespace Pelloran;

namespace hint_rules_test {

// C A T      CAT across, CAR down the first column, RAT across the last row.
// A . .
// R A T
const char* kCartGrid = R"({"id":"cart","type":0,"letters":"CART","rowCount":3,"colCount":3,"words":[
  {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0},
  {"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0},
  {"word":"RAT","vertical":false,"rowIndex":2,"colIndex":0}]})";
// The words stand in the JSON as EFG, CD, AB, but the tests below count rows and break ties by the
// sorted order AB, CD, EFG. Row 0 is therefore AB and row 2 is EFG.
const char* kThreeList = R"({"id":"three","type":1,"letters":"ABCDEFG","words":[{"word":"EFG"},{"word":"CD"},{"word":"AB"}]})";

// The progress record is built from the same level data, so its grid and hint flags fit the words.
// A new pair is made on every call, and tests that share a JSON text never share progress.
ActiveLevel MakeLevel(const char* json) {
    ActiveLevel level;
    level.levelData = std::make_shared<LevelData>(json);
    level.levelSaveData = std::make_shared<LevelSaveData>(*level.levelData);
    return level;
}

// A grid word spelled: its letters on the grid and the word found.
void Spell(ActiveLevel& level, const std::string& text) {
    // The text must be a word of the level, since the lookup result is dereferenced unchecked.
    const WordData word = *level.levelData->GetLevelWordData(text);
    for (int32_t i = 0; i < int32_t(text.size()); ++i)
        level.levelSaveData->characterGrid[size_t(word.RowOf(i))][size_t(word.ColOf(i))] = char16_t(text[size_t(i)]);
    // Only the spelled word is recorded, and no rule runs here. Spelling CAT and RAT fills two of
    // CAR's three cells and leaves CAR unfound, which is the state the crossing tests start from.
    level.levelSaveData->foundWords.push_back(text);
}

// Joins the word and the zero-based letter index, so AB1 means the B of AB. An empty pick becomes
// "none", which lets one string comparison cover both outcomes.
std::string Name(const std::optional<LetterPick>& pick) {
    return pick ? pick->word.Word + std::to_string(pick->index) : "none";
}

// Keeps the order of the given list, so the comparisons below also check the order in which words
// were found.
std::vector<std::string> FoundNames(const std::vector<WordData>& words) {
    std::vector<std::string> out;
    for (const WordData& w : words) out.push_back(w.Word);
    return out;
}

}  // namespace hint_rules_test

using namespace hint_rules_test;

TEST(HintRules, TheVideoHintTakesTheLowestPositionAndTheRevealFindsTheWordItCompletes) {
    ActiveLevel level = MakeLevel(kThreeList);
    // Sorted AB, CD, EFG: first letters before second letters, ties to the word sorted first.
    struct Step {
        const char* pick;
        std::vector<std::string> found;
    };
    // AB0 was revealed in the first step, so AB1 leaves nothing hidden in AB and finds it; CD1
    // does the same for CD. EFG1 finds nothing because G at index 2 is still hidden.
    const Step steps[] = {{"AB0", {}}, {"CD0", {}}, {"EFG0", {}}, {"AB1", {"AB"}}, {"CD1", {"CD"}}, {"EFG1", {}}};
    for (const Step& step : steps) {
        // The pick alone changes nothing. RevealLetter writes it to the record, and that is what
        // moves the next round on to another letter.
        const std::optional<LetterPick> pick = HintRules::SingleHint(level);
        // This has to be an ASSERT: an empty pick would read "none" and stop here, before the
        // lines below dereference it.
        ASSERT_EQ(Name(pick), step.pick);
        const HintRules::Reveal reveal = HintRules::RevealLetter(level, pick->word, pick->index);
        EXPECT_TRUE(reveal.valid);
        EXPECT_EQ(FoundNames(reveal.nowFound), step.found) << step.pick;
    }
    // Six of the seven letters are revealed by now; the G of EFG keeps the board open.
    EXPECT_FALSE(HintRules::IsBoardComplete(level));
    // AB has the indices 0 and 1, so 2 is the first one past its end.
    EXPECT_FALSE(HintRules::RevealLetter(level, *level.levelData->GetLevelWordData("AB"), 2).valid);
    EXPECT_FALSE(HintRules::RevealLetter(level, *level.levelData->GetLevelWordData("AB"), -1).valid);
}

TEST(HintRules, OnAGridALetterACrossingWordShowsNeedsNoHintAndARevealCompletesCrossingWords) {
    ActiveLevel level = MakeLevel(kCartGrid);
    const WordData car = *level.levelData->GetLevelWordData("CAR");
    Spell(level, "CAT");
    // CAR's first hidden letter is its A in cell (1,0), because the C in cell (0,0) was filled
    // when CAT was spelled.
    EXPECT_EQ(HintRules::HintIndex(level, car), 1) << "C shows through CAT";
    EXPECT_EQ(HintRules::HintIndex(level, *level.levelData->GetLevelWordData("CAT")), -1) << "found";
    Spell(level, "RAT");
    // Only CAR's A is hidden now: revealing it finds CAR and nothing else.
    EXPECT_EQ(HintRules::HintIndex(level, car), 1);
    const HintRules::Reveal reveal = HintRules::RevealLetter(level, car, 1);
    EXPECT_EQ(FoundNames(reveal.nowFound), std::vector<std::string>{"CAR"});
    // CAT and RAT were recorded by Spell and CAR by the reveal, so all three words are found.
    EXPECT_TRUE(HintRules::IsBoardComplete(level));
    EXPECT_FALSE(HintRules::SingleHint(level));
}

TEST(HintRules, ASpelledWordCompletesTheCrossingWordsItFillsInOnly) {
    ActiveLevel level = MakeLevel(kCartGrid);
    Spell(level, "RAT");
    // CAT spelled: its C completes nothing yet (CAR still misses its A).
    Spell(level, "CAT");
    // Cell (1,0) is still hidden, so filling the top row is not enough for CAR.
    EXPECT_TRUE(HintRules::CompleteCrossingWords(level, *level.levelData->GetLevelWordData("CAT")).empty());
    // The letter is written straight into the grid, so CAR is fully visible but not yet recorded.
    // The next call has to notice that by itself.
    level.levelSaveData->characterGrid[1][0] = u'A';
    EXPECT_EQ(FoundNames(HintRules::CompleteCrossingWords(level, *level.levelData->GetLevelWordData("CAT"))),
              std::vector<std::string>{"CAR"});
    // Found now: asking again adds nothing twice.
    EXPECT_TRUE(HintRules::CompleteCrossingWords(level, *level.levelData->GetLevelWordData("CAT")).empty());
    // The first successful call recorded CAR itself, and the repeated one added no second entry.
    EXPECT_EQ(std::count(level.levelSaveData->foundWords.begin(), level.levelSaveData->foundWords.end(), "CAR"), 1);
}

TEST(HintRules, ATargetTapPicksAHiddenLetterOnlyAndWhatIsNoLetterPicksNothing) {
    ActiveLevel list = MakeLevel(kThreeList);  // sorted AB, CD, EFG
    list.levelSaveData->foundWords.push_back("CD");
    // Hints the F of EFG, which makes row 2, column 1 a letter that is already used while its
    // neighbours stay hidden.
    HintRules::RevealLetter(list, *list.levelData->GetLevelWordData("EFG"), 1);
    ActiveLevel grid = MakeLevel(kCartGrid);
    Spell(grid, "CAT");
    struct Case {
        ActiveLevel* level;
        int row, col;
        const char* pick;
    };
    // On a list the row is the place of the word in sorted order and the column its letter, so
    // (2,2) is the G of EFG. On the grid they are cell coordinates: (1,0) lies on CAR alone, and
    // no word passes through (1,1).
    const Case cases[] = {
        {&list, 0, 1, "AB1"},   {&list, 1, 0, "none"},  // a found word's letter
        {&list, 2, 1, "none"},  // hinted already
        {&list, 2, 2, "EFG2"},  {&list, 3, 0, "none"},  {&list, -1, 0, "none"}, {&list, 0, 2, "none"},
        {&grid, 0, 1, "none"},  // CAT shows it
        {&grid, 1, 0, "CAR1"},  {&grid, 2, 1, "RAT1"},  {&grid, 1, 1, "none"},  // no cell
        {&grid, 5, 5, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(HintRules::TargetAt(*c.level, c.row, c.col)), c.pick) << c.row << "," << c.col;
}

TEST(HintRules, TheMultiHintDrawsEachHiddenLetterOnceThenStops) {
    // A fixed seed makes the draws repeatable. The checks compare sets, so they do not depend on
    // the order of the draws.
    Engine::Random::Seed(11);
    ActiveLevel grid = MakeLevel(kCartGrid);
    Spell(grid, "CAT");
    // Hidden: (1,0), (2,0), (2,1), (2,2).
    HintRules::MultiHintPicker gridPicker(grid);
    std::set<std::pair<int, int>> cells;
    // Nothing is revealed between the draws, so the picker itself must remember what it gave out.
    // Four draws that yield four different cells leave no room for a repeat, even though (2,0)
    // belongs to both CAR and RAT.
    for (int i = 0; i < 4; ++i) {
        const std::optional<LetterPick> pick = gridPicker.Next();
        ASSERT_TRUE(pick);
        cells.emplace(pick->word.RowOf(pick->index), pick->word.ColOf(pick->index));
    }
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_FALSE(gridPicker.Next());

    ActiveLevel list = MakeLevel(kThreeList);
    list.levelSaveData->foundWords.push_back("AB");
    HintRules::RevealLetter(list, *list.levelData->GetLevelWordData("EFG"), 0);
    HintRules::MultiHintPicker listPicker(list);
    std::set<std::string> picks;
    // The candidates are two letters of CD and the last two of EFG. A repeated pick would leave
    // the set with fewer than four names.
    for (int i = 0; i < 4; ++i) picks.insert(Name(listPicker.Next()));
    EXPECT_EQ(picks, (std::set<std::string>{"CD0", "CD1", "EFG1", "EFG2"})) << "never a found word, nor a hinted letter";
    EXPECT_FALSE(listPicker.Next());
}

TEST(CoinPurse, GivesWithTheMultiplierAndSpendsDownToZero) {
    Mivaro::UserData::Currency currency;
    CoinPurse purse(currency);
    purse.Give(7, 3);
    EXPECT_EQ(purse.Balance(), 21);
    EXPECT_EQ(currency.reactive_virtual_currency->Value(), 21) << "the balance shown follows";
    EXPECT_TRUE(purse.CanAfford(21));
    EXPECT_FALSE(purse.CanAfford(22));
    purse.Spend(25);
    EXPECT_EQ(purse.Balance(), 0) << "a price checked earlier may exceed the balance: it stops at 0";
    purse.Give(INT32_MAX, 2);  // the product is held to 32 bits, the balance to its limit
    EXPECT_GT(purse.Balance(), 0);
    const int32_t full = purse.Balance();
    // At the limit one more coin changes nothing; a plain 32-bit addition would overflow here.
    purse.Give(1);
    EXPECT_EQ(purse.Balance(), full);
}
