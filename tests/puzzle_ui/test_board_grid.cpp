/*
 * Drives a crossword-style board through its public calls and checks what each cell then shows,
 * how it moves and what the player is paid. A test builds a level from one of two JSON layouts,
 * hands it to Setup, reveals letters with ShowWord or ShowLetterForHint, and advances time with
 * Step or StepSeconds before reading cells back by position or by word. Cells where words cross
 * are a single shared object, so several tests reveal one word and then look at the other. Setup
 * has to come before any reveal, and saved progress or a coin multiplier is set before the call
 * that uses it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardTestFixture.h"
#include "engine/ui/Layout.h"
#include "content/prefabs/Prefabs.h"
#include "puzzle_ui/WordBoardGrid.h"

using namespace Pelloran;
using State = WordBoardCell::State;

namespace {

// C A T      CAT across and CAR down share the C at (0, 0); both put a coin on it, and CAR
// A . .      another on its R.
// R . .
const char* kCross = R"({"id":"cross","type":0,"letters":"CATR","rowCount":3,"colCount":3,"words":[
  {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[0]},
  {"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[0,2]}]})";

// 5 rows × 7 columns: ABCDEFG across the top, ACDEF down the first column.
const char* kWide = R"({"id":"wide","type":0,"letters":"ABCDEFG","rowCount":5,"colCount":7,"words":[
  {"word":"ABCDEFG","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[]},
  {"word":"ACDEF","vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[]}]})";

// The base SetUp runs first because the board is built on what the base fixture prepares, such as
// the area rect and gc. Each test gets its own board but has to call Setup itself, since the
// levels differ.
class GridBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board = MakeGrid();
    }
    // Gives nullptr for a position no word passes through, such as (1, 1) in both layouts, so
    // tests dereference the result only where a word is known to lie.
    WordBoardCell* At(int r, int c) const { return board->CellAt(r, c); }
    WordBoardGrid* board = nullptr;
};

}  // namespace

// The side is the smallest of (w − spacing·(cols − 1))/cols, (h − spacing·(rows − 1))/rows and the
// maximum size. For 600×1000 with 5×7 the width gives 540/7 = 77.14 and the height 960/5 = 192, so
// 77.14 wins. For 2000×2000 with 3×3 both give 660 and the cap of 200 applies. One cell has no
// gaps, so it takes the full 100.
TEST(GridCellSize, FollowsTheTightestSide) {
    struct Case {
        float w, h;
        int rows, cols;
        float expected;
    } cases[] = {
        {600, 400, 5, 7, 72.0f},              // (400 − 40)/5 = 72 < (600 − 60)/7 = 77.14
        {600, 1000, 5, 7, 540.0f / 7.0f},     // the width decides
        {2000, 2000, 3, 3, 200.0f},           // capped at maxCellSize
        {100, 100, 1, 1, 100.0f},
        {30, 30, 3, 3, 10.0f / 3.0f},         // spacing eats most of it
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WordBoardGrid::CellSizeFor(c.w, c.h, c.rows, c.cols, 200, 10), c.expected)
            << c.w << "x" << c.h << " " << c.rows << "x" << c.cols;
    // A grid without rows yields 0, so callers get a plain number where the formula would divide
    // by zero.
    EXPECT_EQ(WordBoardGrid::CellSizeFor(600, 400, 0, 7, 200, 10), 0.0f);
}

// Checks the placements, which fill the whole grid, separately from the cells, which exist only
// along the words. The two layers have different counts for the same level: 35 placements but 11
// cells.
TEST_F(GridBoardTest, FiveBySevenOnA600By400BoardUses72Cells) {
    auto level = Level(kWide);
    board->Setup(level);
    Step();
    EXPECT_FLOAT_EQ(board->gridCellSize, 72.0f);
    // Every position has a placement, in row order, 72 apart plus the spacing.
    Engine::RectTransform* container = board->boardContainer.Get();
    // Children are in row-major order, so the index is row·7 + column: 8 is 1·7 + 1 and 34 is 4·7
    // + 6.
    ASSERT_EQ(container->childCount(), 35u);
    EXPECT_EQ(container->GetChild(0)->gameObject()->name, "cell_0_0");
    EXPECT_EQ(container->GetChild(8)->gameObject()->name, "cell_1_1");
    EXPECT_EQ(container->GetChild(34)->gameObject()->name, "cell_4_6");
    // The block measures 564 × 400. It fills the full height, which was the tighter side, and
    // leaves 36 units of width to be split evenly by the centring checked below.
    EXPECT_NEAR(container->size().x, 7 * 72 + 6 * 10, 0.01);
    EXPECT_NEAR(container->size().y, 5 * 72 + 4 * 10, 0.01);
    const Engine::Rect p00 = board->cellPlacements[0][0]->rectTransform()->WorldRect();
    const Engine::Rect p01 = board->cellPlacements[0][1]->rectTransform()->WorldRect();
    const Engine::Rect p10 = board->cellPlacements[1][0]->rectTransform()->WorldRect();
    EXPECT_NEAR(p01.x - p00.x, 82, 0.01);
    // World y grows upwards while row numbers grow downwards, so row 0 has the larger y and the
    // difference is taken the other way round than for x.
    EXPECT_NEAR(p00.y - p10.y, 82, 0.01);
    // The board is centred in its rect and stays inside it.
    const Engine::Rect areaRect = area->WorldRect();
    const Engine::Rect boardRect = container->WorldRect();
    EXPECT_NEAR(boardRect.center().x, areaRect.center().x, 0.01);
    EXPECT_NEAR(boardRect.center().y, areaRect.center().y, 0.01);

    // Cells only where a word passes, each scaled to the 72 side, the shared corner once.
    EXPECT_EQ(board->AllCells().size(), 7u + 5u - 1u);
    EXPECT_EQ(At(1, 1), nullptr);
    ASSERT_NE(At(4, 0), nullptr);
    // The width is read in world units, so it includes any scale applied to the cell and not just
    // its own rect size.
    EXPECT_NEAR(At(4, 0)->rect()->WorldRect().width, 72, 0.01);
    EXPECT_EQ(At(4, 0)->Letter(), "F");
    EXPECT_EQ(At(0, 6)->Letter(), "G");
    // Compares pointers, not letters: both words must hold the very same cell object at index 0,
    // otherwise revealing one word would leave the other's corner blank.
    EXPECT_EQ(At(0, 0), board->GetWordGridCells(Word(level, "ACDEF"))[0]);
    EXPECT_EQ(At(0, 0), board->GetWordGridCells(Word(level, "ABCDEFG"))[0]);
}

TEST_F(GridBoardTest, CellsStartBlankInTheTaskColourWithCoinsWhereTheWordsSay) {
    auto level = Level(kCross, Engine::Color::Hex("#8E44AD"));
    board->Setup(level);
    for (WordBoardCell* cell : board->AllCells()) {
        EXPECT_EQ(cell->CurrentState, State::Blank);
        EXPECT_EQ(TextAlpha(cell), 0.0f) << "a blank cell shows no letter";
        EXPECT_FALSE(BackgroundShown(cell));
        EXPECT_EQ(cell->letterBackground->color, Engine::Color::Hex("#8E44AD"));
    }
    EXPECT_EQ(At(0, 0)->Row, 0);
    EXPECT_EQ(At(2, 0)->Row, 2);
    EXPECT_EQ(At(0, 2)->Col, 2);
    // The table follows from the coinIndices. CAT's index 0 and CAR's index 0 both land on (0, 0),
    // and CAR's index 2 runs down to (2, 0), so three entries give two coins.
    struct Coin {
        int r, c;
        bool coin;
    } coins[] = {{0, 0, true}, {0, 1, false}, {0, 2, false}, {1, 0, false}, {2, 0, true}};
    for (const Coin& c : coins) {
        EXPECT_EQ(At(c.r, c.c)->HasCoin, c.coin) << c.r << "," << c.c;
        EXPECT_EQ(At(c.r, c.c)->IsCoinMarkerShown(), c.coin) << c.r << "," << c.c;
    }
}

TEST_F(GridBoardTest, APreviouslyCompletedLevelShowsNoCoins) {
    // A level numbered within the run's completed levels counts as completed before.
    auto level = Level(kCross, Engine::Color::Hex("#8E44AD"), 0);
    // Confirms the precondition first. The same words do carry coins in the test above, so if this
    // level did not count as completed, the checks below would fail for a reason unrelated to the
    // board.
    ASSERT_TRUE(gc->IsLevelCompleted(*level.levelData));
    board->Setup(level);
    for (WordBoardCell* cell : board->AllCells()) {
        EXPECT_FALSE(cell->HasCoin);
        EXPECT_FALSE(cell->IsCoinMarkerShown());
    }
}

// Follows the shared C through both words. CAT collects its coin for 3, then CAR passes over the
// same cell and collects only the R's coin for another 3, which makes 6 in total and not 9.
TEST_F(GridBoardTest, ASharedCellIsShownOnceAndItsCoinAwardedOnce) {
    gc->coinsMultiplier = 3;
    auto level = Level(kCross);
    board->Setup(level);
    const int start = gc->Coins();

    board->ShowWord(Word(level, "CAT"));
    EXPECT_EQ(gc->Coins(), start + 3) << "the shared C's coin, times the multiplier";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(At(0, c)->CurrentState, State::Found);
    EXPECT_FALSE(At(0, 0)->IsCoinMarkerShown());
    EXPECT_EQ(At(1, 0)->CurrentState, State::Blank);
    // Lets the first reveal run out, so that an animation found on the C afterwards could only
    // have been started by the second ShowWord.
    StepSeconds(1);
    ASSERT_EQ(Animations(At(0, 0)), 0);

    board->ShowWord(Word(level, "CAR"));
    EXPECT_EQ(gc->Coins(), start + 6) << "only the R's coin is new";
    EXPECT_EQ(Animations(At(0, 0)), 0) << "the found C is not animated again";
    // The A is still blank when CAR is shown, so it must animate. This proves the zero count on
    // the C is a choice made per cell, not a word that failed to animate at all.
    EXPECT_GT(Animations(At(1, 0)), 0);
    EXPECT_EQ(TextAlpha(At(0, 0)), 1.0f);

    board->ShowWord(Word(level, "CAR"));
    EXPECT_EQ(gc->Coins(), start + 6) << "showing a found word again awards nothing";
}

// Samples one reveal at four moments: right after the call, after 0.01 s, after 0.26 s and after
// 0.66 s. The small frame time is needed because the delay between neighbouring letters is far
// shorter than the fade itself.
TEST_F(GridBoardTest, TheFoundRevealFadesAndScalesEachLetterInTurn) {
    auto level = Level(kWide);
    board->Setup(level);
    board->ShowWord(Word(level, "ABCDEFG"));
    std::vector<WordBoardCell*> cells = board->GetWordGridCells(Word(level, "ABCDEFG"));
    // Every letter starts invisible and unscaled, also the ones still waiting for their turn.
    for (WordBoardCell* cell : cells) {
        EXPECT_EQ(TextAlpha(cell), 0.0f);
        EXPECT_EQ(cell->letterBackground->color.a, 0.0f);
        EXPECT_EQ(cell->letterText->transform()->localScale().x, 0.0f);
        // The background is already switched on here although its alpha is 0, so the fill can fade
        // in rather than pop up when the letter's turn comes.
        EXPECT_TRUE(BackgroundShown(cell));
    }
    SetFrameTime(0.005f);
    Step(2);  // 0.01 s: the first letter is on its way, the sixth (0.05 s delay) still waits
    EXPECT_GT(TextAlpha(cells[0]), 0.0f);
    EXPECT_EQ(TextAlpha(cells[5]), 0.0f);
    EXPECT_EQ(cells[5]->letterText->transform()->localScale().y, 0.0f);
    // Brings the total to 0.26 s, when the last letter, having started later, must still lag
    // behind the first. A reveal without delays would give equal alphas and fail the next check.
    StepSeconds(0.25f, 0.005f);
    EXPECT_GT(TextAlpha(cells[0]), TextAlpha(cells[6]));
    StepSeconds(0.4f, 0.005f);
    for (WordBoardCell* cell : cells) {
        EXPECT_FLOAT_EQ(TextAlpha(cell), 1.0f);
        EXPECT_EQ(cell->letterText->color.r, 1.0f) << "white on the task colour";
        EXPECT_FLOAT_EQ(cell->letterBackground->color.a, 1.0f);
        EXPECT_FLOAT_EQ(cell->letterText->transform()->localScale().x, 1.0f);
        EXPECT_EQ(Animations(cell), 0) << "finished animations remove themselves";
    }
}

TEST_F(GridBoardTest, ShowLetterForHint) {
    // With a multiplier of 2 the level is worth 4: 2 for the R and 2 for the shared C. Every later
    // balance check is start, start + 2 or start + 4, so a double payment would show at once.
    gc->coinsMultiplier = 2;
    auto level = Level(kCross);
    board->Setup(level);
    const WordData& car = Word(level, "CAR");
    const WordData& cat = Word(level, "CAT");
    const int start = gc->Coins();

    // Index 2 counts letters within the word. CAR runs down from (0, 0), so this is the R at (2,
    // 0).
    board->ShowLetterForHint(car, 2);
    WordBoardCell* r = At(2, 0);
    EXPECT_EQ(r->CurrentState, State::Hint);
    EXPECT_FALSE(BackgroundShown(r)) << "a hinted letter has no fill";
    EXPECT_EQ(gc->Coins(), start + 2) << "the R's coin";
    EXPECT_FALSE(r->IsCoinMarkerShown());
    EXPECT_EQ(TextAlpha(r), 0.0f) << "the fade starts from nothing";
    StepSeconds(0.6f);
    EXPECT_EQ(r->letterText->color, r->normalTextColor);
    EXPECT_EQ(r->letterText->transform()->localScale().x, 1.0f);

    // Hinting the same letter again re-applies the state and pays nothing.
    board->ShowLetterForHint(car, 2);
    EXPECT_EQ(r->CurrentState, State::Hint);
    EXPECT_EQ(gc->Coins(), start + 2);

    // The shared C hinted through CAT shows as hinted in CAR too; its coin is paid once.
    board->ShowLetterForHint(cat, 0);
    EXPECT_EQ(board->GetWordGridCells(car)[0]->CurrentState, State::Hint);
    EXPECT_EQ(gc->Coins(), start + 4);
    // Index 0 of CAR is the cell just hinted through CAT, so this repeats a hint on the same
    // object by way of the other word and must not pay again.
    board->ShowLetterForHint(car, 0);
    EXPECT_EQ(gc->Coins(), start + 4);

    // Indices outside the word are ignored.
    board->ShowLetterForHint(car, 3);
    board->ShowLetterForHint(car, -1);
    EXPECT_EQ(At(1, 0)->CurrentState, State::Blank);

    // Hint → found: the fill fades in and the letter turns from the hint colour to white.
    StepSeconds(0.6f);
    // CAR now mixes both starting states: C and R are hinted, the A is blank. The R is checked
    // because it has to change colour and gain a fill while its letter stays visible at full
    // scale.
    board->ShowWord(car);
    EXPECT_EQ(r->CurrentState, State::Found);
    EXPECT_EQ(r->letterText->color, r->normalTextColor) << "the colour change starts at the hint colour";
    EXPECT_EQ(r->letterText->transform()->localScale().x, 1.0f) << "a hinted letter does not scale in again";
    StepSeconds(0.6f);
    EXPECT_EQ(r->letterText->color, r->foundTextColor);
    EXPECT_EQ(gc->Coins(), start + 4) << "hinted cells keep no coin to collect";

    // A found cell ignores later hints.
    board->ShowLetterForHint(car, 2);
    EXPECT_EQ(r->CurrentState, State::Found);
}

TEST_F(GridBoardTest, WithoutAnimationCellsChangeAtOnce) {
    board->animateInCells = false;
    auto level = Level(kCross);
    board->Setup(level);
    board->ShowWord(Word(level, "CAT"));
    board->ShowLetterForHint(Word(level, "CAR"), 2);
    // No Step runs between the reveals and these checks, so the final look has to be in place when
    // the calls return, not one frame later.
    for (WordBoardCell* cell : board->AllCells()) EXPECT_EQ(Animations(cell), 0);
    EXPECT_EQ(TextAlpha(At(0, 1)), 1.0f);
    EXPECT_EQ(TextAlpha(At(2, 0)), 1.0f);
}

TEST_F(GridBoardTest, RestoringProgressShowsFoundWordsAndHintsWithoutAnimationOrCoins) {
    auto level = Level(kCross);
    // Progress is written into the save data before Setup, because Setup is what replays it onto
    // the fresh cells. Index 2 under CAR marks the R as hinted.
    level.levelSaveData->foundWords = {"CAT"};
    level.levelSaveData->hintIndicesUsed["CAR"][2] = true;
    const int start = gc->Coins();
    board->Setup(level);

    EXPECT_EQ(gc->Coins(), start);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(At(0, c)->CurrentState, State::Found);
    // The A belongs to no found word and has no hint, so it stays blank although both its
    // neighbours in CAR are revealed.
    EXPECT_EQ(At(1, 0)->CurrentState, State::Blank);
    EXPECT_EQ(At(2, 0)->CurrentState, State::Hint);
    for (WordBoardCell* cell : board->AllCells()) {
        EXPECT_EQ(Animations(cell), 0);
        EXPECT_EQ(cell->letterText->transform()->localScale().x, 1.0f);
        EXPECT_FALSE(cell->IsCoinMarkerShown()) << "the revealed coin cells are collected already";
    }
    EXPECT_EQ(TextAlpha(At(0, 2)), 1.0f);
    EXPECT_EQ(TextAlpha(At(2, 0)), 1.0f);

    // The rest of the level still plays normally: CAR now only finds its A.
    board->ShowWord(Word(level, "CAR"));
    // The C was restored as found and the R as hinted, and both count as collected. Completing CAR
    // therefore pays nothing, even though the word holds both coins of the level.
    EXPECT_EQ(gc->Coins(), start);
    EXPECT_GT(Animations(At(1, 0)), 0);
    EXPECT_EQ(Animations(At(0, 0)), 0);
}

// A shake is five steps of 0.05 s. Cells with even indices go to +10, −10, +10, −10 and then 0,
// and odd ones mirror them. The motion runs across the word's direction, so a vertical word moves
// along x.
TEST_F(GridBoardTest, ShakeMovesAVerticalWordSidewaysAndEndsInPlace) {
    auto level = Level(kWide);
    board->Setup(level);
    const WordData& down = Word(level, "ACDEF");
    std::vector<WordBoardCell*> cells = board->GetWordGridCells(down);
    SetFrameTime(0.005f);
    board->ShakeWord(down);
    EXPECT_TRUE(board->IsShaking());
    // The offset each cell holds at the end of each 0.05 s step.
    std::vector<std::vector<float>> x(cells.size()), y(cells.size());
    // Ten frames of 0.005 s make one step, so each sample falls where the offset should be at its
    // peak, or back at zero for the last one.
    for (int step = 0; step < 5; ++step) {
        Step(step == 0 ? 10 : 10);
        for (size_t j = 0; j < cells.size(); ++j) {
            x[j].push_back(cells[j]->rect()->anchoredPosition.x);
            y[j].push_back(cells[j]->rect()->anchoredPosition.y);
        }
    }
    // Runs past the end, to 54 frames or 0.27 s, so the exact comparisons with 0 and the IsShaking
    // check do not depend on which frame finishes the shake.
    Step(4);
    for (size_t j = 0; j < cells.size(); ++j) {
        const float sign = j % 2 == 0 ? 1.0f : -1.0f;
        const std::vector<float> expected = {10 * sign, -10 * sign, 10 * sign, -10 * sign, 0};
        for (int s = 0; s < 5; ++s) {
            // Going from +10 to −10 within ten frames averages 2 units a frame, so a tolerance of
            // 2.5 allows a sample about one frame early or late but still catches a wrong sign.
            EXPECT_NEAR(x[j][size_t(s)], expected[size_t(s)], 2.5f) << "cell " << j << " step " << s;
            EXPECT_EQ(y[j][size_t(s)], 0.0f) << "a vertical word moves along x only";
        }
        EXPECT_EQ(cells[j]->rect()->anchoredPosition.x, 0.0f);
    }
    EXPECT_FALSE(board->IsShaking()) << "the shake lasts 0.25 s";
}

TEST_F(GridBoardTest, ShakeMovesAHorizontalWordUpAndDown) {
    auto level = Level(kWide);
    board->Setup(level);
    const WordData& across = Word(level, "ABCDEFG");
    std::vector<WordBoardCell*> cells = board->GetWordGridCells(across);
    SetFrameTime(0.005f);
    board->ShakeWord(across);
    // Peaks are collected over the first 0.05 s only. In that step cell 0 rises towards +10 and
    // cell 1 sinks towards −10, which is why the second one is tracked with a minimum.
    float maxX = 0, maxUp1 = 0, maxDown1 = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        for (auto* c : cells) maxX = std::max(maxX, std::abs(c->rect()->anchoredPosition.x));
        maxUp1 = std::max(maxUp1, cells[0]->rect()->anchoredPosition.y);
        maxDown1 = std::min(maxDown1, cells[1]->rect()->anchoredPosition.y);
    }
    EXPECT_EQ(maxX, 0.0f);
    EXPECT_NEAR(maxUp1, 10, 2.5f);
    EXPECT_NEAR(maxDown1, -10, 2.5f);
    StepSeconds(0.3f, 0.005f);
    for (auto* c : cells) EXPECT_EQ(c->rect()->anchoredPosition.y, 0.0f);
}

// Interrupts a shake in two ways, by starting another and by clearing the board. Cells are pooled,
// so an offset left behind would reappear in the next level that reuses the cell.
TEST_F(GridBoardTest, ClearingOrReshakingMidShakeLeavesNoCellDisplaced) {
    auto level = Level(kWide);
    board->Setup(level);
    const WordData& down = Word(level, "ACDEF");
    const WordData& across = Word(level, "ABCDEFG");
    SetFrameTime(0.005f);
    board->ShakeWord(down);
    Step(6);
    WordBoardCell* moved = board->GetWordGridCells(down)[1];
    // Makes sure the cell really is displaced after 0.03 s, otherwise finding it at 0 after the
    // second shake would prove nothing.
    ASSERT_NE(moved->rect()->anchoredPosition.x, 0.0f);
    // Another shake first puts the previous word back.
    board->ShakeWord(across);
    EXPECT_EQ(moved->rect()->anchoredPosition.x, 0.0f);
    Step(6);
    board->Clear();
    // Gives a shake that survived Clear 0.1 s to keep moving its cells before Setup takes them out
    // of the pool again.
    Step(20);
    board->Setup(level);
    for (WordBoardCell* cell : board->AllCells()) {
        EXPECT_EQ(cell->rect()->anchoredPosition.x, 0.0f);
        EXPECT_EQ(cell->rect()->anchoredPosition.y, 0.0f);
    }
    EXPECT_FALSE(board->IsShaking());
}

TEST_F(GridBoardTest, ClearReturnsEverythingAndSetupReusesIt) {
    auto level = Level(kWide);
    board->Setup(level);
    board->ShowWord(Word(level, "ABCDEFG"));
    Step(3);  // mid-animation
    // Both counts are taken while the level is in use. Finding them unchanged after the second
    // Setup shows that it drew on the returned objects and added none.
    const size_t placements = board->cellPlacementPool.Count();
    const size_t cells = board->wordBoardCellPool.Count();
    board->Clear();
    EXPECT_TRUE(board->AllCells().empty());
    EXPECT_TRUE(board->cellPlacements.empty());
    EXPECT_EQ(board->boardContainer->childCount(), 0u);
    EXPECT_EQ(board->CellAt(0, 0), nullptr);
    EXPECT_EQ(board->StateJson(), "[]");

    // The same level again: the same objects, fresh and blank, with no animation left over.
    board->Setup(level);
    EXPECT_EQ(board->cellPlacementPool.Count(), placements);
    EXPECT_EQ(board->wordBoardCellPool.Count(), cells);
    for (WordBoardCell* cell : board->AllCells()) {
        EXPECT_EQ(cell->CurrentState, State::Blank);
        EXPECT_EQ(Animations(cell), 0);
        EXPECT_EQ(TextAlpha(cell), 0.0f);
        // Clear came while letters were still scaling up from 0, so a reused cell has to get its
        // full scale back or its letter would stay shrunken.
        EXPECT_EQ(cell->letterText->transform()->localScale().x, 1.0f);
    }
    StepSeconds(1);
    for (WordBoardCell* cell : board->AllCells()) EXPECT_EQ(TextAlpha(cell), 0.0f) << "no stale fade came back";
    // A smaller level after a larger one uses fewer of them.
    board->Setup(Level(kCross));
    EXPECT_EQ(board->boardContainer->childCount(), 9u);
    EXPECT_EQ(board->AllCells().size(), 5u);
}

TEST_F(GridBoardTest, TappingACellReportsItsBoardPosition) {
    auto level = Level(kCross);
    board->Setup(level);
    std::vector<std::pair<int, int>> taps;
    board->OnWordBoardCellClicked.AddListener([&](int r, int c) { taps.emplace_back(r, c); });
    Step();
    Tap(At(2, 0)->rect()->WorldRect().center());
    Tap(At(0, 2)->rect()->WorldRect().center());
    // The centre of the grid has a placement but no cell. The tap must add no entry to the list,
    // which shows that clicks come from cells and not from placements.
    Tap(board->cellPlacements[1][1]->rectTransform()->WorldRect().center());  // no cell there
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{2, 0}, {0, 2}}));
}

// Entries come row by row, so 0 to 2 are CAT, 3 is the A at (1, 0) and 4 is the R at (2, 0). A
// blank cell reports an empty letter and so does not give away the answer. The C and R report no
// coin because revealing them collected it.
TEST_F(GridBoardTest, StateJsonListsEveryCellWithWhatItShows) {
    auto level = Level(kCross);
    board->Setup(level);
    board->ShowWord(Word(level, "CAT"));
    board->ShowLetterForHint(Word(level, "CAR"), 2);
    auto cells = nlohmann::json::parse(board->StateJson());
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], (nlohmann::json{{"row", 0}, {"col", 0}, {"state", "revealed"}, {"letter", "C"}, {"coin", false}}));
    EXPECT_EQ(cells[3], (nlohmann::json{{"row", 1}, {"col", 0}, {"state", "blank"}, {"letter", ""}, {"coin", false}}));
    EXPECT_EQ(cells[4], (nlohmann::json{{"row", 2}, {"col", 0}, {"state", "hinted"}, {"letter", "R"}, {"coin", false}}));
}
