#pragma once
#include <string>

#include "engine/Scene.h"

namespace Content {

// The "Home" scene: menus, the word game and the island view of the current area.
void BuildHomeScene(Engine::Scene& scene);
// The state of the Home scene as one JSON line (for scripted play).
std::string DescribeHomeState();

}  // namespace Content
