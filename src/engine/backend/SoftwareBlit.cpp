/*
 * Draws ARGB images one to one into memory pixels, with each row's alpha runs deciding what is
 * skipped, copied or blended. TexelRuns reads the alphas ahead of drawing, and Blit takes its word
 * for them, so texels that change need UpdateRows on their rows before the next Blit. Blit cuts
 * the rectangle to the clip, then picks one way of writing for each run, going around the target's
 * hidden boxes.
 */
#include "engine/backend/SoftwareBlit.h"

#include <algorithm>
#include <cstring>

namespace Engine::SoftwareBlit {

namespace {

TexelRuns::Kind KindOf(uint32_t texel) {
    const uint32_t a = texel >> 24;
    return a == 0 ? TexelRuns::CLEAR : a == 255 ? TexelRuns::OPAQUE : TexelRuns::PARTIAL;
}

// Neighbouring runs differ in kind and the last one ends at `width`: alphas 0, 0, 255, 128 give
// {2, CLEAR}, {3, OPAQUE}, {4, PARTIAL}.
void ReadRow(const uint32_t* row, int width, std::vector<TexelRuns::Run>& out) {
    out.clear();
    for (int x = 0; x < width;) {
        const TexelRuns::Kind kind = KindOf(row[x]);
        int end = x + 1;
        while (end < width && KindOf(row[end]) == kind) ++end;
        out.push_back({end, kind});
        x = end;
    }
}

// One channel scaled by a modulation byte, truncated as SDL's modulated blits do.
inline uint32_t Scale(uint32_t texel, uint32_t mod, int shift) {
    // The shifts bind tighter than the masks, so both factors are plain bytes: 200 scaled by 128
    // is 25600 / 255 = 100.
    return ((texel >> shift & 0xFFu) * (mod >> shift & 0xFFu) / 255u) << shift;
}

// Leaves the alpha byte 0; callers set it themselves.
inline uint32_t Modulate(uint32_t texel, uint32_t mod) {
    return Scale(texel, mod, 16) | Scale(texel, mod, 8) | Scale(texel, mod, 0);
}

// A texel over `d` as SDL's own blit of untinted texels blends it (d + (s − d)·a / 256, two
// channels at a time), so the island's soft edges come out as they always have.
inline uint32_t BlendAsSdl(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t rb = d & 0x00FF00FFu;
    // Where s is darker than d the difference wraps below zero, and the mask drops the borrowed
    // bits: blue 200 under 100 at alpha 128 gives 150.
    rb = (rb + (((s & 0x00FF00FFu) - rb) * a >> 8)) & 0x00FF00FFu;
    uint32_t g = d & 0x0000FF00u;
    g = (g + (((s & 0x0000FF00u) - g) * a >> 8)) & 0x0000FF00u;
    const uint32_t da = d >> 24;
    return (a + (da * (a ^ 0xFFu) >> 8)) << 24 | rb | g;
}

}  // namespace

void TexelRuns::Build(const uint32_t* pixels, int stride, int width, int height) {
    _width = std::max(0, width);
    // The rows must exist before UpdateRows, which cuts its range to height().
    _rows.assign(size_t(std::max(0, height)), {});
    UpdateRows(pixels, stride, 0, height);
}

// `pixels` points at the image's row 0, not at row y0.
void TexelRuns::UpdateRows(const uint32_t* pixels, int stride, int y0, int y1) {
    y0 = std::max(0, y0);
    y1 = std::min(y1, height());
    for (int y = y0; y < y1; ++y) ReadRow(pixels + long(y) * stride, _width, _rows[size_t(y)]);
}

void Blit(const SoftwareRaster::Target& t, const Source& src, int sx, int sy, int w, int h, int dx, int dy,
          uint32_t mod) {
    // Cut the rectangle to the clip, moving the source with it.
    if (dx < t.x0) {
        // dx changes last because w and sx need its old value: dx −10, sx 0, w 50 against a clip
        // from 0 becomes dx 0, sx 10, w 40.
        w -= t.x0 - dx;
        sx += t.x0 - dx;
        dx = t.x0;
    }
    if (dy < t.y0) {
        h -= t.y0 - dy;
        sy += t.y0 - dy;
        dy = t.y0;
    }
    // Cuts on the right and bottom leave the source corner alone; a rectangle wholly outside ends
    // with w or h at 0 or below.
    w = std::min(w, t.x1 - dx);
    h = std::min(h, t.y1 - dy);
    const uint32_t modAlpha = mod >> 24;
    if (w <= 0 || h <= 0 || modAlpha == 0 || !src.runs) return;
    const bool plain = (mod | 0xFF000000u) == 0xFFFFFFFFu;  // colours as they are
    const bool copies = plain && modAlpha == 255;
    for (int row = 0; row < h; ++row) {
        const uint32_t* in = src.pixels + long(sy + row) * src.stride;
        uint32_t* out = t.pixels + long(dy + row) * t.stride + dx;  // out[i - sx] takes texel i
        const auto& runs = src.runs->Row(sy + row);
        // Texels [from, to) of the row, run by run.
        auto texels = [&](int from, int sxEnd) {
            // The first run that ends after `from`.
            auto it = std::upper_bound(runs.begin(), runs.end(), from,
                                       [](int x, const TexelRuns::Run& r) { return x < r.end; });
            int x = from;
            for (; it != runs.end() && x < sxEnd; ++it) {
                const int end = std::min(it->end, sxEnd);
                if (it->kind == TexelRuns::CLEAR) {
                } else if (it->kind == TexelRuns::OPAQUE && copies) {
                    std::memcpy(out + (x - sx), in + x, size_t(end - x) * 4);
                } else if (it->kind == TexelRuns::OPAQUE && modAlpha == 255) {
                    // Texel and tint are both opaque here, so the target's old colour plays no
                    // part.
                    for (int i = x; i < end; ++i) out[i - sx] = 0xFF000000u | Modulate(in[i], mod);
                } else if (plain && modAlpha == 255) {
                    for (int i = x; i < end; ++i) {
                        const uint32_t a = in[i] >> 24;
                        // BlendAsSdl divides by 256, so at alpha 255 it would turn 255 over 0 into
                        // 254; such texels are written directly.
                        if (a == 255) out[i - sx] = in[i];
                        else if (a) out[i - sx] = BlendAsSdl(out[i - sx], in[i], a);
                    }
                } else {
                    // Takes what is left: tinted partial runs, and opaque or partial ones under a
                    // see-through `mod`. The two alphas multiply, so 128 under 128 blends at 64.
                    for (int i = x; i < end; ++i) {
                        const uint32_t texel = in[i];
                        const uint32_t a = (texel >> 24) * modAlpha / 255u;
                        if (a == 0) continue;
                        // Blend expects an opaque colour and gets the coverage separately in `a`.
                        const uint32_t colour = 0xFF000000u | (plain ? texel : Modulate(texel, mod));
                        out[i - sx] = a == 255 ? colour : SoftwareRaster::Blend(out[i - sx], colour, a);
                    }
                }
                x = end;
            }
        };
        // ForVisible speaks in target columns and `texels` in source ones: with dx 100 and sx 10,
        // the piece [120, 140) is texels [30, 50).
        if (t.hiddenCount == 0) texels(sx, sx + w);
        else SoftwareRaster::ForVisible(t, dy + row, dx, dx + w, [&](int a, int b) { texels(a - dx + sx, b - dx + sx); });
    }
}

}  // namespace Engine::SoftwareBlit
