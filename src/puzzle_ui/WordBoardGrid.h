#pragma once
#include <vector>

#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "puzzle_ui/ObjectPool.h"
#include "puzzle_ui/WordBoard.h"

namespace Pelloran {

// The crossword board of Grid levels: one placement per board position, laid out by a grid, and
// a cell wherever a word passes; crossing words share the cell at their crossing.
class WordBoardGrid : public WordBoard {
public:
    float maxCellSize = 200;
    float cellSpacing = 10;
    Engine::Prefab wordBoardCellPrefab;

    ObjectPool cellPlacementPool;
    ObjectPool wordBoardCellPool;
    Engine::Ref<Engine::RectTransform> boardContainer;  // "board_container"
    float gridCellSize = 0;
    // rows × cols; a placement everywhere, a cell only where a word passes.
    std::vector<std::vector<Engine::Ref<Engine::GameObject>>> cellPlacements;
    std::vector<std::vector<Engine::Ref<WordBoardCell>>> wordBoardCells;

    // Cell side for a board of width × height holding rows × cols cells.
    static float CellSizeFor(float width, float height, int rows, int cols, float maxCellSize, float cellSpacing);

    void Initialize() override;
    void Setup(const ActiveLevel& level) override;
    void Clear() override;
    std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData) override;
    std::vector<WordBoardCell*> AllCells() const override;

    // The cell at a board position, or nullptr where no word passes.
    WordBoardCell* CellAt(int row, int col) const;
    bool IsInitialized() const { return _initialized; }

private:
    WordBoardCell* GetOrMakeCell(int row, int col);

    bool _initialized = false;
};

}  // namespace Pelloran
