#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Accessibility.h"
#include "BoardTestFixture.h"
#include "content/prefabs/Prefabs.h"
#include "puzzle_ui/BoardCelebration.h"
#include "puzzle_ui/WordBoardGrid.h"

using namespace Pelloran;

namespace {

// C A T      CAT across and CAR down share the C.
// A . .
// R . .
const char* kCross = R"({"id":"cross","type":0,"letters":"CATR","rowCount":3,"colCount":3,"words":[
  {"word":"CAT","vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[]},
  {"word":"CAR","vertical":true,"rowIndex":0,"colIndex":0,"coinIndices":[]}]})";

const Engine::Color kTask = Engine::Color::Hex("#27AE60");

class BoardFeedbackTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        board = MakeGrid();
        level = Level(kCross, kTask);
        board->Setup(level);
        Step();
        rest = Rest();
    }
    std::vector<WordBoardCell*> Found() const {
        std::vector<WordBoardCell*> out;
        for (WordBoardCell* c : board->AllCells())
            if (c->CurrentState == WordBoardCell::State::Found) out.push_back(c);
        return out;
    }
    // The fill of every cell at rest (the task colour as cells show it).
    Engine::Color Rest() const { return board->CellAt(0, 0)->letterBackground->color; }
    // How far a cell's fill is above its colour at rest (0: exactly it).
    float Lift(WordBoardCell* c) const {
        const Engine::Color got = c->letterBackground->color;
        return std::max({got.r - rest.r, got.g - rest.g, got.b - rest.b});
    }
    WordBoardGrid* board = nullptr;
    ActiveLevel level;
    Engine::Color rest;
};

}  // namespace

// A word entered again shakes as before and also brightens once: up toward white and back, never
// past SHAKE_GLOW, with no second swell (a strobe would rise twice), ending on the exact colour.
TEST_F(BoardFeedbackTest, AWordEnteredAgainBrightensOnceWhileItShakes) {
    board->ShowWord(Word(level, "CAT"));
    StepSeconds(1);
    std::vector<WordBoardCell*> cells = board->GetWordGridCells(Word(level, "CAT"));
    ASSERT_EQ(cells.size(), 3u);
    for (WordBoardCell* c : cells) ASSERT_NEAR(Lift(c), 0, 1e-5f);

    board->ShakeWord(Word(level, "CAT"));
    SetFrameTime(0.01f);
    std::vector<float> lifts;
    for (int i = 0; i < 30; ++i) {
        Step();
        lifts.push_back(Lift(cells[1]));
        EXPECT_NEAR(Lift(cells[0]), lifts.back(), 1e-5f) << "the word's cells brighten together";
    }
    const auto top = std::max_element(lifts.begin(), lifts.end());
    EXPECT_GT(*top, 0.1f) << "a visible swell";
    EXPECT_LE(*top, WordBoard::SHAKE_GLOW + 1e-5f);
    EXPECT_TRUE(std::is_sorted(lifts.begin(), top + 1)) << "rises once";
    EXPECT_TRUE(std::is_sorted(top, lifts.end(), std::greater<float>())) << "then only falls";
    for (WordBoardCell* c : cells) EXPECT_EQ(c->letterBackground->color, rest.WithAlpha(c->letterBackground->color.a));
    EXPECT_FALSE(board->IsShaking());
    // The crossing word's other cells never changed.
    EXPECT_NEAR(Lift(board->CellAt(2, 0)), 0, 1e-5f);
}

TEST_F(BoardFeedbackTest, ReshakingMidGlowLeavesNoCellBrightened) {
    board->ShowWord(Word(level, "CAT"));
    board->ShowWord(Word(level, "CAR"));
    StepSeconds(1);
    board->ShakeWord(Word(level, "CAT"));
    StepSeconds(0.1f, 0.01f);
    board->ShakeWord(Word(level, "CAR"));  // CAT's glow ends at once, CAR's starts
    EXPECT_NEAR(Lift(board->CellAt(0, 2)), 0, 1e-5f);
    StepSeconds(0.5f, 0.01f);
    for (WordBoardCell* c : Found()) EXPECT_NEAR(Lift(c), 0, 1e-5f);
}

