/*
 * Builds a single quad with the bottom colour on its lower corners and the top colour on its upper
 * ones, leaving the blend to vertex interpolation.
 */
#include "engine/ui/Gradient.h"

namespace Engine {

void Gradient::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = rectTransform()->rect();
    Color t = top * color, b = bottom * color;
    int a = vh.AddVert({r.xMin(), r.yMin()}, b);
    int c = vh.AddVert({r.xMin(), r.yMax()}, t);
    int d = vh.AddVert({r.xMax(), r.yMax()}, t);
    int e = vh.AddVert({r.xMax(), r.yMin()}, b);
    vh.AddQuad(a, c, d, e);
}

}  // namespace Engine
