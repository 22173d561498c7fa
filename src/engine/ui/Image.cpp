/*
 * Builds the mesh for a rectangle, rounded rectangle or ellipse, and tests whether a point hits
 * it. OnPopulateMesh first settles the texture and the drawn rect, then emits the shadow, and over
 * it the fill and outline. Shapes are convex point lists: fills are cut into pieces, clipped for a
 * partial fill and turned into vertices by Fan, while outlines and soft shadow edges are bands
 * made by Ring. OnMeshBuilt keeps the parameters of the last build, which MeshParametersChanged
 * compares with the current ones, together with the texture generation for textures loaded by
 * path.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

// A convex outline, counter-clockwise.
using Poly = std::vector<Vector2>;

// Rounded rectangle with `segs` steps per corner (radius 0 repeats the corner points, so an
// inset or expanded copy always has the same point count).
void RoundedOutline(Rect r, float radius, int segs, Poly& out) {
    out.clear();
    // A larger radius would make the corner centres cross: a 100 by 40 rect asked for 30 gets 20.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (segs <= 0) {
        out = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
        return;
    }
    // Lower right, upper right, upper left, lower left: the order must match the start angles, so
    // that the arcs join up counter-clockwise.
    const Vector2 centers[4] = {{r.xMax() - radius, r.yMin() + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMin() + radius}};
    const float start[4] = {-90, 0, 90, 180};
    // Both ends of each arc are stored, so 3 steps give 16 points; the count depends on `segs`
    // alone, which Ring relies on.
    out.reserve(size_t(4 * (segs + 1)));
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segs; ++i) {
            float a = (start[c] + 90.0f * float(i) / float(segs)) * Mathf::Deg2Rad;
            out.push_back({centers[c].x + std::cos(a) * radius, centers[c].y + std::sin(a) * radius});
        }
}

void EllipseOutline(Rect r, int points, Poly& out) {
    out.clear();
    Vector2 c = r.center();
    float rx = std::max(0.0f, r.width * 0.5f), ry = std::max(0.0f, r.height * 0.5f);
    out.reserve(size_t(points));
    for (int i = 0; i < points; ++i) {
        // Starts at the lowest point; with a multiple of four points the polygon touches all four
        // sides of the rect.
        float a = 2 * Mathf::PI * float(i) / float(points) - Mathf::PI * 0.5f;
        out.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
}

// Grows the rect by `d` on each side, or shrinks it when `d` is negative. A side that would turn
// negative collapses to zero at the old centre: x 0, width 10 and d -8 give x 8, width -6, and
// then x 5, width 0.
Rect Inflate(Rect r, float d) {
    Rect o{r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d};
    if (o.width < 0) {
        o.x += o.width * 0.5f;
        o.width = 0;
    }
    if (o.height < 0) {
        o.y += o.height * 0.5f;
        o.height = 0;
    }
    return o;
}

// Keeps the part of a convex polygon where dot(p, n) <= limit.
void ClipHalfPlane(Poly& poly, Vector2 n, float limit) {
    if (poly.empty()) return;
    Poly out;
    out.reserve(poly.size() + 2);
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = Vector2::Dot(a, n) - limit, db = Vector2::Dot(b, n) - limit;
        // Points on the line are kept here, and the strict signs below add no crossing for them,
        // so they are not doubled. With da -2 and db 6 the crossing lies at 2/8, a quarter of the
        // way from a to b. A polygon wholly outside ends up empty.
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(Vector2::Lerp(a, b, da / (da - db)));
    }
    poly.swap(out);
}

void Fan(VertexHelper& vh, const Poly& poly, Color color, Rect uvRect) {
    // A piece that clipping has emptied or reduced to a line ends here.
    if (poly.size() < 3) return;
    int first = vh.currentVertCount();
    if (poly.size() == 4) {
        // An axis-aligned rectangle goes in as upper-left, upper-right, lower-right, lower-left:
        // the order SDL's software renderer turns into a plain fill or blit.
        float x0 = std::min({poly[0].x, poly[1].x, poly[2].x, poly[3].x});
        float x1 = std::max({poly[0].x, poly[1].x, poly[2].x, poly[3].x});
        float y0 = std::min({poly[0].y, poly[1].y, poly[2].y, poly[3].y});
        float y1 = std::max({poly[0].y, poly[1].y, poly[2].y, poly[3].y});
        // The comparison is exact, so four points that are not the corners of their own bounding
        // box take the general path below.
        int corners = 0;
        for (auto& p : poly)
            if ((p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1)) ++corners;
        if (corners == 4) {
            const Vector2 q[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            for (auto& p : q) {
                // Texture coordinates are relative to `uvRect`, not to the piece, so all pieces of
                // a shape share one image and clipping crops it instead of squeezing it. The
                // second one is flipped: 0 is the top edge. An empty `uvRect` gives 0 for both.
                Vector2 uv{uvRect.width > 0 ? (p.x - uvRect.x) / uvRect.width : 0,
                           uvRect.height > 0 ? 1 - (p.y - uvRect.y) / uvRect.height : 0};
                vh.AddVert(p, color, uv);
            }
            vh.AddQuad(first, first + 1, first + 2, first + 3);
            return;
        }
    }
    for (auto& p : poly) {
        Vector2 uv{uvRect.width > 0 ? (p.x - uvRect.x) / uvRect.width : 0,
                   uvRect.height > 0 ? 1 - (p.y - uvRect.y) / uvRect.height : 0};
        vh.AddVert(p, color, uv);
    }
    if (poly.size() == 4) {
        vh.AddQuad(first, first + 1, first + 2, first + 3);
        return;
    }
    // Triangles spread from the first point, which covers the polygon exactly only because it is
    // convex; n points give n - 2 triangles.
    for (int i = 1; i + 1 < int(poly.size()); ++i) vh.AddTriangle(first, first + i, first + i + 1);
}

// A band between two outlines of equal point count.
void Ring(VertexHelper& vh, const Poly& outer, Color outerColor, const Poly& inner, Color innerColor,
          const Rect* hidden = nullptr, int hiddenCount = 0) {
    size_t n = outer.size();
    // Points are paired by index, so outlines of different length cannot form a band and nothing
    // is drawn.
    if (n < 3 || inner.size() != n) return;
    auto covered = [&](Vector2 p) {
        for (int k = 0; k < hiddenCount; ++k)
            if (hidden[k].Contains(p)) return true;
        return false;
    };
    int first = vh.currentVertCount();
    // Outer and inner points alternate, so pair i sits at first + 2i and first + 2i + 1, as the
    // index arithmetic below expects.
    for (size_t i = 0; i < n; ++i) {
        vh.AddVert(outer[i], outerColor);
        vh.AddVert(inner[i], innerColor);
    }
    for (int i = 0; i < int(n); ++i) {
        int j = (i + 1) % int(n);
        // Segments under an opaque shape are left out.
        if (hiddenCount && covered(outer[size_t(i)]) && covered(outer[size_t(j)]) && covered(inner[size_t(i)]) &&
            covered(inner[size_t(j)]))
            continue;
        int o0 = first + 2 * i, i0 = o0 + 1, o1 = first + 2 * j, i1 = o1 + 1;
        vh.AddQuad(o0, o1, i1, i0);
    }
}


// The x range of a convex polygon at height y.
bool SpanAt(const Poly& poly, float y, float& x0, float& x1) {
    bool any = false;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Both ends of an edge count, so a height taken from a vertex always finds the edges that
        // meet there.
        if ((y < std::min(a.y, b.y)) || (y > std::max(a.y, b.y))) continue;
        // A level edge would divide by zero here; it takes one end now and adds both ends to the
        // range below.
        float x = a.y == b.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        if (!any) x0 = x1 = x;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        if (a.y == b.y) {
            x0 = std::min(x0, std::min(a.x, b.x));
            x1 = std::max(x1, std::max(a.x, b.x));
        }
        any = true;
    }
    // On false the two outputs are left unwritten, so the caller must not read them.
    return any;
}

// Cuts a convex polygon into horizontal slabs, each an axis-aligned rectangle with a sliver on
// either side. Software rasterizers test every pixel of a triangle's bounding box, and draw
// solid axis-aligned quads as plain rectangle fills, so this keeps big round shapes cheap.
void Slabs(const Poly& poly, std::vector<Poly>& out) {
    // Cutting at every vertex height means no corner lies inside a slab, so its left and right
    // sides are straight.
    std::vector<float> ys;
    for (auto& p : poly) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    // Heights less than 0.001 apart are merged, which avoids slabs of almost no height.
    ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), ys.end());
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        float ya = ys[i], yb = ys[i + 1];
        float la, ra, lb, rb;
        if (!SpanAt(poly, ya, la, ra) || !SpanAt(poly, yb, lb, rb)) continue;
        // The rectangle spans what both heights share, and a triangle fills each side. From 2..8
        // at ya to 0..10 at yb, the rectangle is 2..8, with triangles reaching out to 0 and 10 at
        // yb. Where the shape starts from a single point the rectangle is empty and only the
        // triangles remain.
        float il = std::max(la, lb), ir = std::min(ra, rb);
        if (ir - il > 1e-3f) out.push_back({{il, ya}, {ir, ya}, {ir, yb}, {il, yb}});
        if (std::fabs(la - lb) > 1e-3f) {
            if (la < lb) out.push_back({{la, ya}, {il, ya}, {il, yb}});
            else out.push_back({{lb, yb}, {il, ya}, {il, yb}});
        }
        if (std::fabs(ra - rb) > 1e-3f) {
            if (ra > rb) out.push_back({{ir, ya}, {ra, ya}, {ir, yb}});
            else out.push_back({{ir, ya}, {rb, yb}, {ir, yb}});
        }
    }
}

// A rounded rectangle as three axis-aligned bands and four corner sectors (small triangles).
void RoundedPieces(Rect r, float radius, int segs, std::vector<Poly>& out) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (segs <= 0 || radius <= 0) {
        out.push_back({{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}});
        return;
    }
    auto band = [&](float x0, float y0, float x1, float y1) {
        if (x1 - x0 > 1e-4f && y1 - y0 > 1e-4f) out.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    };
    // The pieces meet without overlapping, so a translucent colour is not blended twice. A 100 by
    // 60 rect with radius 10 gives a middle band of 80 by 60 and two side bands of 10 by 40; when
    // the radius is half the height, the side bands vanish.
    band(r.xMin() + radius, r.yMin(), r.xMax() - radius, r.yMax());
    band(r.xMin(), r.yMin() + radius, r.xMin() + radius, r.yMax() - radius);
    band(r.xMax() - radius, r.yMin() + radius, r.xMax(), r.yMax() - radius);
    const Vector2 centers[4] = {{r.xMax() - radius, r.yMin() + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMin() + radius}};
    const float start[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c) {
        // The centre comes first because Fan spreads its triangles from the first point.
        Poly sector{centers[c]};
        for (int i = 0; i <= segs; ++i) {
            float a = (start[c] + 90.0f * float(i) / float(segs)) * Mathf::Deg2Rad;
            sector.push_back({centers[c].x + std::cos(a) * radius, centers[c].y + std::sin(a) * radius});
        }
        out.push_back(std::move(sector));
    }
}

}  // namespace

int Image::CornerSegments(float radiusPixels) {
    // Zero steps means a plain square corner, which RoundedOutline and RoundedPieces both handle
    // separately.
    if (radiusPixels < 0.75f) return 0;
    // Steps along a quarter arc so the chords stay within half a pixel of the curve.
    const float tolerance = 0.5f;
    // A chord over angle s strays from the arc by r * (1 - cos(s / 2)), solved here for s. A
    // radius of 8 pixels gives a step of about 0.71 radians, and a quarter turn of 1.57 then needs
    // 3 steps.
    float step = 2 * std::acos(std::max(-1.0f, 1 - tolerance / radiusPixels));
    return std::clamp(int(std::ceil(Mathf::PI * 0.5f / std::max(step, 1e-3f))), 1, 24);
}

// The whole window pixels `r` of `rt` covers, cut as the software renderer cuts a rectangle's
// corners (toward zero), so that a vector image rasterised at that size is copied one to one.
// Under a rotation or a scale of its own (an animation), the rect's size at the canvas scale.
void VectorPixels(const RectTransform& rt, Rect r, float px, int& w, int& h) {
    // The small subtraction keeps a rounding excess from adding a pixel: 64.004 stays 64 rather
    // than becoming 65.
    w = int(std::ceil(r.width * px - 0.01f));
    h = int(std::ceil(r.height * px - 0.01f));
    const Matrix2D m = rt.WorldMatrix();
    if (std::fabs(m.a - 1) > 1e-4f || std::fabs(m.d - 1) > 1e-4f || m.b != 0 || m.c != 0) return;
    const Vector2 topLeft = UISystem::CanvasToWindow(m.Apply({r.xMin(), r.yMax()}));
    const Vector2 bottomRight = UISystem::CanvasToWindow(m.Apply({r.xMax(), r.yMin()}));
    // Each corner is truncated before subtracting, since the position matters as well as the
    // width: edges at 10.2 and 30.8 cover 20 pixels, while rounding up the width of 20.6 would
    // give 21. An empty result keeps the estimate above.
    const int cw = int(bottomRight.x) - int(topLeft.x), ch = int(bottomRight.y) - int(topLeft.y);
    if (cw > 0 && ch > 0) {
        w = cw;
        h = ch;
    }
}

void Image::SetTexture(const std::string& resourcePath) {
    _texturePath = resourcePath;
    _ownTexture = true;
    _vector = UISystem::IsVectorTexture(resourcePath);
    // Forgetting the old size makes the next mesh build load the new image at its drawn size.
    _vectorWidth = _vectorHeight = 0;
    // A vector image waits for its mesh, when its size on the screen is known.
    _texture = _vector ? TextureInfo{} : UISystem::LoadTexture(resourcePath);
    _textureGeneration = UISystem::TextureGeneration();
}

void Image::SetTexture(TextureInfo texture) {
    _texturePath.clear();
    // The caller owns this texture, so a new texture generation does not reload it.
    _ownTexture = false;
    _vector = false;
    _texture = texture;
}

void Image::ClearTexture() {
    _texturePath.clear();
    _ownTexture = false;
    _vector = false;
    _texture = {};
}

void Image::SetNativeSize() {
    // A vector image that has not been drawn yet has no texture, so it is loaded without a
    // requested size to learn its dimensions. If there is still no texture id, the rect stays as
    // it is.
    if (_vector && !_texture.id) _texture = UISystem::LoadTexture(_texturePath);
    if (RectTransform* rt = rectTransform(); rt && _texture.id)
        rt->SetSizeWithCurrentAnchors({float(_texture.width), float(_texture.height)});
}

Image::Params Image::Current() const {
    // The values fill Params by position, so their order must follow its fields.
    return {shape, cornerRadius, type, fillMethod, fillOrigin, fillAmount, preserveAspect, shadow, outline, _texture.id};
}

bool Image::MeshParametersChanged() const {
    // A new generation needs a rebuild even with equal parameters, because OnPopulateMesh is where
    // the texture is loaded again.
    if (_ownTexture && _textureGeneration != UISystem::TextureGeneration()) return true;
    return !(Current() == _built);
}

// This must follow OnPopulateMesh, which can change the texture id; a snapshot taken earlier would
// differ and ask for another build.
void Image::OnMeshBuilt() { _built = Current(); }

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float px = PixelScale();
    if (_ownTexture && _vector) {
        int w = 0, h = 0;
        VectorPixels(*rt, r, px, w, h);
        if (_textureGeneration != UISystem::TextureGeneration() || w != _vectorWidth || h != _vectorHeight) {
            _vector = UISystem::IsVectorTexture(_texturePath);
            // With no area there is nothing to rasterise; the texture is cleared, but the size and
            // generation are still recorded so the attempt is not repeated.
            _texture = w > 0 && h > 0 ? UISystem::LoadTexture(_texturePath, w, h) : TextureInfo{};
            _vectorWidth = w;
            _vectorHeight = h;
            _textureGeneration = UISystem::TextureGeneration();
        }
    } else if (_ownTexture && _textureGeneration != UISystem::TextureGeneration()) {
        _texture = UISystem::LoadTexture(_texturePath);
        _textureGeneration = UISystem::TextureGeneration();
    }
    if (_texture.id && preserveAspect && _texture.width > 0 && _texture.height > 0 && r.width > 0 && r.height > 0) {
        // Shrinks the longer direction around the centre: a square texture in a 200 by 100 rect is
        // drawn 100 by 100, moved in by 50. Shadow, fill and outline all use this reduced rect.
        float ta = float(_texture.width) / float(_texture.height);
        if (r.width / r.height > ta) {
            float w = r.height * ta;
            r = {r.center().x - w * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / ta;
            r = {r.x, r.center().y - h * 0.5f, r.width, h};
        }
    }
    // A plain rect is treated as a rounded one with radius 0, which yields zero corner steps and
    // four points.
    float radius = shape == Shape::RoundedRect ? std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f) : 0;
    // `segs` has two meanings: the total number of points for a circle, the steps per corner for
    // the other shapes.
    auto outlineOf = [&](Rect rr, float rad, int segs, Poly& out) {
        if (shape == Shape::Circle)
            EllipseOutline(rr, segs, out);
        else
            RoundedOutline(rr, rad, segs, out);
    };
    // A multiple of four, at least 12: a radius of 50 pixels needs 6 steps per quarter, so 24
    // points.
    int circlePoints = 4 * std::max(3, CornerSegments(std::max(r.width, r.height) * 0.5f * px));
    Poly outer, inner;

    if (shadow.enabled && shadow.color.a > 0) {
        float soft = std::max(0.0f, shadow.softness);
        Rect sr{r.x + shadow.offset.x, r.y + shadow.offset.y, r.width, r.height};
        // Soft edges need few steps: half the corner's own.
        int segs = shape == Shape::Circle ? std::max(12, circlePoints / 2)
                                          : std::max(1, (CornerSegments((radius + soft * 0.5f) * px) + 1) / 2);
        Color sc = shadow.color;
        sc.a *= color.a;
        // The fade straddles the shadow's edge, half inside and half outside. A 100 wide shadow
        // with softness 16 has a solid core of 84 and fades out at 116.
        Rect ir = Inflate(sr, -soft * 0.5f);
        // Under an opaque shape only the soft edge shows; what it covers is not drawn.
        bool opaque = color.a >= 0.9f && !_texture.id && type == Type::Simple;
        // Together the two rects form a cross that leaves out the corner squares, where the shadow
        // can show past the rounding.
        Rect hidden[2] = {{r.x + radius, r.y, r.width - 2 * radius, r.height},
                          {r.x, r.y + radius, r.width, r.height - 2 * radius}};
        if (shape == Shape::Circle) {
            // The square's corners lie 0.35 * 1.414 = 0.495 of the shorter side from the centre,
            // just under the 0.5 where the ellipse begins to curve away.
            float s = std::min(r.width, r.height) * 0.35f;  // the square well inside the ellipse
            hidden[0] = {r.center().x - s, r.center().y - s, 2 * s, 2 * s};
            hidden[1] = hidden[0];
        }
        int hiddenCount = opaque ? 2 : 0;
        vh.SetTexture(0);
        if (soft * px >= 1.0f) {
            // Two even bands fading outward: their straight parts are plain rectangles, which
            // software renderers fill far faster than colour gradients.
            Poly mid;
            // All three outlines use the same `segs`, so their point counts match as Ring
            // requires.
            outlineOf(Inflate(sr, soft * 0.5f), radius + soft * 0.5f, segs, outer);
            outlineOf(sr, radius, segs, mid);
            outlineOf(ir, std::max(0.0f, radius - soft * 0.5f), segs, inner);
            // The opacity rises in equal steps: a shadow of 0.3 gets bands of 0.1 and 0.2 around
            // its core.
            Color outerBand = sc.WithAlpha(sc.a / 3), innerBand = sc.WithAlpha(sc.a * 2 / 3);
            Ring(vh, outer, outerBand, mid, outerBand, hidden, hiddenCount);
            Ring(vh, mid, innerBand, inner, innerBand, hidden, hiddenCount);
        }
        // The core is skipped when its box lies inside the shape's rect. The default offset of -8
        // with softness 16 just fits, because the core's lower edge moves down 8 and in by 8.
        bool covered = opaque && ir.xMin() >= r.xMin() && ir.xMax() <= r.xMax() && ir.yMin() >= r.yMin() &&
                       ir.yMax() <= r.yMax();
        if (covered) {
        } else if (shape == Shape::Circle) {
            outlineOf(ir, 0, circlePoints, inner);
            EmitPieces(vh, inner, ir, sc, px);
        } else {
            std::vector<Poly> pieces;
            RoundedPieces(ir, std::max(0.0f, radius - soft * 0.5f), std::max(1, CornerSegments(radius * px)), pieces);
            for (auto& piece : pieces) Fan(vh, piece, sc, {});
        }
    }

    int segs = shape == Shape::Circle ? circlePoints : CornerSegments(radius * px);
    // The band just inside the edge, in `oc`.
    auto emitOutline = [&](Color oc) {
        // A band wider than half the shorter side would make the inner outline cross itself.
        float w = std::min(outline.width, std::min(r.width, r.height) * 0.5f);
        // A rounded shape gets at least one step, because zero steps would ignore the radius and
        // draw square corners.
        int osegs = shape == Shape::Circle ? circlePoints : std::max(segs, radius > 0 ? 1 : 0);
        outlineOf(r, radius, osegs, outer);
        outlineOf(Inflate(r, -w), std::max(0.0f, radius - w), osegs, inner);
        if (outer.size() != inner.size()) {
            RoundedOutline(r, radius, std::max(1, osegs), outer);
            RoundedOutline(Inflate(r, -w), std::max(0.0f, radius - w), std::max(1, osegs), inner);
        }
        vh.SetTexture(0);
        Ring(vh, outer, oc, inner, oc);
    };
    if (outline.enabled && outline.only) {
        // A ring round nothing, at the outline's own opacity.
        if (outline.width > 0 && outline.color.a > 0) emitOutline(outline.color);
        // The shadow has already been emitted by now, so a lone outline can still have one.
        return;
    }
    bool drawOutline = outline.enabled && outline.width > 0 && outline.color.a > 0;
    // Anything translucent, textured or partly filled would let the outline colour show through
    // the middle, so those cases draw a separate band further down.
    if (drawOutline && color.a >= 1 && outline.color.a >= 1 && !_texture.id && type == Type::Simple) {
        // Opaque: the outline colour fills the shape and the fill, inset, covers its middle.
        // Two fans cost fewer triangles than a ring.
        float w = std::min(outline.width, std::min(r.width, r.height) * 0.5f);
        Rect inset = Inflate(r, -w);
        // Reducing the radius by the width keeps the band even round the corners: radius 20 and
        // width 4 give 16 inside.
        float insetRadius = std::max(0.0f, radius - w);
        vh.SetTexture(0);
        outlineOf(r, radius, segs, outer);
        EmitFilled(vh, r, radius, segs, outer, outline.color, px);
        // The inner shape is filled rather than paired with the outer one, so it may have its own
        // number of steps.
        int isegs = shape == Shape::Circle ? segs : CornerSegments(insetRadius * px);
        outlineOf(inset, insetRadius, isegs, inner);
        EmitFilled(vh, inset, insetRadius, isegs, inner, color, px);
        return;
    }
    outlineOf(r, radius, segs, outer);
    // Set again because the shadow may have left the texture at 0.
    vh.SetTexture(_texture.id);
    EmitFilled(vh, r, radius, segs, outer, color, px);

    if (outline.enabled && outline.width > 0 && outline.color.a > 0) {
        Color oc = outline.color;
        oc.a *= color.a;  // the outline fades with the image
        emitOutline(oc);
    }
}

void Image::EmitPieces(VertexHelper& vh, const std::vector<Vector2>& convex, Rect uvRect, Color c, float px) {
    Rect b{};
    if (!convex.empty()) {
        float x0 = convex[0].x, x1 = x0, y0 = convex[0].y, y1 = y0;
        for (auto& p : convex) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        b = {x0, y0, x1 - x0, y1 - y0};
    }
    // Small shapes: one fan. Big ones: slabs.
    if (std::max(b.width, b.height) * px <= 48 || convex.size() <= 4) {
        Fan(vh, convex, c, uvRect);
        return;
    }
    // A longer side above 48 window pixels leads here; `uvRect` is passed on whole so that the
    // slabs line up in the texture.
    std::vector<Poly> pieces;
    Slabs(convex, pieces);
    for (auto& piece : pieces) Fan(vh, piece, c, uvRect);
}

void Image::EmitFilled(VertexHelper& vh, Rect r, float radius, int segs, const std::vector<Vector2>& outlinePoly,
                       Color c, float px) {
    bool filled = type == Type::Filled;
    float amount = Mathf::Clamp01(fillAmount);
    if (filled && amount <= 0) return;
    // Only the far-end origins count backwards; Left and Bottom act alike, whichever fill method
    // is set.
    bool fromEnd = fillOrigin == FillOrigin::Right || fillOrigin == FillOrigin::Top;
    auto clip = [&](Poly& poly) {
        if (!filled) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Negating both sides turns "at most" into "at least": for x from 0 to 200 and an
            // amount of 0.25 the limit is -150, which keeps x >= 150.
            if (fromEnd) ClipHalfPlane(poly, {-1, 0}, -(r.xMax() - amount * r.width));
            else ClipHalfPlane(poly, {1, 0}, r.xMin() + amount * r.width);
        } else {
            if (fromEnd) ClipHalfPlane(poly, {0, -1}, -(r.yMax() - amount * r.height));
            else ClipHalfPlane(poly, {0, 1}, r.yMin() + amount * r.height);
        }
    };
    if (shape == Shape::Circle) {
        // Clipping edits the polygon in place, so it works on a copy of the caller's outline.
        Poly poly = outlinePoly;
        clip(poly);
        EmitPieces(vh, poly, r, c, px);
        return;
    }
    std::vector<Poly> pieces;
    // Shapes other than a circle are cut from the rect itself and do not use `outlinePoly`.
    RoundedPieces(r, shape == Shape::RoundedRect ? radius : 0, segs, pieces);
    for (auto& piece : pieces) {
        // Each piece is convex, as clipping needs; pieces beyond the fill edge become empty and
        // Fan drops them.
        clip(piece);
        Fan(vh, piece, c, r);
    }
}

bool Image::Raycast(Vector2 canvasPoint) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Other shapes are hit anywhere in their rect, rounded corners included.
    if (shape != Shape::Circle) return rt->ContainsWorldPoint(canvasPoint);
    Vector2 local = rt->InverseTransformPoint(canvasPoint);
    Rect r = rt->rect();
    // An empty ellipse cannot be hit, and the division below needs sizes above zero.
    if (r.width <= 0 || r.height <= 0) return false;
    // Scaling by the half sizes turns the ellipse into a unit circle. In a 200 by 100 rect, a
    // point 50 right and 25 up gives 0.25 + 0.25 and hits; 90 right and 40 up gives 0.81 + 0.64
    // and misses.
    Vector2 d{(local.x - r.center().x) / (r.width * 0.5f), (local.y - r.center().y) / (r.height * 0.5f)};
    return d.SqrMagnitude() <= 1.0f;
}

}  // namespace Engine
