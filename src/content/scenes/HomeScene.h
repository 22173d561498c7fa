#pragma once
#include "engine/Scene.h"

namespace Content {

// The "Home" scene: menus, the word game and the island view of the current area.
void BuildHomeScene(Engine::Scene& scene);

}  // namespace Content
