#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/backend/DrawBatches.h"
#include "engine/backend/SoftwareBlit.h"
#include "engine/backend/SoftwareRaster.h"

namespace Engine {

// A frame's pixels in memory (the software renderer's window surface) and the batches drawn
// straight into them: fills, triangles and gradients by SoftwareRaster, blits by SoftwareBlit,
// each inside the clip and outside the frame's occluders that come after it.
class SoftwareCanvas {
public:
    // Where the 8-bit channels sit in a 32-bit pixel; `alphaMask` is set in every pixel written.
    struct Format {
        int rShift = 16, gShift = 8, bShift = 0;
        uint32_t alphaMask = 0;
    };

    // Starts a frame: `width` × `height` pixels, rows `stride` pixels apart, no clip; the
    // occluders are those of `batches`, which must outlive the frame's drawing.
    void Begin(uint32_t* pixels, int stride, int width, int height, Format format, const Batching::BatchList& batches);
    // A clip batch: `rect` clips what follows when `clipped`.
    void SetClip(bool clipped, const Batching::PixelRect& rect);
    // Keeps all drawing inside `rect` until the next Begin (a redraw of part of the frame):
    // clips set later are cut to it. Sets the clip to it.
    void Limit(const Batching::PixelRect& rect);

    // The opaque colour of `color` (its alpha ignored) as a pixel.
    uint32_t Pixel(Batching::Rgba color) const;
    // A rectangle, written (`alpha` 255) or blended.
    void Fill(const Batching::PixelRect& r, Batching::Rgba color, int alpha, long long order);
    // `count` triangles that start at `order` of the draw list.
    void Triangles(const Batching::SolidTriangle* triangles, size_t count, long long order);
    void Gradient(const Batching::Batch& gradient);
    // Whether a blit batch takes its texels one to one from inside an image of that size.
    static bool OneToOne(const Batching::Batch& blit, int imageWidth, int imageHeight);
    // A blit batch one texel per pixel from an ARGB image; false (nothing drawn) unless OneToOne.
    bool Blit(const SoftwareBlit::Source& image, int imageWidth, int imageHeight, const Batching::Batch& blit);

    // The pixels to draw what starts at `order` of the draw list into.
    SoftwareRaster::Target Target(long long order) const;
    int width() const { return _width; }
    int height() const { return _height; }

private:
    uint32_t* _pixels = nullptr;
    int _stride = 0, _width = 0, _height = 0;
    Format _format;
    const Batching::BatchList* _batches = nullptr;
    SoftwareRaster::Box _clip, _limit;
};

}  // namespace Engine
