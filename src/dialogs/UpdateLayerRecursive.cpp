/*
 * Walks a transform tree recursively, setting each object's layer before its children's; a null
 * transform ends the call.
 */
#include "dialogs/UpdateLayerRecursive.h"

#include "engine/GameObject.h"

namespace Mivaro {

void UpdateLayerRecursive(Engine::Transform* transform, int layerId) {
    if (!transform) return;
    transform->gameObject()->layer = layerId;
    for (const auto& child : transform->children()) UpdateLayerRecursive(child->transform(), layerId);
}

}  // namespace Mivaro
