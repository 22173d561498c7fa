/*
 * Runs the real game on its shipped levels and measures laid-out rectangles in world space instead
 * of comparing pictures. The first test reduces the catalogue to one level per distinct board
 * shape, starts each through the GameController singleton, lets a few frames pass and then checks
 * the cells, letters and gaps against the board's own rectangle. The second checks parts of the
 * hint buttons against the canvas. The fixture has to load the screen before either test, because
 * both reach the game through singletons that they expect to find ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/Content.h"
#include "content/dialogs/Dialogs.h"
#include "core/StringManager.h"
#include "dialogs/SafeButton.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/Font.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle_ui/SelectedLetters.h"
#include "menus/UIController.h"
#include "puzzle_ui/WordBoard.h"
#include "puzzle_ui/WordBoardGrid.h"
#include "puzzle_ui/WordBoardList.h"
#include "support/ShippedGame.h"
#include "ui_style/Style.h"

using namespace Engine;

namespace {

// The real game screen on the shipped levels: every level is started and its board measured.
class BoardReadabilityTest : public ShippedGameTest {
protected:
    BoardReadabilityTest() : ShippedGameTest("wi_readable") {}
    void SetUp() override {
        ShippedGameTest::SetUp();
        // A fatal failure inside a helper only leaves that helper. The macro makes it end SetUp
        // too, so no test body runs on a screen that did not load.
        ASSERT_NO_FATAL_FAILURE(LoadHome(true));
        // Start() dereferences this instance without a check of its own, so a missing controller
        // has to end the test here.
        ASSERT_NE(Pelloran::GameController::Instance(), nullptr);
    }

    // What is needed to start a level again and to judge it afterwards. The index is the raw
    // position in the task's LevelDatas, so null entries count towards it. The id serves only the
    // failure messages.
    struct Shipped {
        std::string id;
        std::shared_ptr<Pelloran::CategoryInfo> task;
        int index;
        std::shared_ptr<Pelloran::LevelData> level;
    };
    // One level of every board shape in the catalogue: grids by rows × columns, lists by word
    // count × longest word.
    static std::vector<Shipped> OneLevelPerShape() {
        std::vector<Shipped> out;
        // The first number keeps the two kinds of board apart: a 5×5 grid becomes (0, 5, 5), while
        // a list of five words whose longest has five letters becomes (1, 5, 5). Without it one of
        // them would be taken for a repeat.
        std::set<std::tuple<int, int, int>> seen;
        for (int area = 1; area <= 4; ++area)
            for (const auto& stage : Pelloran::StageCache::GetOrLoad(area))
                for (size_t i = 0; i < stage.task->LevelDatas.size(); ++i) {
                    const auto& level = stage.task->LevelDatas[i];
                    if (!level) continue;
                    size_t longest = 0;
                    for (const auto& w : level->Words()) longest = std::max(longest, w.Word.size());
                    const bool list = level->LevelType() == Pelloran::LevelData::Type::List;
                    const auto shape = list ? std::make_tuple(1, int(level->Words().size()), int(longest))
                                            : std::make_tuple(0, int(level->BoardRows()), int(level->BoardCols()));
                    // insert() reports true only for a shape not met before, so the first level in
                    // area and stage order stands for its shape and later ones are dropped.
                    if (seen.insert(shape).second) out.push_back({level->Id(), stage.task, int(i), level});
                }
        return out;
    }

    // Starts the level and looks its board up after three frames have run. The result is null when
    // there is no board or it is no WordBoard, so callers check it before use.
    Pelloran::WordBoard* Start(const Shipped& s) {
        auto* gc = Pelloran::GameController::Instance();
        gc->StartLevel(s.task, s.index);
        Step(3);
        return dynamic_cast<Pelloran::WordBoard*>(gc->BoardFor(*s.level));
    }

    // A capital's ink height over the font size, measured on the game's font.
    static float InkShare(const std::string& letter) {
        // Only the first byte of the letter is drawn, which suits single-byte capitals; an empty
        // string makes at() throw. At 400 pixels, rounding the ink to whole pixels shifts the
        // share by at most about 0.0025. Ink 280 pixels high gives 0.7. A letter that cannot be
        // drawn gives 0, which fails the size check instead of passing it.
        Font::Bitmap bitmap;
        const int px = 400;
        if (!Font::Default(true).Rasterize(char32_t(letter.at(0)), px, bitmap)) return 0;
        return float(bitmap.height) / float(px);
    }
};

// Yields an empty rectangle when there is no strip. The caller rejects a height of zero, since
// "above the strip" would mean little against such a rectangle.
Rect StripRect() {
    auto* strip = FindObjectOfType<Pelloran::SelectedLetters>(true);
    return strip ? strip->gameObject()->rectTransform()->WorldRect() : Rect{};
}

}  // namespace

TEST_F(BoardReadabilityTest, EveryShippedShapeFillsItsAreaAboveTheStripWithLargeLettersAndListColumnsApart) {
    const std::vector<Shipped> shapes = OneLevelPerShape();
    // An empty or nearly empty catalogue would let the loop below pass without measuring anything.
    ASSERT_GT(shapes.size(), 10u);
    const Rect strip = StripRect();
    ASSERT_GT(strip.height, 0);
    bool sawNineRows = false, sawThirteenWords = false;
    for (const Shipped& s : shapes) {
        Pelloran::WordBoard* board = Start(s);
        ASSERT_NE(board, nullptr) << s.id;
        const std::vector<Pelloran::WordBoardCell*> cells = board->AllCells();
        ASSERT_FALSE(cells.empty()) << s.id;
        const Rect area = board->rectTransform()->WorldRect();
        const bool list = s.level->LevelType() == Pelloran::LevelData::Type::List;
        sawNineRows |= !list && s.level->BoardRows() >= 9;
        sawThirteenWords |= list && s.level->Words().size() >= 13;
        // Holds the height of the last cell visited. The checks after the loop use it for the
        // whole board, which relies on one board's cells sharing one size.
        float side = 0;
        for (Pelloran::WordBoardCell* cell : cells) {
            const Rect r = cell->rect()->WorldRect();
            side = r.height;
            // Inside the board's area, and clear of the strip below it.
            EXPECT_GE(r.yMin(), strip.yMax()) << s.id << ": a cell reaches under the strip";
            // The half unit on each side of the area absorbs floating-point rounding in the
            // layout; the strip check above allows none.
            EXPECT_GE(r.yMin(), area.yMin() - 0.5f) << s.id;
            EXPECT_LE(r.yMax(), area.yMax() + 0.5f) << s.id;
            EXPECT_GE(r.xMin(), area.xMin() - 0.5f) << s.id;
            EXPECT_LE(r.xMax(), area.xMax() + 0.5f) << s.id;
            // The letter's ink, at the size it is drawn, is at least 60 % of the cell's side.
            Text* text = cell->letterText.Get();
            // WorldRect includes the scaling of the parents and sizeDelta does not, so their ratio
            // is the scale the cell is drawn at. A cell of 100 that measures 80 gives 0.8, and a
            // font size of 90 then counts as 72. With an ink share of 0.7 that is 50.4 of ink,
            // enough for 60 % of 80, which is 48.
            const float scale = r.height / cell->rect()->sizeDelta.y;
            const float fontSize = text->fontSize * scale;
            EXPECT_GE(InkShare(cell->Letter()) * fontSize, Style::Type::BOARD_LETTER_SHARE * r.height)
                << s.id << " letter " << cell->Letter() << " in a cell of " << r.height;
            // Large enough to count as large text, which the found cells' fills are made for.
            EXPECT_GE(fontSize, Style::Type::BOARD_LETTER_MIN - 0.01f) << s.id;
            EXPECT_EQ(text->fontStyle, FontStyle::Bold);
        }
        if (!list) {
            // A grid takes the largest cell the whole area allows on its tighter side.
            auto* grid = dynamic_cast<Pelloran::WordBoardGrid*>(board);
            ASSERT_NE(grid, nullptr);
            const float rows = float(s.level->BoardRows()), cols = float(s.level->BoardCols());
            // A side holding n cells has n - 1 gaps between them. With a height of 900, nine rows
            // and a spacing of 10, a cell may be (900 - 80) / 9 = 91.1 high; with a width of 600
            // and seven columns it may be 540 / 7 = 77.1 wide. The smaller wins, unless
            // maxCellSize is smaller still.
            const float want = std::min({grid->maxCellSize, (area.height - grid->cellSpacing * (rows - 1)) / rows,
                                         (area.width - grid->cellSpacing * (cols - 1)) / cols});
            EXPECT_NEAR(side, want, 0.5f) << s.id;
            continue;
        }
        // Columns read apart: the gap between neighbours is at least half a cell.
        auto* listBoard = dynamic_cast<Pelloran::WordBoardList*>(board);
        ASSERT_NE(listBoard, nullptr);
        const std::vector<RectTransform*> columns = listBoard->Columns();
        // Each column is compared with the one to its left, so a list with a single column has no
        // gap to check.
        for (size_t c = 1; c < columns.size(); ++c) {
            // A column is as wide as its longest word; measure from its last cell's right edge.
            float rightEdge = columns[c - 1]->WorldRect().xMin();
            // Cells of columns further left pass this test too, but they cannot raise the maximum
            // beyond the neighbour's last cell.
            for (Pelloran::WordBoardCell* cell : cells)
                if (cell->rect()->WorldRect().xMax() <= columns[c]->WorldRect().xMin() + 0.5f)
                    rightEdge = std::max(rightEdge, cell->rect()->WorldRect().xMax());
            // The search starts at the column's far edge and moves left to its first cell. Cells
            // of later columns also qualify but lie further right, so the minimum ignores them.
            // With cells of 60, edges at 200 and 235 leave a gap of 35, above the required 30.
            float leftEdge = columns[c]->WorldRect().xMax();
            for (Pelloran::WordBoardCell* cell : cells)
                if (cell->rect()->WorldRect().xMin() >= columns[c]->WorldRect().xMin() - 0.5f)
                    leftEdge = std::min(leftEdge, cell->rect()->WorldRect().xMin());
            EXPECT_GE(leftEdge - rightEdge, 0.5f * side) << s.id << ": columns " << c - 1 << " and " << c;
        }
        // The block fills the board on its tighter side (shrink-to-fit only ever scales down).
        const Rect block = listBoard->boardContainer.Get()->WorldRect();
        const float scale = listBoard->boardContainer.Get()->localScale().x;
        EXPECT_LE(scale, 1.0f);
        // At full scale the block may be smaller than the board both ways. Once it has been
        // shrunk, one of its sides has to meet the board's within one unit, or it was shrunk
        // further than needed.
        if (scale < 1.0f) {
            EXPECT_TRUE(std::abs(block.width - area.width) < 1 || std::abs(block.height - area.height) < 1) << s.id;
        }
    }
    // These two flags prove that the tallest grids and longest lists were really measured; a
    // catalogue without them would otherwise pass unnoticed.
    EXPECT_TRUE(sawNineRows) << "no 9-row grid among the shipped levels";
    EXPECT_TRUE(sawThirteenWords) << "no 13-word list among the shipped levels";
}

TEST_F(BoardReadabilityTest, PriceTagsAndCaptionsStayInsideTheCanvas) {
    auto* ui = Pelloran::UIController::Instance();
    ASSERT_NE(ui, nullptr);
    const Vector2 canvas = UISystem::CanvasSize();
    std::vector<Engine::Button*> buttons{ui->hintButton.Get(), ui->multiHintButton.Get(), ui->targetHintButton.Get()};
    for (auto* b : buttons) {
        ASSERT_NE(b, nullptr);
        // The parts are looked up by child name, so renaming one in the button's hierarchy fails
        // here. The cast below is unchecked and relies on both being RectTransforms.
        for (const char* part : {"Tag", "Caption"}) {
            Transform* t = b->transform()->Find(part);
            ASSERT_NE(t, nullptr) << part;
            const Rect r = static_cast<RectTransform*>(t)->WorldRect();
            EXPECT_GE(r.xMin(), 0) << b->gameObject()->name << " " << part;
            EXPECT_LE(r.xMax(), canvas.x) << b->gameObject()->name << " " << part;
            EXPECT_GE(r.yMin(), 0) << b->gameObject()->name << " " << part;
            EXPECT_LE(r.yMax(), canvas.y) << b->gameObject()->name << " " << part;
        }
    }
}
