#pragma once
#include "engine/Transform.h"
#include "menus/UIController.h"
#include "screens/Screen.h"

// The screens of the Home scene; each fills a screen the scene has made.
namespace Content {

// "main": the title, where the player is on the island, Play and the settings button.
void BuildMainScreen(Quarnell::Screen* screen, Pelloran::UIController* ui);

// The home screen's daily puzzle panel: today's puzzle, the calendar, the streak.
void BuildDailyHomePanel(Quarnell::Screen* screen);
// The ladder's button at the bottom left of the home screen, shown once the ladder is open.
void BuildLadderHomeButton(Quarnell::Screen* screen);

// "game": the top bar, the board, the selection strip, the wheel and the buttons beside it; adds
// the game controller under `sceneRoot` and wires it and the menu controller's game parts to them.
void BuildGameScreen(Quarnell::Screen* screen, Engine::Transform* sceneRoot, Pelloran::UIController* ui);

// "pack": the task list's place (handed to the menu controller) and the free-coins button.
void BuildPackScreen(Quarnell::Screen* screen, Pelloran::UIController* ui);
// "level": the grid the menu controller fills with the current task's levels.
void BuildLevelScreen(Quarnell::Screen* screen, Pelloran::UIController* ui);
// The top bar over the menu screens: the back button and the level list's captions.
void BuildMenuTopBar(Engine::Transform* parent, Pelloran::UIController* ui);

}  // namespace Content
