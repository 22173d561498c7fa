// What a frame changed, from its draw list and the last one: the damage a partial redraw covers;
// then the SDL backend drawing and presenting only that, pixel for pixel a full redraw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/backend/FrameDamage.h"
#include "engine/backend/SdlBackend.h"

using namespace Engine;
using Batching::PixelRect;

namespace {

constexpr int W = 200, H = 120;

// Appends one rectangle as four vertices, clockwise from the top left. Begin comes first because
// it returns the index the first of them will get, and AddQuad builds its indices from that. v
// always spans 0 to 1; u0 and u1 pick a part of the texture's width.
void Quad(DrawList& list, float x0, float y0, float x1, float y1, Color c, TextureId tex = 0, bool clip = false,
          Rect clipRect = {}, float u0 = 0, float u1 = 1) {
    const uint32_t b = list.Begin(tex, clip, clipRect);
    list.vertices.push_back({{x0, y0}, c, {u0, 0}});
    list.vertices.push_back({{x1, y0}, c, {u1, 0}});
    list.vertices.push_back({{x1, y1}, c, {u1, 1}});
    list.vertices.push_back({{x0, y1}, c, {u0, 1}});
    list.AddQuad(int(b));
}

// True if each pixel of [x0, x1) by [y0, y1) lies in at least one rectangle, so several may share
// the work. An empty or inverted range counts as covered.
bool Covers(const std::vector<PixelRect>& rects, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            bool in = false;
            for (const PixelRect& r : rects) in = in || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            if (!in) return false;
        }
    return true;
}
// True if one rectangle shares a pixel with the range. Ends are exclusive, so neighbours that only
// meet at an edge do not touch: a rectangle over columns 0 to 9 misses a range starting at 10.
bool Touches(const std::vector<PixelRect>& rects, int x0, int y0, int x1, int y1) {
    for (const PixelRect& r : rects)
        if (r.x < x1 && x0 < r.x + r.w && r.y < y1 && y0 < r.y + r.h) return true;
    return false;
}

// A frame of a few items: a background, a panel, a marker at (mx, my), a label.
DrawList Scene(float mx, float my, Color marker = Color(1, 0, 0, 1)) {
    DrawList l;
    Quad(l, 0, 0, W, H, Color(0.2f, 0.3f, 0.4f, 1));
    Quad(l, 150, 10, 190, 50, Color(1, 1, 1, 0.5f));
    // The half pixel in the size keeps an edge between pixels: a marker at 10 ends at 20.5, so its
    // last column is 20 and the exclusive end is 21.
    Quad(l, mx, my, mx + 10.5f, my + 10.5f, marker);
    Quad(l, 150, 90, 190, 110, Color(1, 1, 1, 1), 7);
    return l;
}

// Compare returns false when the frame must be drawn whole, and true when `rects` tells the
// damage, which may be none. Either way the list it was given becomes the one the next call
// compares with, so each false here is followed by a true for the same input.
TEST(FrameDamage, TheFirstFrameANewSizeAClearColourAndAnInvalidationAreWhole) {
    std::vector<PixelRect> rects;
    FrameDamage d;
    EXPECT_FALSE(d.Compare(Scene(10, 10), W, H, rects));
    EXPECT_TRUE(d.Compare(Scene(10, 10), W, H, rects));
    EXPECT_TRUE(rects.empty());
    EXPECT_FALSE(d.Compare(Scene(10, 10), W + 1, H, rects)) << "a new size";
    EXPECT_TRUE(d.Compare(Scene(10, 10), W + 1, H, rects));
    DrawList other = Scene(10, 10);
    other.clearColor = Color(1, 1, 1, 1);
    EXPECT_FALSE(d.Compare(other, W + 1, H, rects)) << "a new clear colour";
    d.Invalidate();
    // List and size are the same as in the call before, so only Invalidate can have made this
    // frame whole.
    EXPECT_FALSE(d.Compare(other, W + 1, H, rects)) << "invalidated";
    EXPECT_TRUE(d.Compare(other, W + 1, H, rects));
    EXPECT_TRUE(rects.empty());
}

