#pragma once
#include "engine/Scene.h"

namespace Content {

// The "Island" scene: one finished area (IslandScene::AreaId) with every task object rebuilt, its
// name, and the back button to "Home". Q and E turn the view.
void BuildIslandScene(Engine::Scene& scene);

}  // namespace Content
