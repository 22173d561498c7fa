#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

// A vertical two-colour gradient over its rect, tinted by the graphic's colour.
class Gradient : public Graphic {
public:
    Color top = Color::White();
    Color bottom = Color::White();
    void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace Engine
