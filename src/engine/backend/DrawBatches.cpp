#include "engine/backend/DrawBatches.h"

#include <algorithm>
#include <cmath>

namespace Engine::Batching {

void BatchList::Clear() {
    vertices.clear();
    indices.clear();
    rects.clear();
    rectOrders.clear();
    triangles.clear();
    batches.clear();
    occluderOrders.clear();
    occluders.clear();
}

namespace {

// A rectangle's pixel edge: a software rasterizer truncates triangle corners to whole pixels,
// so a rectangle cut the same way meets the triangles beside it without a seam.
int Edge(float v) { return int(v); }
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
Rgba ColorOf(const Vertex& v) { return Pack(v.r, v.g, v.b, v.a); }

// Two triangles a-b-c, a-c-d forming an axis-aligned rectangle of one colour (and, textured,
// an unflipped axis-aligned texture window).
struct RectQuad {
    PixelRect dst, src;
    Rgba color = 0;
};

bool AsRect(const Vertex* sv, const int* q, int texWidth, int texHeight, bool textured, RectQuad& out) {
    if (q[3] != q[0] || q[4] != q[2]) return false;
    const Vertex &a = sv[q[0]], &b = sv[q[1]], &c = sv[q[2]], &d = sv[q[5]];
    const Rgba col = ColorOf(a);
    if (ColorOf(b) != col || ColorOf(c) != col || ColorOf(d) != col) return false;
    bool vertical = Near(a.x, b.x) && Near(b.y, c.y) && Near(c.x, d.x) && Near(d.y, a.y);
    bool horizontal = !vertical && Near(a.y, b.y) && Near(b.x, c.x) && Near(c.y, d.y) && Near(d.x, a.x);
    if (!vertical && !horizontal) return false;
    // a and c are opposite corners.
    bool aLeft = a.x < c.x, aTop = a.y < c.y;
    float x0 = aLeft ? a.x : c.x, x1 = aLeft ? c.x : a.x;
    float y0 = aTop ? a.y : c.y, y1 = aTop ? c.y : a.y;
    out.color = col;
    out.dst.x = Edge(x0);
    out.dst.y = Edge(y0);
    out.dst.w = Edge(x1) - out.dst.x;
    out.dst.h = Edge(y1) - out.dst.y;
    if (!textured) return true;
    // Texture coordinates must follow the axes: u with x only, v with y only.
    const Vertex& sameX = vertical ? b : d;  // shares a's x
    const Vertex& sameY = vertical ? d : b;  // shares a's y
    if (!Near(sameX.u, a.u) || !Near(sameY.v, a.v)) return false;
    const Vertex& oppX = vertical ? d : b;  // shares c's x
    const Vertex& oppY = vertical ? b : d;  // shares c's y
    if (!Near(oppX.u, c.u) || !Near(oppY.v, c.v)) return false;
    float u0 = aLeft ? a.u : c.u, u1 = aLeft ? c.u : a.u;
    float v0 = aTop ? a.v : c.v, v1 = aTop ? c.v : a.v;
    if (!(u1 > u0) || !(v1 > v0)) return false;  // flipped: leave it to the triangle path
    out.src.x = int(std::lround(u0 * float(texWidth)));
    out.src.y = int(std::lround(v0 * float(texHeight)));
    out.src.w = int(std::lround(u1 * float(texWidth))) - out.src.x;
    out.src.h = int(std::lround(v1 * float(texHeight))) - out.src.y;
    return out.src.w > 0 && out.src.h > 0;
}

// Two triangles a-b-c, a-c-d forming an axis-aligned rectangle whose colour changes from top to
// bottom only: the background gradients.
struct GradientQuad {
    PixelRect dst;
    float top = 0, bottom = 0;  // window pixels
    Rgba topColor = 0, bottomColor = 0;
};

bool AsVerticalGradient(const Vertex* sv, const int* q, int opaqueAlpha, GradientQuad& out) {
    if (q[3] != q[0] || q[4] != q[2]) return false;
    const Vertex* v[4] = {&sv[q[0]], &sv[q[1]], &sv[q[2]], &sv[q[5]]};
    float x0 = v[0]->x, x1 = x0, y0 = v[0]->y, y1 = y0;
    for (const Vertex* p : v) {
        if (p->a < opaqueAlpha) return false;
        x0 = std::min(x0, p->x);
        x1 = std::max(x1, p->x);
        y0 = std::min(y0, p->y);
        y1 = std::max(y1, p->y);
    }
    if (!(y1 - y0 > 1) || !(x1 - x0 > 1)) return false;
    const Vertex *top = nullptr, *bottom = nullptr;
    for (const Vertex* p : v) {
        bool onX = Near(p->x, x0) || Near(p->x, x1);
        bool isTop = Near(p->y, y0), isBottom = Near(p->y, y1);
        if (!onX || isTop == isBottom) return false;  // not a corner of an axis-aligned rectangle
        const Vertex*& same = isTop ? top : bottom;
        if (same && ColorOf(*same) != ColorOf(*p)) return false;  // colour changes across
        same = p;
    }
    if (!top || !bottom) return false;
    out.dst = {Edge(x0), Edge(y0), Edge(x1) - Edge(x0), Edge(y1) - Edge(y0)};
    // The rasterizer works from corners cut to whole pixels, colours included.
    out.top = float(Edge(y0));
    out.bottom = float(Edge(y1));
    out.topColor = ColorOf(*top);
    out.bottomColor = ColorOf(*bottom);
    return true;
}

// A command's clip as whole pixels, as the rasterizer cuts it.
PixelRect ClipOf(const DrawCommand& cmd) {
    return {int(cmd.clipRect.x), int(cmd.clipRect.y), int(cmd.clipRect.width + 0.5f), int(cmd.clipRect.height + 0.5f)};
}

// The big opaque fills of the frame (the panels, the wheel, bars): where they start in the draw
// list and the pixels they write.
void FindOccluders(const DrawList& list, const Options& o, BatchList& out) {
    const Vertex* sv = out.vertices.data();
    // Only fills big enough to pay for the test every row of what lies under them makes.
    const long long minArea = (long long)o.width * o.height / 50;
    constexpr size_t MAX_OCCLUDERS = 16;
    struct Found {
        long long order, area;
        SoftwareRaster::Box box;
    };
    std::vector<Found> found;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.texture || cmd.indexCount == 0) continue;
        SoftwareRaster::Box bounds{0, 0, o.width, o.height};
        if (cmd.clip) {
            const PixelRect c = ClipOf(cmd);
            bounds = {std::max(0, c.x), std::max(0, c.y), std::min(bounds.x1, c.x + c.w), std::min(bounds.y1, c.y + c.h)};
        }
        const int* idx = list.indices.data() + cmd.firstIndex;
        const int count = int(cmd.indexCount);
        // The batching walk: gradients and rectangles take six indices, the rest three.
        for (int t = 0; t + 3 <= count;) {
            GradientQuad g;
            RectQuad q;
            PixelRect dst;
            if (t + 6 <= count && AsVerticalGradient(sv, idx + t, o.opaqueAlpha, g)) {
                dst = g.dst;  // opaque rows (an opaque panel of one colour comes this way too)
            } else if (t + 6 <= count && AsRect(sv, idx + t, 0, 0, false, q)) {
                if (AlphaOf(q.color) >= o.opaqueAlpha) dst = q.dst;
            } else {
                t += 3;
                continue;
            }
            const SoftwareRaster::Box b{std::max(dst.x, bounds.x0), std::max(dst.y, bounds.y0),
                                        std::min(dst.x + dst.w, bounds.x1), std::min(dst.y + dst.h, bounds.y1)};
            const long long area = (long long)(b.x1 - b.x0) * (b.y1 - b.y0);
            if (b.x1 > b.x0 && b.y1 > b.y0 && area >= minArea) found.push_back({(long long)cmd.firstIndex + t, area, b});
            t += 6;
        }
    }
    if (found.size() > MAX_OCCLUDERS) {
        std::partial_sort(found.begin(), found.begin() + MAX_OCCLUDERS, found.end(),
                          [](const Found& a, const Found& b) { return a.area > b.area; });
        found.resize(MAX_OCCLUDERS);
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
    }
    for (const Found& f : found) {
        out.occluderOrders.push_back(f.order);
        out.occluders.push_back(f.box);
    }
}

