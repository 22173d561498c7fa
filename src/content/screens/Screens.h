#pragma once
#include "engine/Transform.h"
#include "screens/Screen.h"

// The screens of the Home scene; each fills a screen the scene has made.
namespace Content {

// "main": the title, where the player is on the island, and Play.
void BuildMainScreen(Quarnell::Screen* screen);

// "game": the top bar, the board, the selection strip, the wheel and the buttons beside it; adds
// the game controller under `sceneRoot` and wires it to them.
void BuildGameScreen(Quarnell::Screen* screen, Engine::Transform* sceneRoot);

// "pack" and "level", whose menus come later: a titled panel and the back button.
void BuildPackScreen(Quarnell::Screen* screen);
void BuildLevelScreen(Quarnell::Screen* screen);
// The titled panel and back button they share; `titleKey` is a string-table key.
void BuildTitledScreen(Quarnell::Screen* screen, const char* titleKey);

}  // namespace Content
