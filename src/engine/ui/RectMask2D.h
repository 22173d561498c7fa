#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

// Clips everything below it to its rectangle (drawing and raycasts); for scroll viewports.
class RectMask2D : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Mask; }
};

}  // namespace Engine