// The walk over the draw list, with what is waiting to become a batch.
class Builder {
public:
    Builder(const Options& o, BatchList& out) : _o(o), _out(out) {}

    bool Opaque(const int* tri) const {
        const Vertex* sv = _out.vertices.data();
        return sv[tri[0]].a >= _o.opaqueAlpha && sv[tri[1]].a >= _o.opaqueAlpha && sv[tri[2]].a >= _o.opaqueAlpha;
    }

    void Fill(const PixelRect& r, Rgba color, long long order) {
        if (!Geometry().empty()) FlushGeometry(0);
        if (PendingFills() && color != _fillColor) FlushFills();
        _fillColor = color;
        _out.rects.push_back(r);
        _out.rectOrders.push_back(order);
    }
    void FlushFills() {
        if (!PendingFills()) return;
        Batch b;
        b.kind = Batch::Kind::Fill;
        b.color = _fillColor;
        b.alpha = AlphaOf(_fillColor);
        b.blend = b.alpha < _o.opaqueAlpha;
        b.first = _fillStart;
        b.count = uint32_t(_out.rects.size()) - _fillStart;
        b.order = _out.rectOrders[_fillStart];
        _out.batches.push_back(b);
        _fillStart = uint32_t(_out.rects.size());
    }

    void AddTriangle(const int* tri, long long order) {
        if (_geometry.empty()) _geometryOrder = order;
        _geometry.insert(_geometry.end(), tri, tri + 3);
    }
    const std::vector<int>& Geometry() const { return _geometry; }

