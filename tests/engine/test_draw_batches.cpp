// A draw list turned into batches, on plain data: which shapes become fills, blits, gradients and
// triangles drawn in memory, what stays triangles for the renderer, in what order, and which big
// opaque fills hide what lies under them; then the canvas drawing those batches into memory.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/DrawBatches.h"
#include "engine/backend/SoftwareCanvas.h"

using namespace Engine;
using Batching::Batch;
using Kind = Batching::Batch::Kind;

namespace {

struct Frame {
    DrawList list;
    std::map<TextureId, std::pair<int, int>> textures;  // the ones that exist, with their sizes
    Batching::BatchList out;

    // A quad as the UI gives it (a-b-c, a-c-d from the upper-left corner), or as two triangles
    // that share no first corner (not a rectangle to the batcher).
    void Quad(float x0, float y0, float x1, float y1, Color top, Color bottom, TextureId tex = 0, bool rotated = false,
              bool clip = false, Rect clipRect = {}, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
        const uint32_t b = list.Begin(tex, clip, clipRect);
        list.vertices.push_back({{x0, y0}, top, {uv0.x, uv0.y}});
        list.vertices.push_back({{x1, y0}, top, {uv1.x, uv0.y}});
        list.vertices.push_back({{x1, y1}, bottom, {uv1.x, uv1.y}});
        list.vertices.push_back({{x0, y1}, bottom, {uv0.x, uv1.y}});
        const int i = int(b);
        if (rotated) {
            list.AddTriangle(i, i + 1, i + 2);
            list.AddTriangle(i + 2, i + 3, i);
        } else {
            list.AddQuad(i);
        }
    }
    void Rect(float x0, float y0, float x1, float y1, Color c) { Quad(x0, y0, x1, y1, c, c); }
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color ca, Color cb, Color cc) {
        const uint32_t base = list.Begin(0);
        list.vertices.push_back({a, ca, {}});
        list.vertices.push_back({b, cb, {}});
        list.vertices.push_back({c, cc, {}});
        list.AddTriangle(int(base), int(base) + 1, int(base) + 2);
    }
    // Software renderer drawing into memory of 100 × 80 pixels, or a GPU's renderer.
    const std::vector<Batch>& Build(bool software = true, bool inMemory = true) {
        Batching::Options o;
        o.rectangles = software;
        o.inMemory = inMemory;
        o.width = 100;
        o.height = 80;
        Batching::Build(list, o, [&](TextureId id, int& w, int& h) {
            auto it = textures.find(id);
            if (it == textures.end()) return false;
            w = it->second.first;
            h = it->second.second;
            return true;
        }, out);
        return out.batches;
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> k;
        for (const Batch& b : out.batches) k.push_back(b.kind);
        return k;
    }
};

const Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kHalfGreen(0, 1, 0, 0.5f);

TEST(DrawBatches, RectanglesOfOneColourShareAFillAndAChangeOfColourStartsAnother) {
    Frame f;
    f.Rect(2.7f, 1.2f, 20.9f, 9.5f, kRed);  // corners cut toward zero, as the rasterizer cuts them
    f.Rect(30, 1, 40, 9, kRed);
    f.Rect(0, 20, 10, 30, kHalfGreen);
    f.Rect(0, 40, 10, 50, Color(0, 0, 0, 0));  // shows nothing: dropped
    f.Rect(50, 40, 60, 50, Color(1, 1, 0, 0.97f));  // past the opaque threshold
    // The software renderer with a surface it cannot write itself.
    f.Build(true, false);
    ASSERT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Fill, Kind::Fill, Kind::Fill}));
    const Batch &red = f.out.batches[1], &green = f.out.batches[2], &yellow = f.out.batches[3];
    EXPECT_EQ(red.count, 2u);
    EXPECT_FALSE(red.blend);
    EXPECT_EQ(f.out.rects[red.first], (Batching::PixelRect{2, 1, 18, 8}));
    EXPECT_EQ(f.out.rects[red.first + 1], (Batching::PixelRect{30, 1, 10, 8}));
    EXPECT_EQ(red.color, Batching::Pack(255, 0, 0, 255));
    EXPECT_TRUE(green.blend);
    EXPECT_EQ(green.alpha, 128);
    EXPECT_FALSE(yellow.blend);
    // Each rectangle keeps its own place in the draw list (its first index).
    EXPECT_EQ(f.out.rectOrders, (std::vector<long long>{0, 6, 12, 24}));
    // In memory the opaque ones are drawn row by row as gradients of one colour; the
    // see-through one stays a fill.
    f.Build();
    ASSERT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Gradient, Kind::Gradient, Kind::Fill, Kind::Gradient}));
    EXPECT_EQ(f.out.batches[1].color, f.out.batches[1].color2);
    EXPECT_EQ(f.out.batches[1].rect, (Batching::PixelRect{2, 1, 18, 8}));
}

