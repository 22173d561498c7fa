#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/DrawList.h"
#include "engine/backend/SoftwareRaster.h"

// A frame's draw list turned into batches for a renderer: plain data, no renderer type in it.
// The renderer backend walks the batches in order and makes its calls; nothing here draws.
namespace Engine::Batching {

// A vertex with its colour cut to bytes, laid out as SDL's own (x, y, r g b a, u, v).
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
};

// A rectangle of whole pixels, [x, x + w) × [y, y + h); w == 0 for "none" where a clip is meant.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// 0xRRGGBBAA, the channels of a colour cut to bytes.
using Rgba = uint32_t;
inline Rgba Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
}
inline uint8_t AlphaOf(Rgba c) { return uint8_t(c); }

struct Batch {
    enum class Kind : uint8_t {
        Clear,     // the whole frame in `color` (opaque); in memory, under the frame's occluders
        Clip,      // when `clipped`, `rect` clips what follows (of no width: hides it all); else nothing does
        Fill,      // rects [first, first + count) of the list in `color`, blended when `blend`
        Gradient,  // `rect` from `color` at row `top` to `color2` at row `bottom`, opaque, in memory
        Blit,      // texture window `src` onto `rect` (scaled when their sizes differ), modulated by `color`
        Geometry,  // triangles of indices [first, first + count) with `texture`, blended when `blend`
        Triangles,  // triangles [first, first + count) of the list, each of one colour, drawn in memory
    };
    Kind kind = Kind::Clear;
    bool blend = false;
    bool clipped = false;
    uint8_t alpha = 255;
    TextureId texture = 0;
    Rgba color = 0, color2 = 0;
    PixelRect rect, src;
    uint32_t first = 0, count = 0;
    float top = 0, bottom = 0;
    // Where the shape starts in the draw list (its first index; the clear: -1): what an occluder
    // later than that hides, the shape need not draw.
    long long order = 0;
};

// A triangle of one colour with its corners on whole pixels, drawn in `color` with `alpha`
// (255: written, not blended).
struct SolidTriangle {
    int xs[3] = {0, 0, 0}, ys[3] = {0, 0, 0};
    Rgba color = 0;
    uint8_t alpha = 255;
};

struct Options {
    // Solid shapes at least this opaque (0..255) are drawn without blending; 256 blends all.
    int opaqueAlpha = 245;
    // Axis-aligned rectangles become fills and blits (a software rasterizer cuts their edges as it
    // cuts triangles; a GPU samples pixel centres, so there they stay triangles).
    bool rectangles = false;
    // The frame is drawn in memory of width × height pixels: gradients, triangles of one colour
    // and the clear are drawn there, and big opaque fills hide what lies under them.
    bool inMemory = false;
    int width = 0, height = 0;
};

// A texture's size in texels, or false when it is gone (its shapes are skipped).
using TextureSize = std::function<bool(TextureId, int& width, int& height)>;

struct BatchList {
    std::vector<Vertex> vertices;  // the draw list's, in its order
    std::vector<int> indices;      // what Geometry batches draw
    std::vector<PixelRect> rects;  // what Fill batches draw
    std::vector<long long> rectOrders;  // each rect's place in the draw list
    std::vector<SolidTriangle> triangles;  // what Triangles batches draw
    std::vector<Batch> batches;
    // The big opaque fills of an in-memory frame, in draw-list order: where each starts and the
    // pixels it covers (at most 16, the largest).
    std::vector<long long> occluderOrders;
    std::vector<SoftwareRaster::Box> occluders;

    void Clear();
};

// Turns `list` into `out` (cleared first).
void Build(const DrawList& list, const Options& options, const TextureSize& textureSize, BatchList& out);

// A colour channel 0..1 as a byte, rounded.
inline uint8_t ToByte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace Engine::Batching
