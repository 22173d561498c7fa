#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {

// A filled shape: a rectangle, a rounded rectangle or a circle (an ellipse in the rect), solid or
// textured, optionally filled part way (sliders, bars), with an optional soft shadow and outline.
class Image : public Graphic, public ILayoutElement {
public:
    ILayoutElement* AsLayoutElement() override { return this; }
    enum class Shape { Rect, RoundedRect, Circle };
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class FillOrigin { Left, Right, Bottom, Top };

    struct Shadow {
        bool enabled = false;
        Color color{0, 0, 0, 0.2f};
        Vector2 offset{0, -8};  // canvas units, y up: below the shape
        float softness = 16;    // width of the fade at the edge
        bool operator==(const Shadow&) const = default;
    };
    struct Outline {
        bool enabled = false;
        Color color = Color::Black();
        float width = 4;        // drawn inside the shape's edge
        bool only = false;      // the outline alone, no fill, at its own opacity (a focus ring)
        bool operator==(const Outline&) const = default;
    };

    Shape shape = Shape::Rect;
    float cornerRadius = 0;     // RoundedRect; clamped to half the shorter side
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;  // Left/Bottom: from the start; Right/Top: from the end
    float fillAmount = 1;       // 0..1, Filled only
    bool preserveAspect = false;  // a texture keeps its aspect inside the rect
    Shadow shadow;
    Outline outline;

    // Loads a PNG by resource path (cached per path); a missing or bad file is logged and the image
    // draws as a solid shape. An SVG is rasterised at the size the image takes on the screen (cached
    // per size, so it stays sharp at every window size and is not redrawn while only scaled).
    void SetTexture(const std::string& resourcePath);
    // Uses a texture made elsewhere (the caller keeps it alive).
    void SetTexture(TextureInfo texture);
    void ClearTexture();
    const std::string& texturePath() const { return _texturePath; }
    TextureInfo texture() const { return _texture; }
    // Sizes the rect to the texture's pixel size.
    void SetNativeSize();
    // Convenience for the common panel look.
    void SetRounded(float radius) {
        shape = Shape::RoundedRect;
        cornerRadius = radius;
    }

    void OnPopulateMesh(VertexHelper& vh) override;
    // An outline alone shows at its own opacity.
    float DrawnAlpha() const override { return outline.enabled && outline.only ? outline.color.a : color.a; }
    bool Raycast(Vector2 canvasPoint) override;

    bool FlatFill() const override { return shape == Shape::Rect && !_texture.id && type == Type::Simple && !shadow.enabled; }
    float preferredWidth() override { return float(_texture.width); }
    float preferredHeight() override { return float(_texture.height); }

    // Points of a corner arc for a radius given in window pixels: few for small corners.
    static int CornerSegments(float radiusPixels);

protected:
    bool MeshParametersChanged() const override;
    void OnMeshBuilt() override;

private:
    struct Params {
        Shape shape;
        float cornerRadius;
        Type type;
        FillMethod fillMethod;
        FillOrigin fillOrigin;
        float fillAmount;
        bool preserveAspect;
        Shadow shadow;
        Outline outline;
        TextureId texture;
        bool operator==(const Params&) const = default;
    };
    Params Current() const;
    void EmitPieces(VertexHelper& vh, const std::vector<Vector2>& convex, Rect uvRect, Color c, float px);
    void EmitFilled(VertexHelper& vh, Rect r, float radius, int segs, const std::vector<Vector2>& outline, Color c,
                    float px);
    std::string _texturePath;
    TextureInfo _texture;
    bool _ownTexture = false;  // loaded by path (reloaded when the texture caches reset)
    bool _vector = false;      // an SVG: loaded at the drawn pixel size
    int _vectorWidth = 0, _vectorHeight = 0;  // the pixel size it was loaded at
    uint64_t _textureGeneration = 0;
    Params _built{};
};

}  // namespace Engine