TEST(FrameDamage, AMovedItemDamagesItsOldAndNewPlaceOnly) {
    std::vector<PixelRect> rects;
    FrameDamage d;
    // The first frame is whole whatever it holds; this call only sets what the next one is
    // compared with.
    d.Compare(Scene(10.25f, 20.5f), W, H, rects);
    ASSERT_TRUE(d.Compare(Scene(60.75f, 70), W, H, rects));
    ASSERT_FALSE(rects.empty());
    // Every pixel either place touches, edges cut outward.
    EXPECT_TRUE(Covers(rects, 10, 20, 21, 32));
    // From 60.75 to 71.25 the marker touches columns 60 to 71, and from 70 to 80.5 rows 70 to 80,
    // hence the exclusive ends 72 and 81.
    EXPECT_TRUE(Covers(rects, 60, 70, 72, 81));
    // Far from both: the panel and the label keep their pixels.
    EXPECT_FALSE(Touches(rects, 150, 10, 190, 50));
    EXPECT_FALSE(Touches(rects, 150, 90, 190, 110));
    EXPECT_LE(rects.size(), size_t(FrameDamage::MAX_RECTS));
}

TEST(FrameDamage, EachKindOfChangeDamagesWhatItChanges) {
    struct Case {
        const char* what;
        DrawList now;
        int x0, y0, x1, y1;  // must be damage
    };
    DrawList recoloured = Scene(10, 10, Color(0, 1, 0, 1));
    DrawList added = Scene(10, 10);
    Quad(added, 100, 60, 110, 70, Color(0, 0, 0, 1));
    // A shape inserted before the others: what follows it is unchanged.
    DrawList inserted;
    Quad(inserted, 0, 0, W, H, Color(0.2f, 0.3f, 0.4f, 1));
    Quad(inserted, 40, 80, 50, 90, Color(0, 0, 0, 1));
    {
        const DrawList rest = Scene(10, 10);
        // Starts at 1 because the background was already drawn above, before the inserted shape.
        for (size_t c = 1; c < rest.commands.size(); ++c) {
            const DrawCommand& cmd = rest.commands[c];
            const int* idx = rest.indices.data() + cmd.firstIndex;
            const uint32_t b = inserted.Begin(cmd.texture, cmd.clip, cmd.clipRect);
            // Quad pushed its four vertices in a row, so they are found by counting on from the
            // first index. Begin gives them a new base in this list, which shifts the indices
            // although the shapes stay the same.
            for (int v = 0; v < 4; ++v) inserted.vertices.push_back(rest.vertices[size_t(idx[0] + v)]);
            inserted.AddQuad(int(b));
        }
    }
    // The label drawn before the panel instead of after it, where they overlap.
    DrawList reordered;
    Quad(reordered, 0, 0, W, H, Color(0.2f, 0.3f, 0.4f, 1));
    Quad(reordered, 150, 40, 190, 60, Color(1, 1, 1, 1), 7);
    Quad(reordered, 150, 10, 190, 50, Color(1, 1, 1, 0.5f));
    DrawList beforeReorder;
    Quad(beforeReorder, 0, 0, W, H, Color(0.2f, 0.3f, 0.4f, 1));
    Quad(beforeReorder, 150, 10, 190, 50, Color(1, 1, 1, 0.5f));
    Quad(beforeReorder, 150, 40, 190, 60, Color(1, 1, 1, 1), 7);
    // The marker clipped elsewhere.
    DrawList clipped;
    Quad(clipped, 0, 0, W, H, Color(0.2f, 0.3f, 0.4f, 1));
    Quad(clipped, 150, 10, 190, 50, Color(1, 1, 1, 0.5f));
    // Same marker, now cut to the 4 by 4 pixels at (12, 12). What lay outside the clip has to be
    // painted over, so the whole old place, 10 to 21, is damage and not just the clipped part.
    Quad(clipped, 10, 10, 20.5f, 20.5f, Color(1, 0, 0, 1), 0, true, Rect{12, 12, 4, 4});
    Quad(clipped, 150, 90, 190, 110, Color(1, 1, 1, 1), 7);
    Case cases[] = {
        {"recoloured", recoloured, 10, 10, 21, 21},
        {"added", added, 100, 60, 110, 70},
        {"removed", Scene(10, 10), 100, 60, 110, 70},  // compared with "added"
        {"inserted", inserted, 40, 80, 50, 90},
        {"clipped", clipped, 10, 10, 21, 21},
    };
    // Runs parallel to `cases`, so the two must keep the same order and length. A null entry means
    // the plain Scene(10, 10).
    const DrawList* before[] = {nullptr, nullptr, &added, nullptr, nullptr};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        FrameDamage d;
        std::vector<PixelRect> rects;
        d.Compare(before[i] ? *before[i] : Scene(10, 10), W, H, rects);
        ASSERT_TRUE(d.Compare(c.now, W, H, rects)) << c.what;
        EXPECT_TRUE(Covers(rects, c.x0, c.y0, c.x1, c.y1)) << c.what;
        EXPECT_FALSE(Touches(rects, 150, 90, 190, 110)) << c.what << ": the label did not change";
        // Cases 1 and 2 are "added" and "removed", the two whose change is at this very place.
        if (i != 1 && i != 2) {
            EXPECT_FALSE(Touches(rects, 100, 60, 110, 70)) << c.what;
        }
    }
    FrameDamage d;
    std::vector<PixelRect> rects;
    d.Compare(beforeReorder, W, H, rects);
    ASSERT_TRUE(d.Compare(reordered, W, H, rects));
    // The panel covers rows 10 to 49 and the label 40 to 59, so only rows 40 to 49 can look
    // different; neither shape changed by itself.
    EXPECT_TRUE(Covers(rects, 150, 40, 190, 50)) << "the overlap of two shapes drawn in another order";
}

