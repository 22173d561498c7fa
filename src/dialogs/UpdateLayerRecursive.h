#pragma once
#include "engine/Transform.h"

namespace Mivaro {

// Puts an object and all its descendants (depth first) on a rendering layer.
void UpdateLayerRecursive(Engine::Transform* transform, int layerId);

}  // namespace Mivaro
