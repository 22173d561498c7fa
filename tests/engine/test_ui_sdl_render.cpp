// The SDL backend's software drawing, read back from its screenshots: rectangles taken off the
// triangle path must cover the same pixels, keep the draw order and respect clipping.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/backend/SdlBackend.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

class SdlRenderTest : public ::testing::Test {
protected:
    static constexpr int W = 96, H = 64;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        o.width = W;
        o.height = H;
        try {
            backend = std::make_unique<SdlBackend>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
        list.clearColor = Color(0, 0, 0, 1);
    }
    void TearDown() override {
        if (pixels) SDL_FreeSurface(pixels);
        backend.reset();
    }
    // A quad as the UI gives it (a-b-c, a-c-d from the upper-left corner: a rectangle to the
    // backend), or as two triangles that share no corner first, left to SDL's rasterizer.
    void Quad(float x0, float y0, float x1, float y1, Color c, bool rotated, TextureId tex = 0) {
        Quad(x0, y0, x1, y1, c, c, rotated, tex);
    }
    // The same with one colour along the top edge and another along the bottom: a gradient.
    void Quad(float x0, float y0, float x1, float y1, Color top, Color bottom, bool rotated, TextureId tex = 0) {
        uint32_t b = list.Begin(tex);
        list.vertices.push_back({{x0, y0}, top, {0, 0}});
        list.vertices.push_back({{x1, y0}, top, {1, 0}});
        list.vertices.push_back({{x1, y1}, bottom, {1, 1}});
        list.vertices.push_back({{x0, y1}, bottom, {0, 1}});
        int i = int(b);
        if (rotated) {
            list.AddTriangle(i, i + 1, i + 2);
            list.AddTriangle(i + 2, i + 3, i);
        } else {
            list.AddQuad(i);
        }
    }
    void Draw() {
        backend->Render(list);
        auto path = shots / "render.png";
        ASSERT_TRUE(backend->SaveScreenshot(path.string()));
        SDL_Surface* s = IMG_Load(path.string().c_str());
        ASSERT_NE(s, nullptr);
        pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(pixels, nullptr);
    }
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static bool Same(SDL_Color a, SDL_Color b, int tolerance = 0) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    Support::TempDir shots{"wi_sdl_render"};
    std::unique_ptr<SdlBackend> backend;
    DrawList list;
    SDL_Surface* pixels = nullptr;
};

TEST_F(SdlRenderTest, RectanglesCoverThePixelsTheTrianglePathWould) {
    // The left half as rectangles, the right half the same shapes as plain triangles; edges on
    // whole pixels, where the UI puts them.
    struct Case {
        float x0, y0, x1, y1;
        Color color;
    };
    const Case cases[] = {
        {2, 1, 20, 9, Color(1, 0, 0, 1)},          // opaque: a plain fill
        {3, 12, 40, 20, Color(0, 1, 0, 0.5f)},     // blended fill
        {0, 24, 48, 25, Color(0, 0, 1, 1)},        // one pixel high
        {10, 30, 30, 50, Color(1, 1, 0, 0.97f)},   // above the opaque threshold: drawn unblended
        {5, 52, 6, 64, Color(1, 1, 1, 1)},         // one pixel wide, to the bottom edge
    };
    for (const Case& c : cases) {
        Quad(c.x0, c.y0, c.x1, c.y1, c.color, false);
        Quad(c.x0 + 48, c.y0, c.x1 + 48, c.y1, c.color, true);
    }
    Draw();
    int mismatches = 0, lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 48; ++x) {
            SDL_Color a = At(x, y), b = At(x + 48, y);
            // Shapes past the opaque threshold skip blending on the fast path: 3 % off at most.
            if (!Same(a, b, y >= 30 && y < 50 && x >= 10 && x < 30 ? 8 : 1)) ++mismatches;
            if (a.r || a.g || a.b) ++lit;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(lit, 400);
    // The blended fill is blended.
    SDL_Color g = At(20, 16);
    EXPECT_NEAR(g.g, 128, 2);
    EXPECT_EQ(g.r, 0);
}

