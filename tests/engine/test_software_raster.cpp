// The software triangle and rectangle fills: the pixels SDL's own rasterizer covers, every pixel of
// triangles that share edges covered once, blending as SDL blends, and the clip kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/Random.h"
#include "engine/backend/SoftwareRaster.h"

using namespace Engine;

namespace {

constexpr int W = 64, H = 48;

struct Canvas {
    // Starts as opaque black, the colour SdlDraw clears to, so pixels left alone are equal in both
    // pictures.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(W * H), 0xFF000000u);
    // Points into this canvas's pixels, so the canvas must outlive the result. The end corner x1,
    // y1 is exclusive; by default the clip is the whole canvas.
    SoftwareRaster::Target target(int x0 = 0, int y0 = 0, int x1 = W, int y1 = H) {
        return {pixels.data(), W, x0, y0, x1, y1};
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y * W + x)]; }
};

// Coordinates are split by axis because FillTriangle takes one pointer to three x values and one
// to three y values.
struct Tri {
    std::array<int, 3> xs, ys;
};

// The same triangles through SDL's software renderer onto an ARGB surface.
std::vector<uint32_t> SdlDraw(const std::vector<Tri>& tris, SDL_Color color, SDL_BlendMode blend) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws straight into the surface's memory, which is why the result can be read from the
    // surface below.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, blend);
    std::vector<SDL_Vertex> v;
    for (const Tri& t : tris)
        for (int i = 0; i < 3; ++i) v.push_back({{float(t.xs[size_t(i)]), float(t.ys[size_t(i)])}, color, {0, 0}});
    // Without a texture or indices, each three vertices in a row make one triangle.
    SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), nullptr, 0);
    // SDL queues its draw commands; they have to be carried out before the pixels are read.
    SDL_RenderFlush(r);
    std::vector<uint32_t> out(size_t(W * H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            out[size_t(y * W + x)] = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                          y * s->pitch + x * 4);
    // The renderer goes first, as it draws into the surface.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return out;
}

// Triangles are blended one after another onto the same canvas, so a pixel that two of them cover
// is blended twice.
void OurDraw(Canvas& c, const std::vector<Tri>& tris, uint32_t pixel, int alpha) {
    for (const Tri& t : tris) SoftwareRaster::FillTriangle(c.target(), t.xs.data(), t.ys.data(), pixel, alpha);
}

// Corners lie up to 8 pixels outside the canvas and come in either winding, so clipping and both
// orientations are exercised.
std::vector<Tri> RandomTriangles(int count) {
    std::vector<Tri> out;
    for (int i = 0; i < count; ++i) {
        Tri t;
        for (int k = 0; k < 3; ++k) {
            t.xs[size_t(k)] = Random::Range(-8, W + 8);
            t.ys[size_t(k)] = Random::Range(-8, H + 8);
        }
        out.push_back(t);
    }
    return out;
}

// A fan around (cx, cy) over a convex outline: every inner edge is shared by two triangles.
std::vector<Tri> Fan(int cx, int cy, const std::vector<std::pair<int, int>>& outline) {
    std::vector<Tri> out;
    for (size_t i = 0; i < outline.size(); ++i) {
        // The remainder joins the last corner to the first: four corners give four triangles, the
        // last one from corner 3 back to corner 0.
        auto a = outline[i], b = outline[(i + 1) % outline.size()];
        out.push_back({{cx, a.first, b.first}, {cy, a.second, b.second}});
    }
    return out;
}

}  // namespace

