/*
 * Lays out a crossword board: Setup fits the cell side to the board's rect, fills a rows by cols
 * grid with pooled placements, then hangs a pooled letter cell on the positions that words pass
 * through. The placement and cell tables are indexed [row][col] and get the same shape, so one
 * bounds check serves both. Clear returns the objects to their pools and empties the tables before
 * each refill, and progress is restored last, when the cells exist and layout has run.
 */
#include "puzzle_ui/WordBoardGrid.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "puzzle/GameController.h"
#include "ui_style/Style.h"
#include "ui_style/Contrast.h"

namespace Pelloran {

namespace {
// A bare rect without graphics; the grid layout gives it its size and position.
Engine::GameObject* BuildPlacement(Engine::Transform* parent) {
    return Engine::GameObject::CreateUI("cell_template", parent);
}
}  // namespace

float WordBoardGrid::CellSizeFor(float width, float height, int rows, int cols, float maxSize, float spacing) {
    if (rows < 1 || cols < 1) return 0;
    // The gaps are taken off before dividing. For 900 x 1000 with 5 rows, 4 columns, spacing 10
    // and a maximum of 200, the height allows (1000 - 40) / 5 = 192 and the width (900 - 30) / 4 =
    // 217.5, so the side is 192. If the gaps alone exceed the rect, the result is 0 instead of
    // negative.
    const float byHeight = (height - spacing * float(rows - 1)) / float(rows);
    const float byWidth = (width - spacing * float(cols - 1)) / float(cols);
    return std::max(0.0f, std::min({maxSize, byHeight, byWidth}));
}

void WordBoardGrid::Initialize() {
    // Setup calls this for every level; a second pass would replace the pools and add another
    // container.
    if (_initialized) return;
    _initialized = true;
    Engine::Transform* idle = ObjectPool::CreatePoolContainer(transform(), "pool_container");
    // Objects parked under an inactive parent stay hidden while they wait in the pool.
    idle->gameObject()->SetActive(false);
    cellPlacementPool = ObjectPool(Engine::Prefab{"cell_template", &BuildPlacement}, 9, idle);
    wordBoardCellPool = ObjectPool(wordBoardCellPrefab, 9, idle);

    Engine::GameObject* container = Engine::GameObject::CreateUI("board_container", transform(), false);
    Engine::RectTransform* rt = container->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // The size starts at zero because the fitter below sets it to what the grid needs.
    rt->sizeDelta = {0, 0};
    auto* grid = container->AddComponent<Engine::GridLayoutGroup>();
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->childAlignment = Engine::TextAnchor::MiddleCenter;
    auto* fitter = container->AddComponent<Engine::ContentSizeFitter>();
    fitter->horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    container->SetActive(true);
    boardContainer = rt;
}

void WordBoardGrid::Setup(const ActiveLevel& level) {
    Initialize();
    // Runs before the level is checked, so a level without data leaves an empty board and not the
    // previous one.
    Clear();
    if (!level.levelData) return;
    const LevelData& data = *level.levelData;
    // Clamped because a negative count would turn into a huge size in the size_t conversions
    // below.
    const int rows = std::max(0, int(data.BoardRows()));
    const int cols = std::max(0, int(data.BoardCols()));
    Engine::RectTransform* container = boardContainer.Get();
    if (!container || rows == 0 || cols == 0) return;

    const Engine::Vector2 size = rectTransform() ? rectTransform()->size() : Engine::Vector2{};
    gridCellSize = CellSizeFor(size.x, size.y, rows, cols, maxCellSize, cellSpacing);
    auto* grid = container->gameObject()->GetComponent<Engine::GridLayoutGroup>();
    grid->constraintCount = cols;
    grid->spacing = {cellSpacing, cellSpacing};
    grid->cellSize = {gridCellSize, gridCellSize};

    cellPlacements.assign(size_t(rows), std::vector<Engine::Ref<Engine::GameObject>>(size_t(cols)));
    wordBoardCells.assign(size_t(rows), std::vector<Engine::Ref<WordBoardCell>>(size_t(cols)));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Engine::GameObject* placement = cellPlacementPool.GetObject(true, container);
            if (!placement) continue;
            // The grid places children by sibling order, and pooled objects may come back in
            // another order. Moving each one to the end keeps them row by row, matching the table
            // indices.
            placement->transform()->SetAsLastSibling();
            placement->name = "cell_" + std::to_string(r) + "_" + std::to_string(c);
            cellPlacements[size_t(r)][size_t(c)] = placement;
        }
    }

    const GameController* gc = GameController::Instance();
    // Coins are left off when the level was completed earlier. Without a controller the level
    // counts as not completed.
    const bool completedBefore = gc && gc->IsLevelCompleted(data);
    const Engine::Color color = level.categoryInfo ? level.categoryInfo->color : Style::Palette::TASK;
    for (const WordData& word : data.Words()) {
        const int n = int(word.Word.size());
        for (int i = 0; i < n; ++i) {
            WordBoardCell* cell = GetOrMakeCell(word.RowOf(i), word.ColOf(i));
            if (!cell) continue;
            cell->SetLetter(word.Word.substr(size_t(i), 1));
            cell->SetBackgroundColor(Style::LetterFill(color));
            // A shared cell gets its coin if either crossing word lists it, and the HasCoin test
            // keeps the second word from giving it again.
            if (!cell->HasCoin && !completedBefore && word.CoinIndices &&
                std::find(word.CoinIndices->begin(), word.CoinIndices->end(), i) != word.CoinIndices->end())
                cell->SetHasCoin(true);
        }
    }
    Engine::LayoutRebuilder::ForceRebuild(rectTransform());
    ShowFoundWords(level);
}

