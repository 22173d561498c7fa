#pragma once
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "puzzle_ui/CoinController.h"
#include "puzzle_ui/LetterWheel.h"
#include "puzzle_ui/SelectedLetters.h"
#include "puzzle_ui/WordBoardGrid.h"
#include "puzzle_ui/WordBoardList.h"

// The templates of the word game's parts: each builds a component with its look under `parent`.
// Content.cpp registers the ones loaded by resource path.
namespace Content {

// One wheel letter: a LetterUI with a round indicator (hidden) and a centred letter.
Engine::GameObject* BuildLetterUI(Engine::Transform* parent);

// One board cell: a rounded white square at 60 % with a soft shadow (the empty cell), the
// task-coloured fill (hidden until found), a gold coin marker (hidden until given a coin) and the
// letter (hidden while blank); a button on the square raises the cell's click.
Engine::GameObject* BuildWordBoardCell(Engine::Transform* parent);

// The wheel: the white disc that takes the touches, the selection line in the task colour, the
// letter template and the size table for three to seven letters. Initialize() is left to the
// game controller.
Pelloran::LetterWheel* BuildLetterWheel(Engine::Transform* parent);

// The selection strip: a task-coloured pill behind the selected letters, hidden while empty.
Pelloran::SelectedLetters* BuildSelectedLetters(Engine::Transform* parent);

// The boards, stretched over `parent`, with the cell template; the game controller initialises
// them.
Pelloran::WordBoardGrid* BuildWordBoardGrid(Engine::Transform* parent);
Pelloran::WordBoardList* BuildWordBoardList(Engine::Transform* parent);

// The layer the reward coins fly on, stretched over `parent` (put it last, above the board, so
// the coins fly over everything); it takes no touches.
Pelloran::CoinController* BuildCoinController(Engine::Transform* parent);

}  // namespace Content
