/*
 * Exercises the board that lists words in columns instead of crossing them. Tests generate a level
 * from plain word lists, pass it to Setup and then read the words back through the column, row and
 * cell hierarchy or by word. Words appear by length and then alphabetically, whatever order the
 * level gave them in, and this order also fixes the row number each cell reports. Two pure rules,
 * how words split into columns and how far the board shrinks, are checked on their own without a
 * board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestFixture.h"
#include "content/prefabs/Prefabs.h"
#include "puzzle_ui/WordBoardList.h"
#include "ui_style/Style.h"

using namespace Pelloran;
using State = WordBoardCell::State;

namespace {

// A list level of the given words (letters "ABCDEFGH" spell them all).
std::string ListLevel(const std::vector<std::string>& words, const std::vector<std::string>& coinWords = {}) {
    std::string json = R"({"id":"list","type":1,"letters":"ABCDEFGH","words":[)";
    for (size_t i = 0; i < words.size(); ++i) {
        // Coins belong to whole words here, so a word is either in coinWords or carries none.
        // Words are pasted into the JSON unescaped and must be plain letters.
        const bool coins = std::find(coinWords.begin(), coinWords.end(), words[i]) != coinWords.end();
        json += std::string(i ? "," : "") + R"({"word":")" + words[i] + R"(","awardCoins":)" + (coins ? "true" : "false") + "}";
    }
    return json + "]}";
}

// BG stands first here but sorts last, so a board that kept the given order would fail the column
// test.
const std::vector<std::string> kEleven = {"BG", "AB", "AC", "AD", "AE", "AF", "AG", "BC", "BD", "BE", "BF"};

// Builds the board inside the base fixture's area, so the base SetUp has to run first. Initialize
// and one Step follow before a test touches it.
class ListBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board = Content::BuildWordBoardList(area);
        board->Initialize();
        Step();
    }
    // The words of each column, top to bottom, read from the cells' letters.
    std::vector<std::vector<std::string>> ColumnWords() const {
        std::vector<std::vector<std::string>> out;
        // Walks column, row, letter slot and the slot's first child, which must be the cell:
        // GetComponent is dereferenced without a check. Blank cells are read too, so this relies
        // on Letter() giving the solution letter whether or not it is shown.
        for (Engine::RectTransform* column : board->Columns()) {
            std::vector<std::string> words;
            for (size_t r = 0; r < column->childCount(); ++r) {
                std::string word;
                Engine::Transform* row = column->GetChild(r);
                for (size_t c = 0; c < row->childCount(); ++c)
                    word += row->GetChild(c)->GetChild(0)->gameObject()->GetComponent<WordBoardCell>()->Letter();
                words.push_back(word);
            }
            out.push_back(words);
        }
        return out;
    }
    WordBoardList* board = nullptr;
};

}  // namespace

// The column count is the smaller of maxColumns and n/perColumn rounded up. Each column gets
// n/count words, and the remainder is handed out one by one from the left. For 16 words, ⌈16/5⌉ =
// 4 is capped to 3, giving 5 each with 1 left over, so 6, 5, 5. perColumn is a preference and not
// a limit: with one column allowed, 7 words stand together although 2 were preferred. No words
// give no columns.
TEST(ListColumnSplit, FillsTheFirstColumnsFirst) {
    struct Case {
        int n, maxColumns, perColumn;
        std::vector<int> expected;
    } cases[] = {
        {11, 3, 5, {4, 4, 3}},  // min(3, ⌈11/5⌉) = 3 columns, 3 each, 2 left over
        {4, 3, 5, {4}},
        {5, 3, 5, {5}},
        {6, 3, 5, {3, 3}},
        {16, 3, 5, {6, 5, 5}},  // capped at 3 columns
        {1, 3, 5, {1}},
        {0, 3, 5, {}},
        {7, 1, 2, {7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordBoardList::ColumnSplit(c.n, c.maxColumns, c.perColumn), c.expected) << c.n << " words";
}

TEST_F(ListBoardTest, ElevenWordsStandInColumnsOfFourFourAndThreeInLevelOrder) {
    // The board's defaults (the game's template opens fewer, longer columns).
    board->maxNumberOfColumns = 3;
    // Both settings go in before Setup, which does the splitting.
    board->preferredWordsPerColumn = 5;
    auto level = Level(ListLevel(kEleven));
    board->Setup(level);
    using Cols = std::vector<std::vector<std::string>>;
    EXPECT_EQ(ColumnWords(), (Cols{{"AB", "AC", "AD", "AE"}, {"AF", "AG", "BC", "BD"}, {"BE", "BF", "BG"}}));
    // Row is the word's index in the level's order, Col the letter's.
    auto bd = board->GetWordGridCells(Word(level, "BD"));
    ASSERT_EQ(bd.size(), 2u);
    // BD is the fourth word of the second column, yet its Row is 7: rows are numbered through the
    // whole level (four words in the first column, then AF, AG, BC) and do not restart in each
    // column.
    EXPECT_EQ(bd[1]->Row, 7);
    EXPECT_EQ(bd[1]->Col, 1);
    // Columns side by side from the left, the rows of a column from the top.
    auto columns = board->Columns();
    EXPECT_LT(columns[0]->WorldRect().x, columns[1]->WorldRect().x);
    auto ab = board->GetWordGridCells(Word(level, "AB"));
    auto ac = board->GetWordGridCells(Word(level, "AC"));
    // World y grows upwards, so the word higher up has the greater y.
    EXPECT_GT(ab[0]->rect()->WorldRect().y, ac[0]->rect()->WorldRect().y);
    EXPECT_LT(ab[0]->rect()->WorldRect().x, ab[1]->rect()->WorldRect().x);
}

TEST_F(ListBoardTest, FourWordsStandInOneColumn) {
    auto level = Level(ListLevel({"ABCD", "EFG", "AH", "BCD"}));
    board->Setup(level);
    using Cols = std::vector<std::vector<std::string>>;
    // The two three-letter words show the tie-break: BCD comes before EFG, although the level
    // lists them the other way round.
    EXPECT_EQ(ColumnWords(), (Cols{{"AH", "BCD", "EFG", "ABCD"}}));
    EXPECT_EQ(board->AllCells().size(), 12u);
}

TEST_F(ListBoardTest, TheBoardShrinksToFitButIsNeverEnlarged) {
    board->Setup(Level(ListLevel(kEleven)));
    // Sizes and scale are read after a frame has run, and the same is done again for the second
    // level below.
    Step();
    Engine::RectTransform* container = board->boardContainer.Get();
    const float s = container->localScale().x;
    EXPECT_LT(s, 1.0f);
    EXPECT_EQ(container->localScale().y, s);
    // The scaled block lies inside the board's rect and touches it on its tighter side.
    const Engine::Rect outer = area->WorldRect();
    const Engine::Rect inner = container->WorldRect();
    EXPECT_GE(inner.xMin(), outer.xMin() - 0.01f);
    EXPECT_LE(inner.xMax(), outer.xMax() + 0.01f);
    EXPECT_GE(inner.yMin(), outer.yMin() - 0.01f);
    EXPECT_LE(inner.yMax(), outer.yMax() + 0.01f);
    // The board may be limited by its width or its height depending on the area, so a match on
    // either side is accepted, within half a unit.
    EXPECT_TRUE(std::abs(inner.width - outer.width) < 0.5f || std::abs(inner.height - outer.height) < 0.5f);
    EXPECT_FLOAT_EQ(s, ScaleToFit::ScaleFor(container->size(), area->size()));

    // A small level on a large board keeps its own size.
    area->sizeDelta = {1000, 780};
    board->Setup(Level(ListLevel({"AB"})));
    Step();
    EXPECT_EQ(container->localScale().x, 1.0f);
    EXPECT_NEAR(container->size().x, 2 * Style::Space::CELL_SIDE + float(board->spaceBetweenLetters), 0.01);
}

// The scale is the smallest of parent width over own width, parent height over own height, and 1.
// For 2000 × 4000 in 1000 × 1000 the ratios are 0.5 and 0.25, so 0.25 applies to both axes. An
// empty block of size 0 gives 1 instead of a division by zero.
TEST(ScaleToFitRule, TakesTheTighterRatioAndNeverEnlarges) {
    struct Case {
        Engine::Vector2 own, parent;
        float expected;
    } cases[] = {
        {{2000, 500}, {1000, 1000}, 0.5f},
        {{500, 2000}, {1000, 1000}, 0.5f},
        {{2000, 4000}, {1000, 1000}, 0.25f},
        {{100, 100}, {1000, 1000}, 1.0f},
        {{0, 0}, {1000, 1000}, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ScaleToFit::ScaleFor(c.own, c.parent), c.expected);
}

TEST_F(ListBoardTest, CoinWordsCarryACoinOnEveryLetterCollectedWithTheWord) {
    gc->coinsMultiplier = 2;
    auto level = Level(ListLevel({"ABC", "DEF"}, {"DEF"}));
    board->Setup(level);
    for (WordBoardCell* cell : board->GetWordGridCells(Word(level, "ABC"))) EXPECT_FALSE(cell->IsCoinMarkerShown());
    for (WordBoardCell* cell : board->GetWordGridCells(Word(level, "DEF"))) EXPECT_TRUE(cell->IsCoinMarkerShown());
    const int start = gc->Coins();
    // The hint collects the E's coin for 2. When the word is found, D and F add 2 each, which
    // makes 6, and the E is not paid twice. ABC carries no coins and leaves the balance there.
    board->ShowLetterForHint(Word(level, "DEF"), 1);
    EXPECT_EQ(gc->Coins(), start + 2);
    board->ShowWord(Word(level, "DEF"));
    EXPECT_EQ(gc->Coins(), start + 2 + 2 * 2) << "the two letters still blank";
    board->ShowWord(Word(level, "ABC"));
    EXPECT_EQ(gc->Coins(), start + 6);
}

TEST_F(ListBoardTest, RestoringProgressShowsFoundWordsAndHintsWithoutAnimationOrCoins) {
    auto level = Level(ListLevel({"ABC", "DEF", "GH"}, {"DEF", "GH"}));
    // A saved word that has no row must be skipped without disturbing the others.
    level.levelSaveData->foundWords = {"ABC", "GH", "HAD"};  // HAD: an extra word, not on the board
    level.levelSaveData->hintIndicesUsed["DEF"][0] = true;
    const int start = gc->Coins();
    board->Setup(level);
    EXPECT_EQ(gc->Coins(), start);
    std::vector<std::string> states;
    for (WordBoardCell* cell : board->AllCells()) {
        states.push_back(StateName(cell->CurrentState));
        EXPECT_EQ(Animations(cell), 0);
    }
    // The cells follow the display order GH, ABC, DEF, so the five revealed ones are the two found
    // words and the last three are DEF with only its first letter hinted.
    EXPECT_EQ(states, (std::vector<std::string>{"revealed", "revealed", "revealed", "revealed", "revealed", "hinted",
                                                "blank", "blank"}));
    auto def = board->GetWordGridCells(Word(level, "DEF"));
    EXPECT_FALSE(def[0]->IsCoinMarkerShown());
    // Restoring takes the coin only from revealed letters. The E is still blank, so its coin stays
    // to be collected.
    EXPECT_TRUE(def[1]->IsCoinMarkerShown());
}

TEST_F(ListBoardTest, ShakeMovesTheRowUpAndDown) {
    auto level = Level(ListLevel({"ABC", "DEF"}));
    board->Setup(level);
    auto cells = board->GetWordGridCells(Word(level, "DEF"));
    SetFrameTime(0.005f);
    board->ShakeWord(Word(level, "DEF"));
    // Ten frames of 0.005 s end the first 0.05 s step, where neighbouring letters are furthest
    // apart at +10 and −10. Rows run horizontally, so the movement is along y.
    Step(10);
    EXPECT_NEAR(cells[0]->rect()->anchoredPosition.y, 10, 2.5f);
    EXPECT_NEAR(cells[1]->rect()->anchoredPosition.y, -10, 2.5f);
    EXPECT_NEAR(cells[2]->rect()->anchoredPosition.y, 10, 2.5f);
    EXPECT_EQ(cells[0]->rect()->anchoredPosition.x, 0.0f);
    StepSeconds(0.25f, 0.005f);
    for (auto* c : cells) EXPECT_EQ(c->rect()->anchoredPosition.y, 0.0f);
}

TEST_F(ListBoardTest, ClearEmptiesTheBoardAndTheNextLevelReusesThePools) {
    auto level = Level(ListLevel(kEleven));
    board->Setup(level);
    // Starts a reveal and clears at once, so cells go back to the pool with their animations
    // unfinished. The checks after the second Setup make sure none of that comes back.
    board->ShowWord(Word(level, "AB"));
    const size_t cells = board->wordBoardCellPool.Count();
    board->Clear();
    EXPECT_TRUE(board->AllCells().empty());
    EXPECT_TRUE(board->wordBoardCells.empty());
    EXPECT_EQ(board->boardContainer->childCount(), 0u);
    // Looking up a word after Clear gives an empty list, not the cells it used to have, which are
    // now back in the pool for other words.
    EXPECT_TRUE(board->GetWordGridCells(Word(level, "AB")).empty());
    // Showing a word of a cleared board does nothing.
    board->ShowWord(Word(level, "AB"));
    board->Setup(level);
    EXPECT_EQ(board->wordBoardCellPool.Count(), cells);
    for (WordBoardCell* cell : board->AllCells()) {
        EXPECT_EQ(cell->CurrentState, State::Blank);
        EXPECT_EQ(Animations(cell), 0);
    }
}

// The listener gets the word's index in display order and the letter's index. DEF follows ABC, so
// its F reports (1, 2) and the A of ABC reports (0, 0).
TEST_F(ListBoardTest, TappingACellReportsWordAndLetterIndex) {
    auto level = Level(ListLevel({"ABC", "DEF"}));
    board->Setup(level);
    std::vector<std::pair<int, int>> taps;
    board->OnWordBoardCellClicked.AddListener([&](int r, int c) { taps.emplace_back(r, c); });
    Step();
    Tap(board->GetWordGridCells(Word(level, "DEF"))[2]->rect()->WorldRect().center());
    Tap(board->GetWordGridCells(Word(level, "ABC"))[0]->rect()->WorldRect().center());
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}}));
}