TEST(SoftwareRaster, CoversThePixelsSdlsRasterizerCovers) {
    // Seeded ahead of the list, since the random triangles are made while the list is built.
    Random::Seed(11);
    const std::vector<std::pair<const char*, std::vector<Tri>>> cases = {
        {"a rectangle as two triangles", {{{4, 30, 30}, {4, 4, 20}}, {{4, 30, 4}, {4, 20, 20}}}},
        {"a diamond fan", Fan(32, 24, {{32, 2}, {54, 24}, {32, 46}, {10, 24}})},
        {"an octagon fan", Fan(30, 22, {{24, 4}, {38, 5}, {50, 14}, {51, 30}, {40, 42}, {22, 43}, {9, 31}, {8, 12}})},
        {"thin slivers", {{{0, 63, 63}, {0, 1, 2}}, {{5, 6, 5}, {0, 47, 47}}}},
        {"random triangles, partly outside", RandomTriangles(40)},
    };
    for (const auto& [what, tris] : cases) {
        for (const Tri& t : tris) {
            // One at a time: SDL blends overlapping triangles of one call in order, as we do.
            std::vector<Tri> one{t};
            auto sdl = SdlDraw(one, {200, 120, 40, 255}, SDL_BLENDMODE_NONE);
            Canvas c;
            // The same colour as SDL gets, 200, 120, 40 being C8, 78, 28. At alpha 255 nothing is
            // mixed, so a differing pixel means differing coverage.
            OurDraw(c, one, 0xFFC87828u, 255);
            int differ = 0;
            // The comparison adds 0 or 1, giving the number of pixels that differ. None are
            // tolerated, along edges either.
            for (size_t i = 0; i < sdl.size(); ++i) differ += sdl[i] != c.pixels[i];
            EXPECT_EQ(differ, 0) << what << ": triangle (" << t.xs[0] << "," << t.ys[0] << ") (" << t.xs[1] << ","
                                 << t.ys[1] << ") (" << t.xs[2] << "," << t.ys[2] << ")";
        }
    }
}

TEST(SoftwareRaster, TrianglesSharingEdgesCoverEachPixelOnce) {
    // Half-transparent white over black: a pixel covered once reads 128, twice 192. (SDL's own
    // blended triangles go through a temporary surface each and can lose a row; not compared.)
    const std::vector<std::pair<const char*, std::vector<Tri>>> cases = {
        {"a rectangle", {{{4, 30, 30}, {4, 4, 20}}, {{4, 30, 4}, {4, 20, 20}}}},
        {"a rectangle cut the other way", {{{4, 30, 4}, {4, 4, 20}}, {{30, 30, 4}, {4, 20, 20}}}},
        {"an octagon fan", Fan(30, 22, {{24, 4}, {38, 5}, {50, 14}, {51, 30}, {40, 42}, {22, 43}, {9, 31}, {8, 12}})},
        {"a diamond fan", Fan(32, 24, {{32, 2}, {54, 24}, {32, 46}, {10, 24}})},
    };
    for (const auto& [what, tris] : cases) {
        Canvas once;
        OurDraw(once, tris, 0xFFFFFFFFu, 128);
        int covered = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t p = once.at(x, y);
                // White over black stays grey, so one channel speaks for all three.
                int g = int((p >> 8) & 0xFF);
                // Still the canvas's starting colour: not covered by any triangle.
                if (p == 0xFF000000u) continue;
                ++covered;
                EXPECT_EQ(g, 128) << what << " at " << x << "," << y << ": covered more than once";
            }
        // Makes sure that something was drawn. Missing pixels are left to the comparison with SDL.
        EXPECT_GT(covered, 100) << what;
    }
}