    void FlushGeometry(TextureId texture) {
        if (_geometry.empty()) return;
        if (texture) {
            Runs(texture, _geometry.data(), int(_geometry.size()), false);
        } else if (!_o.inMemory) {
            Runs(0, _geometry.data(), int(_geometry.size()), true);
        } else {
            // In memory, triangles of one colour are filled directly; the rest (colour gradients)
            // stay with the renderer, in their order.
            const Vertex* sv = _out.vertices.data();
            _rest.clear();
            for (size_t t = 0; t + 3 <= _geometry.size(); t += 3) {
                const int* tri = _geometry.data() + t;
                const Vertex &a = sv[size_t(tri[0])], &b = sv[size_t(tri[1])], &c = sv[size_t(tri[2])];
                const Rgba col = ColorOf(a);
                if (ColorOf(b) != col || ColorOf(c) != col) {
                    _rest.insert(_rest.end(), tri, tri + 3);
                    continue;
                }
                if (!_rest.empty()) {
                    Runs(0, _rest.data(), int(_rest.size()), true);
                    _rest.clear();
                }
                if (a.a == 0) continue;
                Batching::SolidTriangle st;
                st.color = col;
                st.alpha = Opaque(tri) ? 255 : a.a;
                // Corners cut to whole pixels toward zero, as a software rasterizer cuts them.
                const Vertex* corner[3] = {&a, &b, &c};
                for (int i = 0; i < 3; ++i) {
                    st.xs[i] = int(corner[i]->x);
                    st.ys[i] = int(corner[i]->y);
                }
                Batch* last = _out.batches.empty() ? nullptr : &_out.batches.back();
                if (!last || last->kind != Batch::Kind::Triangles || last->first + last->count != _out.triangles.size() ||
                    last->order != _geometryOrder) {
                    Batch tb;
                    tb.kind = Batch::Kind::Triangles;
                    tb.first = uint32_t(_out.triangles.size());
                    tb.order = _geometryOrder;
                    _out.batches.push_back(tb);
                    last = &_out.batches.back();
                }
                _out.triangles.push_back(st);
                ++last->count;
            }
            if (!_rest.empty()) Runs(0, _rest.data(), int(_rest.size()), true);
        }
        _geometry.clear();
    }

private:
    bool PendingFills() const { return _out.rects.size() > _fillStart; }

    // Textured triangles as one batch, blended; solid ones in runs of opaque and see-through
    // triangles ("opaque" from the threshold on: the see-through of a 96 % panel is not worth blending).
    void Runs(TextureId texture, const int* idx, int count, bool split) {
        int start = 0;
        while (start < count) {
            bool opaque = false;
            int end = count;
            if (split) {
                opaque = Opaque(idx + start);
                end = start + 3;
                while (end < count && Opaque(idx + end) == opaque) end += 3;
            }
            Batch b;
            b.kind = Batch::Kind::Geometry;
            b.texture = texture;
            b.blend = !opaque;
            b.first = uint32_t(_out.indices.size());
            b.count = uint32_t(end - start);
            b.order = _geometryOrder;
            _out.indices.insert(_out.indices.end(), idx + start, idx + end);
            _out.batches.push_back(b);
            start = end;
        }
    }