TEST(FrameDamage, NewTexelsDamageWhatSamplesThemAndAGoneTextureToo) {
    // Two labels from one 64-texel-wide texture, texels [0, 16) and [32, 48) of each row (as
    // glyphs of an atlas page).
    DrawList l = Scene(10, 10);
    Quad(l, 20, 60, 40, 80, Color(1, 1, 1, 1), 8, false, {}, 0, 0.25f);
    Quad(l, 100, 60, 120, 80, Color(1, 1, 1, 1), 8, false, {}, 0.5f, 0.75f);
    FrameDamage d;
    std::vector<PixelRect> rects;
    // Sets the frame to compare with. The same list is passed in each case, so any damage below
    // comes from the texture calls alone.
    d.Compare(l, W, H, rects);
    struct Case {
        const char* what;
        void (*change)(FrameDamage&);
        bool left, right, label;  // damaged
    };
    // The rectangles are in texels of the 64 by 16 texture. {40, 2, 8, 8} lies inside the right
    // label's [32, 48); {16, 0, 1, 16} is the column just past the left label's [0, 16); {20, 0,
    // 8, 16} ends at 28, clear of both.
    const Case cases[] = {
        {"all of a texture", [](FrameDamage& f) { f.TextureChanged(7); }, false, false, true},
        {"a texture gone", [](FrameDamage& f) { f.TextureChanged(8); }, true, true, false},
        {"texels only the right label samples", [](FrameDamage& f) { f.TextureChanged(8, 64, 16, {40, 2, 8, 8}); }, false, true, false},
        {"the texel beside the left label's (filtering reads it)",
         [](FrameDamage& f) { f.TextureChanged(8, 64, 16, {16, 0, 1, 16}); }, true, false, false},
        {"texels nothing samples", [](FrameDamage& f) { f.TextureChanged(8, 64, 16, {20, 0, 8, 16}); }, false, false, false},
        {"a texture nothing draws", [](FrameDamage& f) { f.TextureChanged(9); }, false, false, false},
    };
    for (const Case& c : cases) {
        // One FrameDamage serves all the cases, so Compare must use up the reported change. If it
        // lingered, the later cases that expect no damage would fail.
        c.change(d);
        ASSERT_TRUE(d.Compare(l, W, H, rects)) << c.what;
        EXPECT_EQ(Covers(rects, 20, 60, 40, 80), c.left) << c.what;
        EXPECT_EQ(Covers(rects, 100, 60, 120, 80), c.right) << c.what;
        EXPECT_EQ(Covers(rects, 150, 90, 190, 110), c.label) << c.what;
        EXPECT_FALSE(Touches(rects, 10, 10, 21, 21)) << c.what << ": the marker samples no texture";
        // Covers being false still allows damage to a part, so this asks for none at all.
        if (!c.left) {
            EXPECT_FALSE(Touches(rects, 20, 60, 40, 80)) << c.what;
        }
    }
}

TEST(FrameDamage, WhatDrawsNothingIsNoDamageAndMostOfTheWindowIsWhole) {
    FrameDamage d;
    std::vector<PixelRect> rects;
    d.Compare(Scene(10, 10), W, H, rects);
    DrawList off = Scene(10, 10);
    Quad(off, -50, -50, -20, -20, Color(1, 0, 0, 1));                                // off the window
    Quad(off, 20, 20, 60, 60, Color(1, 0, 0, 1), 0, true, Rect{100, 100, 0, 0});   // clipped away
    ASSERT_TRUE(d.Compare(off, W, H, rects));
    EXPECT_TRUE(rects.empty());
    DrawList most = off;
    // 160 by 108 is 17280 of the window's 24000 pixels, or 72 percent. With so much to redraw
    // Compare asks for the whole frame and leaves `rects` empty.
    Quad(most, 0, 0, W * 0.8f, H * 0.9f, Color(0, 0, 0, 0.5f));
    EXPECT_FALSE(d.Compare(most, W, H, rects));
    EXPECT_TRUE(rects.empty());
}