TEST_F(SdlRenderTest, DrawOrderAndClipHoldAcrossFillsAndTriangles) {
    Quad(0, 0, W, H, Color(0, 0, 1, 1), true);                 // triangles: blue everywhere
    Quad(10, 10, 50, 50, Color(1, 0, 0, 1), false);            // a fill over them
    Quad(20, 20, 30, 30, Color(0, 1, 0, 1), true);             // triangles over the fill
    Quad(40, 40, 45, 45, Color(1, 1, 1, 0.5f), false);         // a blended fill over the red
    // A fill that covers the screen, clipped to a corner.
    uint32_t b = list.Begin(0, true, Rect{60, 5, 10, 8});
    list.vertices.push_back({{0, 0}, Color(1, 1, 1, 1), {}});
    list.vertices.push_back({{float(W), 0}, Color(1, 1, 1, 1), {}});
    list.vertices.push_back({{float(W), float(H)}, Color(1, 1, 1, 1), {}});
    list.vertices.push_back({{0, float(H)}, Color(1, 1, 1, 1), {}});
    list.AddQuad(int(b));
    Draw();
    EXPECT_TRUE(Same(At(5, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(Same(At(12, 12), {255, 0, 0, 255}));
    EXPECT_TRUE(Same(At(25, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(Same(At(42, 42), {255, 128, 128, 255}, 2));
    EXPECT_TRUE(Same(At(60, 5), {255, 255, 255, 255}));
    EXPECT_TRUE(Same(At(69, 12), {255, 255, 255, 255}));
    EXPECT_TRUE(Same(At(70, 12), {0, 0, 255, 255}));
    EXPECT_TRUE(Same(At(65, 13), {0, 0, 255, 255}));
    EXPECT_TRUE(Same(At(59, 8), {0, 0, 255, 255}));
}

TEST_F(SdlRenderTest, TexturedRectanglesBlitTexelsOneToOne) {
    // A 4 × 2 texture of distinct texels, drawn at its size and tinted.
    uint8_t rgba[4 * 2 * 4];
    for (int i = 0; i < 8; ++i) {
        rgba[i * 4] = uint8_t(i * 30);
        rgba[i * 4 + 1] = uint8_t(255 - i * 30);
        rgba[i * 4 + 2] = uint8_t(i % 2 ? 255 : 0);
        rgba[i * 4 + 3] = 255;
    }
    TextureInfo t = backend->CreateTexture(4, 2, rgba);
    ASSERT_NE(t.id, 0u);
    Quad(8, 4, 12, 6, Color(1, 1, 1, 1), false, t.id);
    Quad(8, 10, 12, 12, Color(1, 0, 0, 1), false, t.id);  // red tint: green and blue go
    Draw();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = rgba + (y * 4 + x) * 4;
            EXPECT_TRUE(Same(At(8 + x, 4 + y), {p[0], p[1], p[2], 255}, 1)) << x << "," << y;
            EXPECT_TRUE(Same(At(8 + x, 10 + y), {p[0], 0, 0, 255}, 1)) << x << "," << y;
        }
    EXPECT_TRUE(Same(At(12, 4), {0, 0, 0, 255}));
    EXPECT_TRUE(Same(At(8, 6), {0, 0, 0, 255}));
}

TEST_F(SdlRenderTest, BlitsFollowTexelsUpdatedAfterTheTextureWasMade) {
    // A 4 × 2 texture, see-through at first (as a glyph page starts), over a blue background.
    TextureInfo t = backend->CreateTexture(4, 2, nullptr);
    ASSERT_NE(t.id, 0u);
    auto draw = [&] {
        list.Clear();
        Quad(0, 0, float(W), float(H), Color(0, 0, 1, 1), false);
        Quad(8, 4, 12, 6, Color(1, 1, 1, 1), false, t.id);
        Quad(20, 4, 24, 6, Color(1, 1, 1, 0.5f), false, t.id);  // faded to half
        Draw();
    };
    draw();
    EXPECT_TRUE(Same(At(9, 4), {0, 0, 255, 255}));
    // Its upper row turns opaque red, half of its lower row half-covering green.
    uint8_t rows[4 * 2 * 4] = {};
    for (int x = 0; x < 4; ++x) {
        uint8_t* top = rows + x * 4;
        top[0] = 255, top[3] = 255;
        if (x < 2) rows[16 + x * 4 + 1] = 255, rows[16 + x * 4 + 3] = 128;
    }
    backend->UpdateTexture(t.id, 0, 0, 4, 2, rows);
    draw();
    EXPECT_TRUE(Same(At(9, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(Same(At(8, 5), {0, 128, 127, 255}, 2));
    EXPECT_TRUE(Same(At(11, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(Same(At(21, 4), {128, 0, 127, 255}, 2));
    EXPECT_TRUE(Same(At(20, 5), {0, 64, 191, 255}, 2));
    EXPECT_TRUE(Same(At(12, 4), {0, 0, 255, 255}));  // nothing beside it
}

TEST_F(SdlRenderTest, WhatABigOpaqueFillCoversLaterIsLeftOutAndTheFrameLooksTheSame) {
    // Over a gradient: a half-dark scrim, a texture, a triangle; then an opaque panel batched
    // with a small fill of its colour; then a half-red mark over the panel and a clipped fill.
    uint8_t rgba[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) rgba[i * 4] = 255, rgba[i * 4 + 1] = 0, rgba[i * 4 + 2] = 0, rgba[i * 4 + 3] = 255;
    TextureInfo t = backend->CreateTexture(4, 4, rgba);
    ASSERT_NE(t.id, 0u);
    const Color panel(0.2f, 1, 0.2f, 1);
    Quad(0, 0, float(W), float(H), Color(0, 0, 1, 1), Color(0, 0, 0.5f, 1), false);
    Quad(0, 0, float(W), float(H), Color(0, 0, 0, 0.5f), false);
    Quad(30, 30, 34, 34, Color(1, 1, 1, 1), false, t.id);  // under the panel
    Quad(2, 2, 6, 6, Color(1, 1, 1, 1), false, t.id);      // beside it
    {
        uint32_t b = list.Begin(0);
        list.vertices.push_back({{20, 20}, Color(1, 1, 0, 1), {}});
        list.vertices.push_back({{60, 20}, Color(1, 1, 0, 1), {}});
        list.vertices.push_back({{20, 60}, Color(1, 1, 0, 1), {}});
        list.AddTriangle(int(b), int(b) + 1, int(b) + 2);
    }
    Quad(80, 2, 90, 8, panel, false);  // the same colour as the panel, drawn just before it
    Quad(16, 16, 76, 60, panel, false);
    Quad(40, 40, 50, 50, Color(1, 0, 0, 0.5f), false);
    {
        uint32_t b = list.Begin(0, true, Rect{70, 30, 20, 20});  // keeps it to 70..90 × 30..50
        for (auto [x, y] : {std::pair{60.0f, 20.0f}, {96.0f, 20.0f}, {96.0f, 64.0f}, {60.0f, 64.0f}})
            list.vertices.push_back({{x, y}, panel, {}});
        list.AddQuad(int(b));
    }
    Quad(60, 20, 96, 64, Color(0, 0, 0, 0.5f), false);  // a scrim over it
    Draw();
    const SDL_Color green{51, 255, 51, 255};
    EXPECT_TRUE(Same(At(25, 25), green));                    // the panel, over the triangle
    EXPECT_TRUE(Same(At(31, 31), green));                    // and over the texture
    EXPECT_TRUE(Same(At(45, 45), {153, 128, 26, 255}, 2));  // the mark over the panel
    EXPECT_TRUE(Same(At(85, 4), green));                     // its batch-mate drawn
    EXPECT_TRUE(Same(At(3, 3), {255, 0, 0, 255}));           // the texture beside it, over the scrim
    EXPECT_TRUE(Same(At(80, 40), {26, 128, 26, 255}, 1));    // the clipped fill inside its clip, scrimmed
    EXPECT_TRUE(Same(At(92, 40), {0, 0, 44, 255}, 3));       // and outside it the gradient, scrimmed twice
    EXPECT_TRUE(Same(At(10, 40), {0, 0, 87, 255}, 3));       // the gradient under the scrim beside the panel
}

TEST_F(SdlRenderTest, VerticalGradientsFilledByRowLookAsTheTrianglesDo) {
    // The left half filled row by row, the right half the same gradient as plain triangles.
    struct Case {
        float y0, y1;
        Color top, bottom;
    } cases[] = {
        {0, 64, Color::Hex("#8FD3F4"), Color::Hex("#2E86C1")},    // the game's sky and sea, the full height
        {3.5f, 60.25f, Color(1, 0, 0, 1), Color(0, 0, 1, 1)},     // edges between pixels
        {10, 30, Color(0, 0, 0, 1), Color(1, 1, 1, 1)},           // a steep one, the rest cleared
    };
    for (const Case& c : cases) {
        list.Clear();
        Quad(0, c.y0, 48, c.y1, c.top, c.bottom, false);
        Quad(48, c.y0, 96, c.y1, c.top, c.bottom, true);
        Draw();
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < 48; ++x)
                if (!Same(At(x, y), At(x + 48, y), 1)) ++differing;
        EXPECT_EQ(differing, 0) << "gradient from y " << c.y0 << " to " << c.y1;
        EXPECT_FALSE(Same(At(20, int(c.y0) + 1), At(20, int(c.y1) - 2), 8)) << "no gradient drawn";
        SDL_FreeSurface(pixels);
        pixels = nullptr;
    }
}

}  // namespace

// SDL_image draws an SVG at the size asked for, keeping its aspect; a broken one is refused.
TEST_F(SdlRenderTest, VectorImagesRasteriseAtTheSizeAskedFor) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
        "<rect width=\"10\" height=\"10\" fill=\"#FF0000\"/><rect x=\"10\" width=\"10\" height=\"10\" fill=\"#0000FF\"/>"
        "</svg>";
    std::vector<uint8_t> bytes(svg.begin(), svg.end());
    TextureInfo own = backend->LoadVectorImage(bytes, 0, 0);
    EXPECT_EQ(own.width, 20);
    EXPECT_EQ(own.height, 10);
    TextureInfo big = backend->LoadVectorImage(bytes, 80, 80);
    EXPECT_EQ(big.width, 80);
    EXPECT_EQ(big.height, 40);
    Quad(0, 0, 80, 40, Color::White(), false, big.id);
    Draw();
    EXPECT_EQ(At(20, 20).r, 255);
    EXPECT_EQ(At(60, 20).b, 255);
    EXPECT_EQ(At(60, 20).r, 0);

    for (std::string bad : {std::string("<svg"), std::string("not an image"), std::string("<svg></svg>"),
                            std::string("\x89PNG garbage")}) {
        std::vector<uint8_t> b(bad.begin(), bad.end());
        EXPECT_EQ(backend->LoadVectorImage(b, 32, 32).id, 0u) << bad;
    }
}