TEST(SoftwareRaster, BlendsEveryChannelAndKeepsTheClip) {
    struct Case {
        uint32_t under, colour;
        // The strength of the blend comes from here and not from the colour's top byte: with alpha
        // 0 an opaque white leaves the pixel as it was.
        int alpha;
        uint32_t expected;
    };
    // The fourth case in numbers: red goes from 0x20 towards 0xA0 by 64/255, 32 + 128 * 64 / 255 =
    // 64, which is 0x40. Green and blue also rise by 32, to 0x60 and 0x80. The last one mixes red
    // and blue: 255 - 191 = 64 of red remain, and blue reaches 191, or 0xBF.
    const Case cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 255, 0xFFFFFFFFu},
        {0xFF000000u, 0xFFFFFFFFu, 0, 0xFF000000u},
        {0xFF000000u, 0xFFFFFFFFu, 128, 0xFF808080u},
        {0xFF204060u, 0xFFA0C0E0u, 64, 0xFF406080u},
        {0xFFFF0000u, 0xFF0000FFu, 191, 0xFF4000BFu},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), c.under);
        // The rectangle spans the whole canvas, so the clip alone holds the fill back.
        SoftwareRaster::FillRect(canvas.target(10, 10, 20, 20), 0, 0, W, H, c.colour, c.alpha);
        for (int x = 10; x < 20; ++x)  // four at a time, then the rest one by one
            EXPECT_EQ(canvas.at(x, 15), c.expected) << std::hex << c.colour << " at " << std::dec << c.alpha << ", x " << x;
        // The pixels next to the clip: 9 lies before its start, and 20 is its exclusive end,
        // across and down.
        EXPECT_EQ(canvas.at(9, 15), c.under);
        EXPECT_EQ(canvas.at(20, 15), c.under);
        EXPECT_EQ(canvas.at(15, 20), c.under);
        // Covers the canvas's upper left half. All three points read below lie inside this
        // triangle, so the two that keep their colour do so because of the clip.
        int xs[3] = {0, W, 0}, ys[3] = {0, 0, H};
        Canvas tri;
        std::fill(tri.pixels.begin(), tri.pixels.end(), c.under);
        SoftwareRaster::FillTriangle(tri.target(10, 10, 20, 20), xs, ys, c.colour, c.alpha);
        EXPECT_EQ(tri.at(12, 12), c.expected);
        EXPECT_EQ(tri.at(12, 9), c.under);
        EXPECT_EQ(tri.at(25, 12), c.under);
    }
}

TEST(SoftwareRaster, RowsOfAnyLengthBlendAsOnePixelDoes) {
    // Eight, four and one pixel at a time must agree: every length and start, on varied pixels.
    Random::Seed(5);
    // Both ends of the range and values between them; 255 has its own expectation below.
    for (int alpha : {1, 77, 128, 254, 255}) {
        // Four starts shift the row by one pixel each, so the wide steps begin at different
        // offsets in memory.
        for (int start = 0; start < 4; ++start)
            for (int count = 0; count <= 37; ++count) {
                // Start and count reach 3 + 37 = 40 at most, which leaves at least eight pixels
                // after the row to show a write past its end. Count 0 must change nothing.
                std::vector<uint32_t> row(48);
                // A random number doubled plus a random lowest bit, to vary all 32 bits, the top
                // byte included.
                for (auto& p : row) p = uint32_t(Random::Range(0, 0x7FFFFFFF)) * 2u + uint32_t(Random::Range(0, 2));
                const std::vector<uint32_t> before = row;
                const uint32_t colour = 0xFF000000u | uint32_t(Random::Range(0, 0xFFFFFF));
                SoftwareRaster::BlendRow(row.data() + start, count, colour, alpha);
                for (int x = 0; x < int(row.size()); ++x) {
                    const bool inside = x >= start && x < start + count;
                    // Pixels outside keep their value, alpha 255 must store the colour exactly,
                    // and the rest must equal Blend on that single pixel, bit for bit.
                    const uint32_t want = !inside ? before[size_t(x)]
                                          : alpha == 255 ? colour
                                                         : SoftwareRaster::Blend(before[size_t(x)], colour, uint32_t(alpha));
                    // Ends the test at the first mismatch: 5 alphas, 4 starts and 38 lengths make
                    // 760 rows, and one fault could repeat in many of them.
                    ASSERT_EQ(row[size_t(x)], want) << "alpha " << alpha << ", row of " << count << " from " << start
                                                    << ", pixel " << x;
                }
            }
    }
}