TEST(DrawBatches, OnAGpuRectanglesStayTrianglesInRunsOfOpaqueAndBlended) {
    Frame f;
    f.Rect(0, 0, 10, 10, kRed);
    f.Rect(10, 0, 20, 10, kBlue);
    f.Rect(0, 20, 10, 30, kHalfGreen);
    f.Rect(20, 20, 30, 30, kRed);
    f.Build(false, false);
    ASSERT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Geometry, Kind::Geometry, Kind::Geometry}));
    const std::vector<bool> blended{f.out.batches[1].blend, f.out.batches[2].blend, f.out.batches[3].blend};
    EXPECT_EQ(blended, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(f.out.batches[1].count, 12u);  // both opaque rectangles in one run
    EXPECT_EQ(f.out.batches[2].count, 6u);
    // Every index of the list is drawn, in its order.
    EXPECT_EQ(f.out.indices, f.list.indices);
}

TEST(DrawBatches, TexturedRectanglesBlitTheirTexelWindowAndOthersStayTriangles) {
    Frame f;
    f.textures[1] = {64, 32};
    // A window of the texture: u 0.25..0.75, v 0.5..1.
    f.Quad(10, 10, 42, 26, Color(1, 1, 1, 1), Color(1, 1, 1, 1), 1, false, false, {}, {0.25f, 0.5f}, {0.75f, 1});
    f.Quad(10, 40, 42, 56, Color(1, 1, 1, 1), Color(1, 1, 1, 1), 1, false, false, {}, {1, 0}, {0, 1});  // flipped
    f.Quad(50, 10, 60, 20, Color(1, 1, 1, 1), Color(1, 1, 1, 1), 2);  // a texture that is gone
    f.Build();
    ASSERT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Blit, Kind::Geometry}));
    const Batch& blit = f.out.batches[1];
    EXPECT_EQ(blit.texture, 1u);
    EXPECT_EQ(blit.src, (Batching::PixelRect{16, 16, 32, 16}));
    EXPECT_EQ(blit.rect, (Batching::PixelRect{10, 10, 32, 16}));
    EXPECT_TRUE(SoftwareCanvas::OneToOne(blit, 64, 32));
    EXPECT_EQ(f.out.batches[2].texture, 1u);
    EXPECT_TRUE(f.out.batches[2].blend);
    EXPECT_EQ(f.out.batches[2].count, 6u);
}

