// One-to-one texture blits in software: texel runs (clear, opaque, partly covering) kept right
// as texels change, and blits that look as SDL's own blended blits do, tinted, faded and clipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Random.h"
#include "engine/backend/SoftwareBlit.h"

using namespace Engine;
using SoftwareBlit::TexelRuns;

namespace {

// Flattens a row to pairs of end and kind that compare with ==. Ends are exclusive, and a run
// starts where the one before it ended.
std::vector<std::pair<int, TexelRuns::Kind>> RunsOf(const TexelRuns& runs, int y) {
    std::vector<std::pair<int, TexelRuns::Kind>> out;
    for (const auto& r : runs.Row(y)) out.push_back({r.end, r.kind});
    return out;
}

TEST(TexelRuns, RowsSplitWhereCoverageChangesAndFollowUpdatedTexels) {
    const int w = 6;
    std::vector<uint32_t> px = {
        0x00FFFFFF, 0x00000000, 0xFF102030, 0xFF405060, 0x80FFFFFF, 0x00000000,  // clear, opaque, partial, clear
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,  // one opaque run
    };
    TexelRuns runs;
    runs.Build(px.data(), w, w, 2);
    using K = TexelRuns::Kind;
    // Only alpha decides the kind: the first two texels differ in colour but both have alpha 0 and
    // share a run. Alpha 0x80 makes texel 4 a partial run of its own, and the last run ends at the
    // row's width.
    EXPECT_EQ(RunsOf(runs, 0), (std::vector<std::pair<int, K>>{{2, K::CLEAR}, {4, K::OPAQUE}, {5, K::PARTIAL}, {6, K::CLEAR}}));
    EXPECT_EQ(RunsOf(runs, 1), (std::vector<std::pair<int, K>>{{6, K::OPAQUE}}));
    // A texel of the second row turns see-through: only that row is read again.
    px[size_t(w + 3)] = 0x00000000;
    px[0] = 0xFF000000;  // changed too, but outside the rows asked for
    // The row range is half-open, so 1, 2 means row 1 alone.
    runs.UpdateRows(px.data(), w, 1, 2);
    // Index w + 3 is texel 3 of row 1, which cuts the single run in three: 0 to 2 opaque, 3 clear,
    // 4 to 5 opaque.
    EXPECT_EQ(RunsOf(runs, 1), (std::vector<std::pair<int, K>>{{3, K::OPAQUE}, {4, K::CLEAR}, {6, K::OPAQUE}}));
    // Row 0 still describes its old texels. Whoever changes pixels has to name every row touched,
    // or the runs no longer match them.
    EXPECT_EQ(RunsOf(runs, 0).front(), (std::pair<int, K>{2, K::CLEAR}));
}

constexpr int W = 40, H = 30;

// An ARGB surface of `w` × `h` texels with `pixels` copied in.
SDL_Surface* Surface(const std::vector<uint32_t>& pixels, int w, int h) {
    // ARGB8888 has the layout of the uint32_t texels, so rows are copied without conversion. The
    // caller frees the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Row by row, because SDL's pitch is in bytes and may be larger than w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + y * w, size_t(w) * 4);
    return s;
}

uint32_t Channel(uint32_t p, int shift) { return p >> shift & 0xFFu; }

// Draws each case twice on the same background, through SDL and through our blit, then compares
// every pixel of the target. The seed makes a failure repeatable.
TEST(SoftwareBlit, LooksAsSdlsBlendedBlitTintedFadedAndClipped) {
    Random::Seed(11);
    // A texture with every kind of run: clear margins, opaque middle, soft edges, noise.
    const int tw = 24, th = 18;
    std::vector<uint32_t> tex(size_t(tw * th));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // Columns 0 to 2 are clear and 3 to 5 get a random alpha from 1 to 254. From column 6
            // on the texels are opaque, except that every fifth row, starting with row 0, has
            // alpha 128.
            uint32_t a = x < 3 ? 0 : x < 6 ? uint32_t(Random::Range(1, 255)) : y % 5 == 0 ? 128 : 255;
            tex[size_t(y * tw + x)] = a << 24 | uint32_t(Random::Range(0, 0xFFFFFF));
        }
    TexelRuns runs;
    runs.Build(tex.data(), tw, tw, th);
    std::vector<uint32_t> background(size_t(W * H));
    // Opaque throughout, so differences come from the blended colours and not from the target's
    // own alpha.
    for (auto& p : background) p = 0xFF000000u | uint32_t(Random::Range(0, 0xFFFFFF));

