/*
 * Draws batches straight into a caller-owned 32-bit pixel buffer, leaving the per-pixel work to
 * SoftwareRaster and SoftwareBlit. Begin must come first, since it stores bare pointers to the
 * pixels and the batch list that later calls read. Two boxes carry state between calls: the limit
 * for the whole redraw and the current clip, which stays within it. Fills, triangles, gradients
 * and blits get both the clip and the occluders still to come through Target, built from the
 * batch's order.
 */
#include "engine/backend/SoftwareCanvas.h"

#include <algorithm>

#include "engine/Math.h"

namespace Engine {

using Batching::Batch;
using Batching::PixelRect;
using Batching::Rgba;

void SoftwareCanvas::Begin(uint32_t* pixels, int stride, int width, int height, Format format,
                           const Batching::BatchList& batches) {
    _pixels = pixels;
    _stride = stride;
    _width = width;
    _height = height;
    _format = format;
    _batches = &batches;
    _clip = {0, 0, width, height};
    _limit = _clip;
}

void SoftwareCanvas::SetClip(bool clipped, const PixelRect& r) {
    _clip = _limit;
    if (!clipped) return;
    _clip.x0 = std::max(_limit.x0, r.x);
    _clip.y0 = std::max(_limit.y0, r.y);
    _clip.x1 = std::min(_limit.x1, r.x + std::max(0, r.w));
    _clip.y1 = std::min(_limit.y1, r.y + std::max(0, r.h));
    // A rectangle wholly outside the limit would give an inverted box, so it collapses to an empty
    // one: limit 0..100 with x 120, w 30 gives 120..100, then 120..120.
    if (_clip.x1 < _clip.x0) _clip.x1 = _clip.x0;
    if (_clip.y1 < _clip.y0) _clip.y1 = _clip.y0;
}

void SoftwareCanvas::Limit(const PixelRect& r) {
    // Widened to the full frame first, because SetClip cuts to the current limit; otherwise a
    // second Limit could only shrink the first.
    _limit = {0, 0, _width, _height};
    SetClip(true, r);
    _limit = _clip;
}

uint32_t SoftwareCanvas::Pixel(Rgba c) const {
    return uint32_t(c >> 24 & 0xFF) << _format.rShift | uint32_t(c >> 16 & 0xFF) << _format.gShift |
           uint32_t(c >> 8 & 0xFF) << _format.bShift | _format.alphaMask;
}

SoftwareRaster::Target SoftwareCanvas::Target(long long order) const {
    SoftwareRaster::Target t;
    const auto& orders = _batches->occluderOrders;
    // Needs the orders ascending and parallel to the occluders. Strictly later ones count, so a
    // shape is not hidden by itself: orders 3, 7, 7, 12 with order 7 leave only the last.
    const size_t later = size_t(std::upper_bound(orders.begin(), orders.end(), order) - orders.begin());
    t.hidden = _batches->occluders.data() + later;
    t.hiddenCount = int(_batches->occluders.size() - later);
    t.pixels = _pixels;
    t.stride = _stride;
    t.x0 = _clip.x0;
    t.y0 = _clip.y0;
    t.x1 = _clip.x1;
    t.y1 = _clip.y1;
    return t;
}

void SoftwareCanvas::Fill(const PixelRect& r, Rgba color, int alpha, long long order) {
    SoftwareRaster::FillRect(Target(order), r.x, r.y, r.w, r.h, Pixel(color), alpha);
}

void SoftwareCanvas::Triangles(const Batching::SolidTriangle* triangles, size_t count, long long order) {
    const SoftwareRaster::Target target = Target(order);
    for (size_t i = 0; i < count; ++i)
        SoftwareRaster::FillTriangle(target, triangles[i].xs, triangles[i].ys, Pixel(triangles[i].color), triangles[i].alpha);
}

void SoftwareCanvas::Gradient(const Batch& g) {
    // One fill per row: a triangle rasterizer interpolates the colour per pixel, which for a
    // full window is most of a frame.
    const SoftwareRaster::Target target = Target(g.order);
    const int x0 = std::max(g.rect.x, target.x0), x1 = std::min(g.rect.x + g.rect.w, target.x1);
    const int y0 = std::max(g.rect.y, target.y0), y1 = std::min(g.rect.y + g.rect.h, target.y1);
    if (x0 >= x1 || y0 >= y1) return;
    const float span = g.bottom - g.top;
    auto channel = [&](int shift, float t) {
        const float a = float(g.color >> shift & 0xFF), b = float(g.color2 >> shift & 0xFF);
        return uint32_t(uint8_t(a + (b - a) * t));
    };
    for (int y = y0; y < y1; ++y) {
        // Sampled at the row's centre and clamped outside top..bottom: top 0, bottom 4 gives row 0
        // a t of 0.125.
        const float t = Mathf::Clamp01((float(y) + 0.5f - g.top) / span);
        const uint32_t pixel = Pixel(channel(24, t) << 24 | channel(16, t) << 16 | channel(8, t) << 8);
        uint32_t* row = _pixels + long(y) * _stride;
        SoftwareRaster::ForVisible(target, y, x0, x1, [&](int a, int b) { SoftwareRaster::FillRow(row + a, b - a, pixel); });
    }
}

bool SoftwareCanvas::OneToOne(const Batch& b, int imageWidth, int imageHeight) {
    const PixelRect &src = b.src, &dst = b.rect;
    return src.w == dst.w && src.h == dst.h && src.x >= 0 && src.y >= 0 && src.x + src.w <= imageWidth &&
           src.y + src.h <= imageHeight;
}

bool SoftwareCanvas::Blit(const SoftwareBlit::Source& image, int imageWidth, int imageHeight, const Batch& b) {
    if (!OneToOne(b, imageWidth, imageHeight)) return false;
    const PixelRect &src = b.src, &dst = b.rect;
    const uint32_t c = b.color;
    // Moves alpha from the low byte to the high one, as the blitter expects: 0x11223380 becomes
    // 0x80112233.
    const uint32_t argb = (c & 0xFF) << 24 | (c >> 8 & 0xFFFFFF);
    SoftwareBlit::Blit(Target(b.order), image, src.x, src.y, src.w, src.h, dst.x, dst.y, argb);
    return true;
}

}  // namespace Engine