TEST(DrawBatches, InMemoryTrianglesOfOneColourAreFilledThereInTheirOrderAmongTheRest) {
    Frame f;
    // One command: a red triangle, one with a colour per corner, a see-through one, one that
    // shows nothing.
    f.Triangle({0.9f, 0}, {10.5f, 0}, {0, 10.2f}, kRed, kRed, kRed);
    f.Triangle({20, 0}, {30, 0}, {20, 10}, kRed, kBlue, kRed);
    f.Triangle({40, 0}, {50, 0}, {40, 10}, kHalfGreen, kHalfGreen, kHalfGreen);
    f.Triangle({60, 0}, {70, 0}, {60, 10}, Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0));
    f.Build();
    ASSERT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Triangles, Kind::Geometry, Kind::Triangles}));
    ASSERT_EQ(f.out.triangles.size(), 2u);
    const Batching::SolidTriangle& red = f.out.triangles[0];
    EXPECT_EQ(std::vector<int>(red.xs, red.xs + 3), (std::vector<int>{0, 10, 0}));
    EXPECT_EQ(std::vector<int>(red.ys, red.ys + 3), (std::vector<int>{0, 0, 10}));
    EXPECT_EQ(red.alpha, 255);
    EXPECT_EQ(f.out.triangles[1].alpha, 128);
    EXPECT_EQ(f.out.batches[3].first, 1u);
    EXPECT_EQ(f.out.batches[3].count, 1u);
    EXPECT_EQ(f.out.indices, (std::vector<int>{3, 4, 5}));
    // Solid triangles one after another share a batch, each with its own colour.
    Frame two;
    two.Triangle({0, 0}, {10, 0}, {0, 10}, kRed, kRed, kRed);
    two.Triangle({20, 0}, {30, 0}, {20, 10}, kBlue, kBlue, kBlue);
    two.Build();
    ASSERT_EQ(two.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Triangles}));
    EXPECT_EQ(two.out.batches[1].count, 2u);
    EXPECT_EQ(two.out.triangles[1].color, Batching::Pack(0, 0, 255, 255));
    // Not in memory, they all go to the renderer as they are.
    f.Build(true, false);
    ASSERT_EQ(f.Kinds(), (std::vector<Kind>{Kind::Clear, Kind::Geometry, Kind::Geometry}));
}

TEST(DrawBatches, AnOpaqueBackgroundOverTheWholeFrameSparesTheClear) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        Color top, bottom;
        bool inMemory;
        std::vector<Kind> kinds;
    };
    const Color sky(0.4f, 0.6f, 1, 1), sea(0, 0.2f, 0.5f, 1);
    const std::vector<Case> cases = {
        {"a gradient over it all", 0, 0, 100, 80, sky, sea, true, {Kind::Gradient}},
        {"a plain fill over it all", 0, 0, 100, 80, sky, sky, true, {Kind::Gradient}},
        {"a gradient short of the bottom", 0, 0, 100, 79, sky, sea, true, {Kind::Clear, Kind::Gradient}},
        {"a see-through fill", 0, 0, 100, 80, kHalfGreen, kHalfGreen, true, {Kind::Clear, Kind::Fill}},
        {"not in memory", 0, 0, 100, 80, sky, sea, false, {Kind::Clear, Kind::Geometry}},
    };
    for (const Case& c : cases) {
        Frame f;
        f.Quad(c.x0, c.y0, c.x1, c.y1, c.top, c.bottom);
        f.Build(true, c.inMemory);
        EXPECT_EQ(f.Kinds(), c.kinds) << c.what;
    }
    Frame g;
    g.Quad(0, 10.5f, 100, 70, sky, sea);
    g.Build();
    const Batch& gradient = g.out.batches[1];
    EXPECT_EQ(gradient.rect, (Batching::PixelRect{0, 10, 100, 60}));
    EXPECT_EQ(gradient.top, 10);
    EXPECT_EQ(gradient.bottom, 70);
    EXPECT_EQ(gradient.color, Batching::Pack(102, 153, 255, 255));
    EXPECT_EQ(gradient.color2, Batching::Pack(0, 51, 128, 255));
    EXPECT_EQ(g.out.batches[0].order, -1);
}

TEST(DrawBatches, AClipBatchComesOnlyWhereTheClipChanges) {
    Frame f;
    const Engine::Rect box{10, 10, 20.6f, 0};  // no height: hides what it clips
    f.Quad(0, 0, 5, 5, kRed, kRed, 0, false, true, {10, 10, 20.6f, 30});
    f.Quad(0, 0, 5, 5, kBlue, kBlue, 0, false, true, {10, 10, 20.6f, 30});
    f.Quad(0, 0, 5, 5, kRed, kRed, 0, false, false);
    f.Quad(0, 0, 5, 5, kBlue, kBlue, 0, false, true, box);
    f.Build();
    std::vector<Batch> clips;
    for (const Batch& b : f.out.batches)
        if (b.kind == Kind::Clip) clips.push_back(b);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_TRUE(clips[0].clipped);
    EXPECT_EQ(clips[0].rect, (Batching::PixelRect{10, 10, 21, 30}));
    EXPECT_FALSE(clips[1].clipped);
    EXPECT_TRUE(clips[2].clipped);
    EXPECT_EQ(clips[2].rect.h, 0);
}