// A full board pulses every found cell once and shows a few sparkles, all over within the time
// given (the level-complete popup's wait); afterwards every cell has its own size again.
TEST_F(BoardFeedbackTest, TheCelebrationPulsesAndSparklesAndIsOverInTime) {
    board->ShowWord(Word(level, "CAT"));
    board->ShowWord(Word(level, "CAR"));
    StepSeconds(1);
    std::vector<WordBoardCell*> cells = Found();
    ASSERT_EQ(cells.size(), 5u);
    std::vector<float> own;
    for (WordBoardCell* c : cells) own.push_back(c->transform()->localScale().x);

    const float seconds = 0.5f;
    board->Celebrate(seconds);
    EXPECT_TRUE(board->IsCelebrating());
    SetFrameTime(0.01f);
    std::vector<float> peak(cells.size(), 0);
    int sparklesSeen = 0;
    int frames = 0;
    while (board->IsCelebrating() && frames < 100) {
        Step();
        ++frames;
        for (size_t i = 0; i < cells.size(); ++i) peak[i] = std::max(peak[i], cells[i]->transform()->localScale().x / own[i]);
        sparklesSeen = std::max(sparklesSeen, board->GetComponent<BoardCelebration>()->SparkleCount());
    }
    EXPECT_LT(frames * 0.01f, seconds) << "over before the popup opens";
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(peak[i], 1.05f) << "cell " << i << " pulsed";
        EXPECT_LE(peak[i], 1 + BoardCelebration::PULSE_SCALE + 1e-4f);
        EXPECT_FLOAT_EQ(cells[i]->transform()->localScale().x, own[i]) << "cell " << i << " back at its size";
    }
    EXPECT_EQ(sparklesSeen, BoardCelebration::SPARKLES);
    Step();
    EXPECT_EQ(board->GetComponent<BoardCelebration>()->SparkleCount(), 0);
}

TEST_F(BoardFeedbackTest, ANewLevelCutsTheCelebrationShortAndKeepsTheNewSizes) {
    board->ShowWord(Word(level, "CAT"));
    board->ShowWord(Word(level, "CAR"));
    StepSeconds(1);
    board->Celebrate(0.5f);
    StepSeconds(0.15f, 0.01f);
    ASSERT_TRUE(board->IsCelebrating());
    board->Setup(Level(kCross, kTask));  // a fresh board from the pool mid-pulse
    EXPECT_FALSE(board->IsCelebrating());
    const float size = board->CellAt(0, 0)->transform()->localScale().x;
    StepSeconds(0.5f, 0.01f);
    EXPECT_FLOAT_EQ(board->CellAt(0, 0)->transform()->localScale().x, size);
    EXPECT_FLOAT_EQ(board->CellAt(0, 1)->transform()->localScale().x, size);
}

// Reduced motion: a word entered again brightens without moving, and a full board shows itself
// full without a pulse or a sparkle.
TEST_F(BoardFeedbackTest, WithReducedMotionTheBoardBrightensButNeverMoves) {
    board->ShowWord(Word(level, "CAT"));
    board->ShowWord(Word(level, "CAR"));
    StepSeconds(1);
    Engine::Accessibility::SetReducedMotion(true);
    std::vector<WordBoardCell*> cells = Found();
    std::vector<float> own;
    for (WordBoardCell* c : cells) own.push_back(c->transform()->localScale().x);

    board->ShakeWord(Word(level, "CAT"));
    SetFrameTime(0.01f);
    float lift = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        lift = std::max(lift, Lift(board->GetWordGridCells(Word(level, "CAT"))[1]));
        for (WordBoardCell* c : cells) EXPECT_EQ(c->rect()->anchoredPosition, (Engine::Vector2{0, 0})) << "frame " << i;
    }
    EXPECT_GT(lift, 0.1f) << "the word still brightens";

    board->Celebrate(0.5f);
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_EQ(board->GetComponent<BoardCelebration>()->SparkleCount(), 0);
        for (size_t k = 0; k < cells.size(); ++k) EXPECT_FLOAT_EQ(cells[k]->transform()->localScale().x, own[k]);
    }
    Engine::Accessibility::SetReducedMotion(false);
}
