#pragma once
#include "engine/Transform.h"

namespace Content {

// Builds the screen and popup framework of the "Home" scene under `canvasRoot`: the screens
// "main", "pack", "game" and "level" (a titled panel each, a back button on all but "main", a
// button to the next one) under a ScreenManager, and the popup "settings" under a PopupManager.
// Works under an active or an inactive root: the managers wake when the root does.
void BuildFrameworkScreens(Engine::Transform* canvasRoot);

}  // namespace Content