TEST(DrawBatches, TheLargestOpaqueFillsAreTheOccludersInDrawOrder) {
    Frame f;
    f.Rect(0, 0, 5, 5, kRed);              // too small to pay for itself (under 1/50 of the frame)
    f.Rect(0, 0, 50, 40, kHalfGreen);      // see-through: hides nothing
    for (int i = 0; i < 18; ++i) f.Rect(0, 0, 20 + float(i), 20, kBlue);  // 18 opaque, 16 kept
    f.Quad(0, 0, 30, 30, kRed, kRed, 0, false, true, {5, 5, 10, 10});      // cut by its clip: too small
    f.Build();
    ASSERT_EQ(f.out.occluders.size(), 16u);
    // The two smallest (20 and 21 wide) are left out; the rest in draw-list order.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(f.out.occluders[i].x1, 22 + int(i));
        EXPECT_EQ(f.out.occluderOrders[i], 12 + 6 * (2 + (long long)i));
    }
    f.Build(true, false);
    EXPECT_TRUE(f.out.occluders.empty());
}

struct Pixels {
    static constexpr int W = 100, H = 80;
    std::vector<uint32_t> data = std::vector<uint32_t>(size_t(W * H), 0);
    uint32_t at(int x, int y) const { return data[size_t(y * W + x)]; }
};

// Draws the batches of an in-memory frame as the software renderer's backend does with them.
void Draw(const Frame& f, Pixels& p, SoftwareCanvas::Format format = {16, 8, 0, 0xFF000000u}) {
    SoftwareCanvas canvas;
    canvas.Begin(p.data.data(), Pixels::W, Pixels::W, Pixels::H, format, f.out);
    for (const Batch& b : f.out.batches) {
        switch (b.kind) {
            case Kind::Clear: canvas.Fill(b.rect, b.color, 255, b.order); break;
            case Kind::Clip: canvas.SetClip(b.clipped, b.rect); break;
            case Kind::Fill:
                for (uint32_t i = b.first; i < b.first + b.count; ++i)
                    canvas.Fill(f.out.rects[i], b.color, b.blend ? b.alpha : 255, f.out.rectOrders[i]);
                break;
            case Kind::Gradient: canvas.Gradient(b); break;
            case Kind::Triangles:
                canvas.Triangles(f.out.triangles.data() + b.first, b.count, b.order);
                break;
            default: FAIL() << "a batch the canvas does not draw";
        }
    }
}

TEST(SoftwareCanvas, DrawsInThePixelFormatInsideTheClipAndLeavesWhatAnOccluderHides) {
    Frame f;
    f.Rect(0, 0, 100, 80, Color(0, 0, 0, 1));                 // the background: no clear
    f.Rect(10, 10, 30, 30, kRed);                             // hidden by the blue panel below
    f.Quad(0, 0, 100, 80, kHalfGreen, kHalfGreen, 0, false, true, {60, 0, 10, 80});  // a clipped dim
    f.Rect(5, 5, 50, 50, kBlue);                              // the panel
    f.Triangle({70, 60}, {90, 60}, {70, 79}, kRed, kRed, kRed);
    f.Build();
    ASSERT_EQ(f.out.occluders.size(), 3u);  // the background, the red fill, the panel
    for (auto [format, red, blue] : {std::tuple{SoftwareCanvas::Format{16, 8, 0, 0xFF000000u}, 0xFFFF0000u, 0xFF0000FFu},
                                     std::tuple{SoftwareCanvas::Format{0, 8, 16, 0}, 0x000000FFu, 0x00FF0000u}}) {
        Pixels p;
        p.data.assign(p.data.size(), 0x12345678u);  // what the red fill would have left, were it drawn
        Draw(f, p, format);
        EXPECT_EQ(p.at(20, 20), blue);
        EXPECT_EQ(p.at(72, 62), red);
        EXPECT_EQ(p.at(72, 10), p.at(95, 10)) << "outside the clip, the dim is not drawn";
        EXPECT_NE(p.at(65, 10), p.at(95, 10)) << "inside it, it is";
    }
    // Without the occluders the red fill is drawn and then covered: the same frame.
    Pixels withOccluders, without;
    Draw(f, withOccluders);
    f.out.occluders.clear();
    f.out.occluderOrders.clear();
    Draw(f, without);
    EXPECT_EQ(withOccluders.data, without.data);
}