TEST(FrameDamage, RectanglesStayFewDisjointAndCoverAllAdded) {
    // The fixed seed gives the same rectangles on each run, so a failing round can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 50; ++round) {
        std::vector<PixelRect> rects, added;
        const int n = 1 + int(rng() % 40);
        for (int i = 0; i < n; ++i) {
            // x runs from -20 to 379 and the width up to 60, so some rectangles stick out of the
            // 400 by 300 window or miss it entirely; AddRect has to cut them to it.
            PixelRect r{int(rng() % 400) - 20, int(rng() % 300) - 20, 1 + int(rng() % 60), 1 + int(rng() % 60)};
            added.push_back(r);
            FrameDamage::AddRect(rects, r, 400, 300);
        }
        ASSERT_LE(rects.size(), size_t(FrameDamage::MAX_RECTS));
        for (size_t i = 0; i < rects.size(); ++i) {
            const PixelRect& a = rects[i];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 400 && a.y + a.h <= 300 && a.w > 0 && a.h > 0);
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Touches({a}, rects[j].x, rects[j].y, rects[j].x + rects[j].w, rects[j].y + rects[j].h))
                    << "round " << round << ": rectangles overlap";
        }
        // The added rectangle is cut to the window before the check. One that lies wholly outside
        // becomes an inverted range, which Covers accepts.
        for (const PixelRect& r : added)
            EXPECT_TRUE(Covers(rects, std::max(0, r.x), std::max(0, r.y), std::min(400, r.x + r.w), std::min(300, r.y + r.h)))
                << "round " << round;
    }
}

// The backend on SDL's offscreen driver (the software renderer in the window's surface).
class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the backend is built, as SDL reads the variable when its video part
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        o.width = W;
        o.height = H;
        try {
            backend = std::make_unique<SdlBackend>(o);
        } catch (const std::exception& e) {
            // Where the backend cannot start, the test is skipped and its body does not run, so
            // the tests below may use `backend` without a null check.
            GTEST_SKIP() << e.what();
        }
        // A round, soft-edged spot (alpha falling off outward), as glyphs and icons are.
        std::vector<uint8_t> rgba(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The centre of 16 pixels lies between pixels 7 and 8, hence 7.5.
                const float r = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
                uint8_t* p = &rgba[size_t(y * 16 + x) * 4];
                p[0] = uint8_t(40 + x * 10);
                p[1] = uint8_t(200 - y * 8);
                p[2] = 90;
                // Alpha is full up to a radius of about 6, 128 at 7 and 0 from 8 on. The clamp is
                // needed because converting a float outside a byte's range is undefined.
                p[3] = uint8_t(std::clamp((8.0f - r) * 128.0f, 0.0f, 255.0f));
            }
        spot = backend->CreateTexture(16, 16, rgba.data()).id;
        ASSERT_NE(spot, 0u);
    }

    // A frame with what goes wrong at a damage edge: soft edges drawn one to one at fractional
    // places, the same scaled, rotated (left to SDL's triangles), shaded triangles, blended
    // fills, a clip; and a marker at `t` moving over them all.
    DrawList Frame(float t) const {
        DrawList l;
        // The background fills only the upper half, so below it the clear colour shows, and
        // partial redraws have to restore that too.
        l.clearColor = Color(0.1f, 0.1f, 0.1f, 1);
        Quad(l, 0, 0, W, H * 0.5f, Color(0.3f, 0.5f, 0.7f, 1));
        // Each spot is 16 pixels wide like its texture, one texel to a pixel, but starts 0.3 of a
        // pixel off the grid.
        for (int i = 0; i < 8; ++i) Quad(l, 10.3f + i * 22.0f, 20.6f, 26.3f + i * 22.0f, 36.6f, Color(1, 1, 1, 1), spot);
        Quad(l, 20, 50, 68, 98, Color(1, 0.8f, 0.8f, 0.9f), spot);  // scaled three times
        {
            // The spot turned a little: triangles SDL rasterises itself.
            const uint32_t b = l.Begin(spot);
            const float cx = 120, cy = 75, s = 14, a = 0.4f;
            // c and sn are the cosine and sine already scaled by the half size, so each corner is
            // the centre plus a turned (±14, ±14).
            const float c = std::cos(a) * s, sn = std::sin(a) * s;
            l.vertices.push_back({{cx - c + sn, cy - sn - c}, Color(1, 1, 1, 1), {0, 0}});
            l.vertices.push_back({{cx + c + sn, cy + sn - c}, Color(1, 1, 1, 1), {1, 0}});
            l.vertices.push_back({{cx + c - sn, cy + sn + c}, Color(1, 1, 1, 1), {1, 1}});
            l.vertices.push_back({{cx - c - sn, cy - sn + c}, Color(1, 1, 1, 1), {0, 1}});
            l.AddQuad(int(b));
        }
        {
            // A triangle shaded from corner to corner.
            const uint32_t b = l.Begin(0);
            l.vertices.push_back({{150, 60}, Color(1, 0, 0, 0.8f), {}});
            l.vertices.push_back({{195, 70}, Color(0, 1, 0, 0.3f), {}});
            l.vertices.push_back({{160, 115}, Color(0, 0, 1, 1), {}});
            l.AddTriangle(int(b), int(b) + 1, int(b) + 2);
        }
        Quad(l, 5, 100, 190, 110, Color(1, 1, 0, 0.35f), 0, true, Rect{30.5f, 95, 100.25f, 20});
        // Moves from (5, 15) at t = 0 to (175, 95) at t = 1. The larger marker piece then ends at
        // (194.2, 113.9), still inside the window.
        const float x = 5 + t * 170, y = 15 + t * 80;
        Quad(l, x, y, x + 13.7f, y + 11.3f, Color(0.9f, 0.2f, 0.6f, 0.6f));
        Quad(l, x + 3.2f, y + 2.9f, x + 19.2f, y + 18.9f, Color(1, 1, 1, 0.85f), spot);
        return l;
    }
    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(backend->ReadPixels(px, w, h));
        return px;
    }

    std::unique_ptr<SdlBackend> backend;
    TextureId spot = 0;
};