    const Options& _o;
    BatchList& _out;
    Rgba _fillColor = 0;
    uint32_t _fillStart = 0;
    std::vector<int> _geometry, _rest;
    long long _geometryOrder = 0;
};

}  // namespace

void Build(const DrawList& list, const Options& o, const TextureSize& textureSize, BatchList& out) {
    out.Clear();
    out.vertices.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const Engine::Vertex& v = list.vertices[i];
        out.vertices[i] = {v.position.x, v.position.y, ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                           ToByte(v.color.a), v.uv.x, v.uv.y};
    }
    const Vertex* sv = out.vertices.data();
    const int limit = o.opaqueAlpha;
    if (o.inMemory) FindOccluders(list, o, out);

    const Rgba clear = Pack(ToByte(list.clearColor.r), ToByte(list.clearColor.g), ToByte(list.clearColor.b),
                            ToByte(list.clearColor.a));
    // In memory, a first shape that covers the whole frame opaquely (the background) makes the
    // clear a second write of every pixel.
    bool covered = false;
    if (o.inMemory && !list.commands.empty() && !list.commands[0].texture && !list.commands[0].clip &&
        list.commands[0].indexCount >= 6) {
        const int* q = list.indices.data() + list.commands[0].firstIndex;
        GradientQuad g;
        RectQuad rq;
        PixelRect d;
        if (AsVerticalGradient(sv, q, limit, g)) d = g.dst;
        else if (AsRect(sv, q, 0, 0, false, rq) && AlphaOf(rq.color) >= limit) d = rq.dst;
        covered = d.x <= 0 && d.y <= 0 && d.x + d.w >= o.width && d.y + d.h >= o.height;
    }
    if (!covered) {
        Batch b;
        b.kind = Batch::Kind::Clear;
        b.color = clear;
        b.rect = {0, 0, o.width, o.height};
        b.order = -1;
        out.batches.push_back(b);
    }

    Builder builder(o, out);
    bool clipped = false;
    PixelRect clip;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        const PixelRect want = cmd.clip ? ClipOf(cmd) : PixelRect{};
        if (cmd.clip != clipped || want != clip) {
            Batch b;
            b.kind = Batch::Kind::Clip;
            b.clipped = cmd.clip;
            b.rect = want;
            out.batches.push_back(b);
            clipped = cmd.clip;
            clip = want;
        }
        int texWidth = 0, texHeight = 0;
        if (cmd.texture && !textureSize(cmd.texture, texWidth, texHeight)) continue;  // gone: nothing to sample
        const TextureId tex = cmd.texture;
        const int* idx = list.indices.data() + cmd.firstIndex;
        const int count = int(cmd.indexCount);
        int t = 0;
        while (t + 3 <= count) {
            const long long order = (long long)cmd.firstIndex + t;
            GradientQuad gq;
            if (!tex && o.inMemory && t + 6 <= count && AsVerticalGradient(sv, idx + t, limit, gq)) {
                builder.FlushGeometry(0);
                builder.FlushFills();
                Batch b;
                b.kind = Batch::Kind::Gradient;
                b.rect = gq.dst;
                b.top = gq.top;
                b.bottom = gq.bottom;
                b.color = gq.topColor;
                b.color2 = gq.bottomColor;
                b.order = order;
                out.batches.push_back(b);
                t += 6;
                continue;
            }
            RectQuad q;
            if (o.rectangles && t + 6 <= count && AsRect(sv, idx + t, texWidth, texHeight, tex != 0, q)) {
                t += 6;
                if (q.dst.w <= 0 || q.dst.h <= 0) continue;
                if (!tex) {
                    if (AlphaOf(q.color) != 0) builder.Fill(q.dst, q.color, order);
                    continue;
                }
                builder.FlushGeometry(tex);
                Batch b;
                b.kind = Batch::Kind::Blit;
                b.texture = tex;
                b.src = q.src;
                b.rect = q.dst;
                b.color = q.color;
                b.alpha = AlphaOf(q.color);
                b.order = order;
                out.batches.push_back(b);
                continue;
            }
            builder.FlushFills();
            builder.AddTriangle(idx + t, order);
            t += 3;
        }
        builder.FlushFills();
        builder.FlushGeometry(tex);
    }
}

}  // namespace Engine::Batching
