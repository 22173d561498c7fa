#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace Engine {

class Canvas;

// Base of the UI components the UI system looks for while it walks the tree.
class UIBehaviour : public Component {
public:
    enum class Kind { Other, Graphic, CanvasGroup, Canvas, Mask };
    virtual Kind uiKind() const { return Kind::Other; }
    UIBehaviour* AsUIBehaviour() override { return this; }
    RectTransform* rectTransform() const;
};

// A mesh in a graphic's local space (pivot at the origin, y up), split into runs by texture.
class VertexHelper {
public:
    struct Vert {
        Vector2 position;
        Color color;
        Vector2 uv;
    };
    struct Batch {
        TextureId texture = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    void Clear();
    // Adds a vertex; returns its index.
    int AddVert(Vector2 pos, Color color, Vector2 uv = {});
    void AddTriangle(int a, int b, int c);
    // Two triangles a-b-c and a-c-d. Rectangles given upper-left, upper-right, lower-right,
    // lower-left are drawn by SDL's software renderer as fills and blits, far faster.
    void AddQuad(int a, int b, int c, int d) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    // Triangles added from now on sample `texture` (0: solid colour).
    void SetTexture(TextureId texture);
    int currentVertCount() const { return int(_verts.size()); }
    int currentIndexCount() const { return int(_indices.size()); }

    const std::vector<Vert>& vertices() const { return _verts; }
    std::vector<Vert>& vertices() { return _verts; }
    const std::vector<int>& indices() const { return _indices; }
    const std::vector<Batch>& batches() const { return _batches; }
    // Bounds of every vertex (zero rect when empty).
    Rect Bounds() const;

private:
    std::vector<Vert> _verts;
    std::vector<int> _indices;
    std::vector<Batch> _batches;
    TextureId _texture = 0;
};

// Something the UI draws: builds its mesh in OnPopulateMesh; the mesh is cached until the rect,
// the colour or a subclass's own parameters change (or SetVerticesDirty is called).
class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Kind uiKind() const override { return Kind::Graphic; }

    // Builds the mesh in local space. The default is one quad over the rect in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);
    void SetVerticesDirty() { _dirty = true; }
    // Whether a point in canvas space hits this graphic (inside its rect by default).
    virtual bool Raycast(Vector2 canvasPoint);

    // A colour multiplied in at draw time (buttons' pressed and disabled states), leaving `color` alone.
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // The cached mesh, rebuilt first when something changed. `drawnScale`: canvas units per local
    // unit where it is drawn (uniform and unrotated; else 1), which a graphic that snaps to pixels
    // is laid out for (text rasterised at the size it is drawn at).
    const VertexHelper& GetMesh(float drawnScale = 1);
    bool meshDirty() const { return _dirty; }

protected:
    // Subclasses report changes of their own mesh parameters here (compared against what they
    // recorded in OnMeshBuilt).
    virtual bool MeshParametersChanged() const { return false; }
    virtual void OnMeshBuilt() {}
    // Window pixels per canvas unit, for pixel-exact tessellation and text.
    static float PixelScale();
    // The drawn scale the mesh is built for (1 unless it snaps to pixels).
    float DrawnScale() const { return _drawnScale; }

public:
    // Whether the mesh is laid on whole window pixels when drawn unrotated (text: crisp glyphs
    // and 1:1 blits).
    virtual bool SnapsToPixels() const { return false; }
    // The opacity of the most opaque part it draws (the drawing skips a graphic at 0): the fill's.
    virtual float DrawnAlpha() const { return color.a; }
    // Whether it is one flat colour over its whole rect (no texture, no rounding): such a fill
    // that is see-through and covers the whole canvas (a dim behind a popup) shades the bars too.
    virtual bool FlatFill() const { return false; }

protected:

private:
    VertexHelper _mesh;
    bool _dirty = true;
    Rect _builtRect;
    Color _builtColor;
    float _builtScale = 0;
    float _drawnScale = 1;
    Color _tint = Color::White();
};

}  // namespace Engine
