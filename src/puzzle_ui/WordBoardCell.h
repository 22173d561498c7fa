#pragma once
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "puzzle_ui/WordBoard.h"

namespace Pelloran {

// The look of a board cell. The class itself (WordBoardCell) lives with the board logic in
// WordBoard.h beside it; this is its template.
inline constexpr const char* WORD_BOARD_CELL_PREFAB = "Prefab/WordBoardCell";
// Side of the template's square; boards scale the cell to the side they need.
inline constexpr float WORD_BOARD_CELL_SIZE = 200.0f;
// Letter size: 60 % of the side.
inline constexpr float WORD_BOARD_CELL_FONT_SIZE = WORD_BOARD_CELL_SIZE * 0.6f;
// Corner radius of the cell and of its coloured fill.
inline constexpr float WORD_BOARD_CELL_RADIUS = 28.0f;
// Diameter of the coin marker.
inline constexpr float WORD_BOARD_COIN_SIZE = 76.0f;

// One cell under `parent`: a rounded white square at 60 % with a soft shadow (the empty cell), the
// task-coloured fill (hidden until found), a gold coin marker (hidden until given a coin) and the
// letter (hidden while blank); a button on the square raises the cell's click.
Engine::GameObject* BuildWordBoardCell(Engine::Transform* parent);
// The template as a prefab, under WORD_BOARD_CELL_PREFAB.
Engine::Prefab WordBoardCellPrefab();

}  // namespace Pelloran