TEST(SoftwareCanvas, GradientsChangeRowByRowFromTheTopColourToTheBottomOne) {
    Frame f;
    f.Quad(0, 0, 100, 80, Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    f.Quad(0, 0, 100, 80, Color(0, 0, 0, 1), Color(0, 0, 0, 1), 0, false, true, {0, 0, 0, 80});  // hides nothing
    f.Build();
    Pixels p;
    Draw(f, p);
    EXPECT_EQ(p.at(0, 0), 0xFF010101u);    // row centre 0.5 of 80: 0.6 % of the way
    EXPECT_EQ(p.at(99, 79), 0xFFFDFDFDu);   // 79.5 of 80
    for (int y = 1; y < Pixels::H; ++y) {
        EXPECT_GE(p.at(50, y) & 0xFF, p.at(50, y - 1) & 0xFF);
        EXPECT_EQ(p.at(0, y), p.at(99, y));
    }
}

TEST(SoftwareCanvas, ScaledBlitsAndWindowsOutsideTheImageAreLeftToTheRenderer) {
    Batch b;
    b.kind = Kind::Blit;
    b.src = {0, 0, 10, 10};
    b.rect = {5, 5, 10, 10};
    EXPECT_TRUE(SoftwareCanvas::OneToOne(b, 10, 10));
    EXPECT_FALSE(SoftwareCanvas::OneToOne(b, 9, 10));
    b.rect.w = 11;
    EXPECT_FALSE(SoftwareCanvas::OneToOne(b, 10, 10));
    b.rect.w = 10;
    b.src.x = -1;
    EXPECT_FALSE(SoftwareCanvas::OneToOne(b, 10, 10));
}

}  // namespace

namespace {

// Art that misses its box by a pixel becomes the box; further off it is left alone.
TEST(SnapToBox, APixelOffTheBoxIsRepeatedOrCutFurtherOffIsLeft) {
    // 3 × 2 texels, each texel's red byte its index.
    auto image = [] {
        std::vector<uint8_t> p(3 * 2 * 4, 255);
        for (int i = 0; i < 6; ++i) p[size_t(i) * 4] = uint8_t(i);
        return p;
    };
    struct Case {
        int boxWidth, boxHeight;
        bool snapped;
        std::vector<uint8_t> reds;  // row by row
    };
    const Case cases[] = {
        {4, 2, true, {0, 1, 2, 2, 3, 4, 5, 5}},  // the last column repeated
        {3, 3, true, {0, 1, 2, 3, 4, 5, 3, 4, 5}},  // the last row repeated
        {2, 1, true, {0, 1}},                     // cut
        {3, 2, false, {0, 1, 2, 3, 4, 5}},        // already the box
        {5, 2, false, {0, 1, 2, 3, 4, 5}},        // two pixels off: the art's own aspect
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> p = image();
        int w = 3, h = 2;
        EXPECT_EQ(Backend::SnapToBox(p, w, h, c.boxWidth, c.boxHeight), c.snapped) << c.boxWidth << "x" << c.boxHeight;
        ASSERT_EQ(p.size(), size_t(w) * size_t(h) * 4);
        std::vector<uint8_t> reds;
        for (size_t i = 0; i < p.size(); i += 4) reds.push_back(p[i]);
        EXPECT_EQ(reds, c.reds) << c.boxWidth << "x" << c.boxHeight;
    }
}

}  // namespace
