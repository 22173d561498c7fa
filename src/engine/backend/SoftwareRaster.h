#pragma once
#include <cstdint>

namespace Engine::SoftwareRaster {

// A rectangle of pixels [x0, x1) × [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// 32-bit pixels in memory, rows `stride` pixels apart, drawn only inside the clip
// [x0, x1) × [y0, y1) and outside the `hidden` boxes: pixels an opaque fill later in the frame
// writes over (a popup's panel over the dim over the board over the island), so drawing them
// first would change nothing.
struct Target {
    uint32_t* pixels = nullptr;
    int stride = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const Box* hidden = nullptr;
    int hiddenCount = 0;
};

// Calls draw(from, to) for each piece of row y's [x0, x1) outside the target's hidden boxes
// (the clip is the caller's), left to right.
template <class Draw>
void ForVisible(const Target& t, int y, int x0, int x1, Draw draw) {
    while (x0 < x1) {
        // The hidden box that starts first on this row and reaches past x0.
        int cutFrom = x1, cutTo = x1;
        for (int i = 0; i < t.hiddenCount; ++i) {
            const Box& b = t.hidden[i];
            if (y < b.y0 || y >= b.y1 || b.x1 <= x0 || b.x0 >= x1) continue;
            const int from = b.x0 > x0 ? b.x0 : x0;
            if (from < cutFrom || (from == cutFrom && b.x1 > cutTo)) {
                cutFrom = from;
                cutTo = b.x1;
            }
        }
        if (cutFrom > x0) draw(x0, cutFrom);
        x0 = cutTo;
    }
}

// Every byte of the opaque colour `pixel` over every byte of `d`: (s·a + d·(255 − a)) / 255,
// rounded, two bytes at a time.
inline uint32_t Blend(uint32_t d, uint32_t pixel, uint32_t a) {
    const uint32_t inv = 255 - a;
    uint32_t rb = (pixel & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * inv + 0x00800080u;
    uint32_t ag = ((pixel >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// `count` pixels from `row` set to `pixel`.
void FillRow(uint32_t* row, int count, uint32_t pixel);
// `count` pixels from `row`: `alpha` 255 writes `pixel` (opaque), less blends it as Blend does.
void BlendRow(uint32_t* row, int count, uint32_t pixel, int alpha);

// A triangle of one colour, corners on whole pixels: the pixels whose centres lie inside, with a
// top-left rule for centres on an edge, so triangles that share an edge cover each pixel once.
// SDL's software renderer cuts corners and samples the same way, without its cost per triangle
// (a temporary surface and a blit for every blended one). `pixel` is the colour in the target's
// format, fully opaque; `alpha` 255 writes it, less blends it over what is there (every byte,
// as SDL's blend mode does).
void FillTriangle(const Target& target, const int xs[3], const int ys[3], uint32_t pixel, int alpha);

// A rectangle [x, x + w) × [y, y + h) of one colour, written or blended as above.
void FillRect(const Target& target, int x, int y, int w, int h, uint32_t pixel, int alpha);

}  // namespace Engine::SoftwareRaster
