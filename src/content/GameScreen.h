#pragma once
#include <string>

#include "engine/Transform.h"
#include "screens/Screen.h"

namespace Content {

// Fills the "game" screen: the top bar, the board, the selection strip, the wheel and the
// buttons beside it; adds the game controller under `sceneRoot` and wires it to them.
void BuildGameScreen(Quarnell::Screen* screen, Engine::Transform* sceneRoot);

// The game's state as one JSON line: screen, popups, buttons, level, wheel, coins, position,
// extra words.
std::string DescribeGameState();

}  // namespace Content