TEST_F(PartialRedrawTest, AFrameWithNothingChangedPresentsNothing) {
    const DrawList l = Frame(0.3f);
    backend->Render(l);
    backend->Present();
    // Taken as a copy, so the numbers stay put while later frames move the backend's own counts.
    const SdlBackend::RedrawStats first = backend->Redraws();
    EXPECT_EQ(first.wholeFrames, 1);
    EXPECT_EQ(first.presentedPixels, (long long)W * H);
    backend->Render(l);
    backend->Present();
    const SdlBackend::RedrawStats second = backend->Redraws();
    EXPECT_EQ(second.unchangedFrames, 1);
    EXPECT_EQ(second.presentedPixels, first.presentedPixels) << "nothing changed, yet pixels were presented";
    // A window shown again has lost its pixels: the same frame is drawn and presented whole.
    backend->RedrawAll();
    backend->Render(l);
    backend->Present();
    EXPECT_EQ(backend->Redraws().wholeFrames, 2);
    // 24000 pixels from the first frame and 24000 from this one; the unchanged frame between them
    // added none.
    EXPECT_EQ(backend->Redraws().presentedPixels, first.presentedPixels + (long long)W * H);
}

TEST_F(PartialRedrawTest, AMovingShapeDrawnInPartGivesTheFullRedrawsPixels) {
    backend->Render(Frame(0));
    backend->Present();
    long long partial = 0;
    for (int step = 1; step <= 40; ++step) {
        const DrawList l = Frame(float(step) / 40);
        // Read before the partial render, so that the whole redraw later in the same step does not
        // enter these differences.
        const long long before = backend->Redraws().partialFrames;
        const long long presented = backend->Redraws().presentedPixels;
        backend->Render(l);
        backend->Present();
        partial += backend->Redraws().partialFrames - before;
        // The marker moves 4.25 by 2 pixels a step, so its old and new places together stay far
        // below half the window, 12000 pixels.
        EXPECT_LT(backend->Redraws().presentedPixels - presented, (long long)W * H / 2) << "step " << step;
        // Must be read before RedrawAll, since the whole redraw that follows replaces this
        // picture.
        const std::vector<uint8_t> inPart = Pixels();
        // The whole redraw gives the reference, and also the picture the next step starts from, so
        // an error in one step does not carry over into the next.
        backend->RedrawAll();
        backend->Render(l);
        backend->Present();
        const std::vector<uint8_t> whole = Pixels();
        // Fatal, because the loop below indexes both buffers by the size of `whole`.
        ASSERT_EQ(inPart.size(), whole.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += inPart[i] != whole[i];
        EXPECT_EQ(differ, 0u) << "step " << step;
    }
    // Without this the pixel check could pass emptily: had a step been drawn whole, it would have
    // compared two full redraws.
    EXPECT_EQ(partial, 40);
}

}  // namespace