WordBoardCell* WordBoardGrid::GetOrMakeCell(int row, int col) {
    if (row < 0 || col < 0 || size_t(row) >= wordBoardCells.size() || size_t(col) >= wordBoardCells[size_t(row)].size())
        return nullptr;  // a word outside the board: broken level data
    auto& slot = wordBoardCells[size_t(row)][size_t(col)];
    // The first word through a position makes the cell and later words get the same one. ResetCell
    // is skipped for them, so a coin already given survives.
    if (WordBoardCell* cell = slot.Get()) return cell;
    Engine::GameObject* placement = cellPlacements[size_t(row)][size_t(col)].Get();
    if (!placement) return nullptr;
    Engine::GameObject* object = wordBoardCellPool.GetObject(true, placement->transform());
    WordBoardCell* cell = object ? object->GetComponent<WordBoardCell>() : nullptr;
    if (!cell) return nullptr;
    ResetCell(cell, row, col);
    Engine::RectTransform* rt = cell->rect();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // The cell is scaled rather than resized, so letter, corners and coin shrink in proportion: a
    // 200 template in a 192 grid gets scale 0.96.
    const float side = std::max(rt->sizeDelta.x, rt->sizeDelta.y);
    const float scale = side > 0 ? gridCellSize / side : 1.0f;
    rt->SetLocalScale({scale, scale, 1});
    slot = cell;
    return cell;
}

void WordBoardGrid::Clear() {
    // The shake must end first, while its cells still belong to this board and can be put back in
    // place.
    StopShake();
    cellPlacementPool.ReturnAllObjectsToPool();
    wordBoardCellPool.ReturnAllObjectsToPool();
    cellPlacements.clear();
    wordBoardCells.clear();
}

std::vector<WordBoardCell*> WordBoardGrid::GetWordGridCells(const WordData& wordData) {
    std::vector<WordBoardCell*> out;
    const int n = int(wordData.Word.size());
    out.reserve(size_t(std::max(n, 0)));
    // Positions without a cell add a nullptr, so entry i still belongs to letter i; callers must
    // check each entry.
    for (int i = 0; i < n; ++i) out.push_back(CellAt(wordData.RowOf(i), wordData.ColOf(i)));
    return out;
}

WordBoardCell* WordBoardGrid::CellAt(int row, int col) const {
    if (row < 0 || col < 0 || size_t(row) >= wordBoardCells.size() || size_t(col) >= wordBoardCells[size_t(row)].size())
        return nullptr;
    return wordBoardCells[size_t(row)][size_t(col)].Get();
}

std::vector<WordBoardCell*> WordBoardGrid::AllCells() const {
    std::vector<WordBoardCell*> out;
    // Unlike GetWordGridCells this skips empty positions, and a crossing cell appears once.
    for (auto& row : wordBoardCells)
        for (auto& ref : row)
            if (WordBoardCell* cell = ref.Get()) out.push_back(cell);
    return out;
}

}  // namespace Pelloran
