#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "puzzle_ui/ObjectPool.h"
#include "puzzle_ui/WordBoard.h"
#include "ui_style/Style.h"

namespace Pelloran {

// Keeps its object inside the parent's rect: whenever the sizes change the scale becomes
// min(1, parent width / own width, parent height / own height); never enlarges. Runs with the
// layout, after the content-size fitter on the same object.
class ScaleToFit : public Engine::LayoutController {
public:
    void SetLayout(int axis) override;
    // The scale for a rect of `own` size inside `parent`.
    static float ScaleFor(Engine::Vector2 own, Engine::Vector2 parent);
};

// The board of List levels: every word is its own row of cells; the rows stand in up to
// maxNumberOfColumns columns, and the whole block shrinks to fit the board.
class WordBoardList : public WordBoard {
public:
    int maxNumberOfColumns = 3;
    int preferredWordsPerColumn = 5;
    int spaceBetweenLetters = 5;
    int spaceBetweenRows = 10;
    int spaceBetweenColumns = 20;
    Engine::Prefab wordBoardCellPrefab;

    ObjectPool wordBoardCellPool;
    ObjectPool columnContainerPool;
    ObjectPool rowContainerPool;
    ObjectPool cellContainerPool;
    Engine::Ref<Engine::RectTransform> boardContainer;  // "board_container"
    std::map<std::string, std::vector<Engine::Ref<WordBoardCell>>> wordBoardCells;

    // Words per column for n words: as many columns as needed for preferredWordsPerColumn each, at
    // most maxColumns; the first columns take one word more when the words do not split evenly.
    static std::vector<int> ColumnSplit(int wordCount, int maxColumns, int preferredPerColumn);

    void Initialize() override;
    void Setup(const ActiveLevel& level) override;
    void Clear() override;
    std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData) override;
    std::vector<WordBoardCell*> AllCells() const override;

    // The column containers in board order (for tests and layout checks).
    std::vector<Engine::RectTransform*> Columns() const;
    bool IsInitialized() const { return _initialized; }

private:
    bool _initialized = false;
    Engine::Vector2 _cellSize{Style::Space::CELL_SIDE, Style::Space::CELL_SIDE};
    std::vector<std::string> _wordOrder;
    std::vector<Engine::Ref<Engine::RectTransform>> _columns;
};

}  // namespace Pelloran
