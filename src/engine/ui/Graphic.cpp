/*
 * Builds and caches the triangle meshes that UI graphics are drawn from. GetMesh compares the
 * current rect, colour and scale with those of the last build; on a difference it empties the
 * mesh, has OnPopulateMesh refill it through VertexHelper and calls OnMeshBuilt so a subclass can
 * record its own parameters.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace Engine {

RectTransform* UIBehaviour::rectTransform() const { return gameObject()->rectTransform(); }

void VertexHelper::Clear() {
    _verts.clear();
    _indices.clear();
    _batches.clear();
    _texture = 0;
}

int VertexHelper::AddVert(Vector2 pos, Color color, Vector2 uv) {
    _verts.push_back({pos, color, uv});
    return int(_verts.size()) - 1;
}

void VertexHelper::SetTexture(TextureId texture) { _texture = texture; }

void VertexHelper::AddTriangle(int a, int b, int c) {
    // A batch opens only when a triangle arrives with another texture than the last batch. Two
    // quads without texture and then one with texture 5 give batches of 12 indices from 0 and 6
    // from 12.
    if (_batches.empty() || _batches.back().texture != _texture)
        _batches.push_back({_texture, int(_indices.size()), 0});
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _batches.back().indexCount += 3;
}

Rect VertexHelper::Bounds() const {
    if (_verts.empty()) return {};
    // Starting at the first vertex keeps the origin out of the bounds when the mesh lies away from
    // it.
    float x0 = _verts[0].position.x, x1 = x0, y0 = _verts[0].position.y, y1 = y0;
    for (auto& v : _verts) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Corners run clockwise from the upper left; v grows downwards while y grows upwards.
    int a = vh.AddVert({r.xMin(), r.yMax()}, color, {0, 0});
    vh.AddVert({r.xMax(), r.yMax()}, color, {1, 0});
    vh.AddVert({r.xMax(), r.yMin()}, color, {1, 1});
    vh.AddVert({r.xMin(), r.yMin()}, color, {0, 1});
    vh.AddQuad(a, a + 1, a + 2, a + 3);
}

bool Graphic::Raycast(Vector2 canvasPoint) {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(canvasPoint);
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

float Graphic::PixelScale() { return UISystem::CanvasScale(); }

const VertexHelper& Graphic::GetMesh(float drawnScale) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Only snapping graphics depend on the drawn scale. At a pixel scale of 2 drawn at 0.5 they
    // build for 1, while others stay at 2 and need no rebuild as they are scaled.
    const float drawn = SnapsToPixels() && drawnScale > 0 ? drawnScale : 1;
    float s = PixelScale() * drawn;
    if (_dirty || !(r == _builtRect) || !(color == _builtColor) || s != _builtScale || MeshParametersChanged()) {
        // Set before OnPopulateMesh, which may read it through DrawnScale.
        _drawnScale = drawn;
        _mesh.Clear();
        OnPopulateMesh(_mesh);
        _builtRect = r;
        _builtColor = color;
        _builtScale = s;
        _dirty = false;
        OnMeshBuilt();
    }
    return _mesh;
}

}  // namespace Engine