    struct Case {
        const char* what;
        SDL_Color mod;
        SDL_Rect src, dst;  // dst.w and dst.h follow src
        SDL_Rect clip;
    };
    const Case cases[] = {
        {"as it is", {255, 255, 255, 255}, {0, 0, tw, th}, {5, 4, 0, 0}, {0, 0, W, H}},
        {"tinted", {255, 128, 40, 255}, {0, 0, tw, th}, {5, 4, 0, 0}, {0, 0, W, H}},
        {"faded", {255, 255, 255, 100}, {0, 0, tw, th}, {5, 4, 0, 0}, {0, 0, W, H}},
        {"tinted and faded", {90, 200, 255, 180}, {0, 0, tw, th}, {5, 4, 0, 0}, {0, 0, W, H}},
        {"a window of it", {255, 255, 255, 255}, {4, 3, 12, 9}, {20, 15, 0, 0}, {0, 0, W, H}},
        {"clipped on every side", {255, 255, 255, 255}, {0, 0, tw, th}, {-4, -3, 0, 0}, {2, 1, 15, 10}},
        {"hanging over the target's corner", {255, 255, 255, 255}, {0, 0, tw, th}, {30, 20, 0, 0}, {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        // The size comes from the source window, as the blit is one to one and doesn't scale.
        SDL_Rect dst{c.dst.x, c.dst.y, c.src.w, c.src.h};
        // SDL's blit.
        SDL_Surface* target = Surface(background, W, H);
        SDL_Surface* source = Surface(tex, tw, th);
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(source, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetSurfaceAlphaMod(source, c.mod.a);
        SDL_SetClipRect(target, &c.clip);
        // Copies, because SDL writes the clipped rectangle back into the one it is given, and dst
        // is needed unchanged for our blit.
        SDL_Rect src = c.src, to = dst;
        SDL_BlitSurface(source, &src, target, &to);
        // Ours.
        std::vector<uint32_t> ours = background;
        // SDL's clip has a width and height, the target takes exclusive end corners: {2, 1, 15,
        // 10} becomes x from 2 up to 17 and y from 1 up to 11.
        SoftwareRaster::Target t{ours.data(), W, c.clip.x, c.clip.y, c.clip.x + c.clip.w, c.clip.y + c.clip.h};
        // Packed in the order of the texels, alpha on top: the tint {255, 128, 40, 255} becomes
        // 0xFFFF8028.
        const uint32_t mod = Uint32(c.mod.a) << 24 | Uint32(c.mod.r) << 16 | Uint32(c.mod.g) << 8 | c.mod.b;
        SoftwareBlit::Blit(t, {tex.data(), tw, &runs}, c.src.x, c.src.y, c.src.w, c.src.h, dst.x, dst.y, mod);
        int worst = 0, changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t want = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(target->pixels) +
                                                                     y * target->pitch + x * 4);
                uint32_t got = ours[size_t(y * W + x)];
                // Blue, green and red; alpha is not compared.
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(int(Channel(want, shift)) - int(Channel(got, shift))));
                const bool inside = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                // A pixel drawn in exactly the background's colour doesn't count as changed.
                if (got != background[size_t(y * W + x)]) {
                    ++changed;
                    EXPECT_TRUE(inside) << c.what << ": drawn outside the clip at " << x << "," << y;
                }
            }
        EXPECT_LE(worst, 2) << c.what;  // SDL rounds its blend down, ours to the nearest
        // A low bound on purpose: over the corner only 10 by 10 texels fit, and three of those
        // columns are clear, which leaves at most 70 to change.
        EXPECT_GT(changed, 20) << c.what << ": nothing drawn";
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
}

}  // namespace
