#pragma once
#include "engine/ui/Graphic.h"

namespace Mivaro {

// An invisible touch catcher: draws nothing, but takes every touch inside its rectangle while it
// is enabled and a raycast target.
class EmptyUI : public Engine::Graphic {
public:
    void OnPopulateMesh(Engine::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace Mivaro
