/*
 * Checks the UI's drawing from a single graphic's mesh to the finished draw list, asserting on
 * numbers rather than on pictures. A test builds a canvas with images or texts and changes their
 * fields; it then asks a graphic for its mesh, in local units with y upward, or runs a frame and
 * reads the draw list, in window pixels with y downward. GetMesh reflects a changed field at once,
 * while the draw list needs a new frame first. In the fixture's starting window a canvas unit is
 * half a pixel, which many expected numbers rest on. Texture tests write their files into a
 * temporary asset root.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "engine/backend/DrawBatches.h"
#include "engine/backend/Font.h"
#include "engine/backend/GlyphAtlas.h"
#include "engine/backend/SoftwareCanvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "support/UITest.h"

using namespace Engine;

namespace {
// Counts how often its mesh is built.
class CountingGraphic : public Graphic {
public:
    int builds = 0;
    void OnPopulateMesh(VertexHelper& vh) override {
        ++builds;
        // The base class still builds the real mesh, so the counted graphic is drawn like a plain
        // one and a build count of 1 stands for one real mesh.
        Graphic::OnPopulateMesh(vh);
    }
};

// The slack eps applies to each of the four sides separately, so float rounding at an edge does
// not fail a test; inner may stick out by that much and still pass.
bool Inside(Rect outer, Rect inner, float eps = 0.01f) {
    return inner.xMin() >= outer.xMin() - eps && inner.yMin() >= outer.yMin() - eps &&
           inner.xMax() <= outer.xMax() + eps && inner.yMax() <= outer.yMax() + eps;
}
}  // namespace

class UIImageTest : public UITest {
protected:
    void SetUp() override {
        // The base fixture is set up before it is asked for a canvas.
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    // Set anew for each test and the parent of what the tests build; the draw list tests further
    // down use a fixture without it and make their own canvases.
    Canvas* canvas = nullptr;
};

// Sum of the triangles' areas: equals the shape's area when they neither overlap nor leave holes.
float MeshArea(const VertexHelper& m) {
    float area = 0;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    // Indices are read three at a time; the bound i + 2 keeps the third read inside the array and
    // makes an empty mesh give area 0.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a = v[size_t(idx[i])].position, b = v[size_t(idx[i + 1])].position, c = v[size_t(idx[i + 2])].position;
        // Half the cross product of two edges. The absolute value makes the winding irrelevant, so
        // triangles turned either way add up: a 300 × 200 quad gives 30000 + 30000 = 60000.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Compares each shape's mesh with the exact area of the curve it stands for. A rounded rect loses
// (4 - pi) r² at its corners: for radius 40 that is about 1373, leaving about 58627 of 60000.
TEST_F(UIImageTest, ShapesFillTheirRect) {
    struct Case {
        Image::Shape shape;
        float radius;
        float expectedArea;  // of a 300 × 200 rect
        float curvedLength;  // chords stay within half a pixel of curves: area error ≤ length × that
    };
    const float pi = Mathf::PI;
    // For the ellipse, 127.5 is the root mean square of the half axes 150 and 100, which turns 2
    // pi r into a good estimate of its perimeter. The shapes with straight sides carry a token
    // 0.5, so the tolerance falls back on its minimum.
    const Case cases[] = {
        {Image::Shape::Rect, 0, 300 * 200, 0.5f},
        {Image::Shape::RoundedRect, 40, 300 * 200 - (4 - pi) * 40 * 40, 2 * pi * 40},
        {Image::Shape::RoundedRect, 0, 300 * 200, 0.5f},  // no radius: a plain rect
        {Image::Shape::RoundedRect, 100, 300 * 200 - (4 - pi) * 100 * 100, 2 * pi * 100},  // a pill
        {Image::Shape::Circle, 0, pi * 150 * 100, 2 * pi * 127.5f},  // an ellipse in the rect
    };
    for (const Case& k : cases) {
        Image* img = MakeImage("img", canvas->transform(), {0, 0}, {300, 200});
        img->shape = k.shape;
        img->cornerRadius = k.radius;
        const VertexHelper& m = img->GetMesh();
        // Half a pixel is divided by the canvas scale to get canvas units, since the mesh is
        // measured in those. At scale 0.5 it is one unit, so radius 40 is allowed an error of
        // about 251 along its 251 units of arc.
        float tolerance = std::max(0.5f, k.curvedLength * 0.5f / UISystem::CanvasScale());
        EXPECT_NEAR(MeshArea(m), k.expectedArea, tolerance) << int(k.shape) << " r " << k.radius;
        // Chords of a convex curve lie inside it, so the area may fall short but not exceed the
        // exact one. Overlapping triangles would push the sum over this bound even where the
        // tolerance above is wide.
        EXPECT_LE(MeshArea(m), k.expectedArea + 0.5f);  // never outside the curve
        Rect b = m.Bounds();
        Rect r = img->rectTransform()->rect();
        EXPECT_TRUE(Inside(r, b));
        // Being inside the rect is not enough, as a shape shrunk to a dot would pass; the bounds
        // must also reach the rect's full width and height.
        EXPECT_NEAR(b.width, r.width, 0.5f);
        EXPECT_NEAR(b.height, r.height, 0.5f);
        for (auto& v : m.vertices()) EXPECT_EQ(v.color, img->color);
    }
    // A plain rect is one quad; corners cost vertices only as their size on screen needs.
    Image* rect = MakeImage("rect", canvas->transform(), {0, 0}, {300, 200});
    EXPECT_EQ(rect->GetMesh().currentVertCount(), 4);
    Image* small = MakeImage("small", canvas->transform(), {0, 0}, {300, 200});
    small->SetRounded(8);
    Image* big = MakeImage("big", canvas->transform(), {0, 0}, {300, 200});
    big->SetRounded(80);
    EXPECT_LT(small->GetMesh().currentVertCount(), big->GetMesh().currentVertCount());
    // The bound comes to 116 vertices: 12 for the body and 26 for each of the four corners, whose
    // arcs have at most 24 segments.
    EXPECT_LE(big->GetMesh().currentVertCount(), 12 + 4 * (24 + 2));
    // The segment count is bounded at both ends: a radius of 0.2 gets no arc at all, and a radius
    // of 5000 still gets no more than 24 segments.
    EXPECT_EQ(Image::CornerSegments(0.2f), 0);
    EXPECT_LT(Image::CornerSegments(10), Image::CornerSegments(100));
    EXPECT_LE(Image::CornerSegments(5000), 24);
}

TEST_F(UIImageTest, RoundedCornersAreCut) {
    Image* img = MakeImage("img", canvas->transform(), {0, 0}, {300, 200});
    img->SetRounded(50);
    const VertexHelper& m = img->GetMesh();
    Rect r = img->rectTransform()->rect();
    // No vertex sits in a corner square beyond the arc.
    for (auto& v : m.vertices()) {
        // The arc centre of the vertex's own quadrant, 50 in from the two nearest sides. Picking
        // it by comparison with the rect's centre lets one check serve all four corners.
        Vector2 c{v.position.x < r.center().x ? r.xMin() + 50 : r.xMax() - 50,
                  v.position.y < r.center().y ? r.yMin() + 50 : r.yMax() - 50};
        // From the centre of the 300 × 200 rect the arc centres lie 150 - 50 = 100 across and 100
        // - 50 = 50 up or down, so a vertex past both limits is in a corner square. Vertices on
        // the straight edges are left out, as they may be further than 50 from an arc centre.
        bool inCornerSquare = std::fabs(v.position.x - r.center().x) > 100 && std::fabs(v.position.y - r.center().y) > 50;
        if (inCornerSquare) {
            EXPECT_LE(Vector2::Distance(v.position, c), 50.01f);
        }
    }
    // A radius beyond half the short side is clamped: a pill.
    img->cornerRadius = 500;
    Rect b = img->GetMesh().Bounds();
    EXPECT_NEAR(b.height, 200, 0.5f);
}

// A fill keeps the part of the shape next to its origin, cut at amount times the length along the
// fill's axis. Vertical from the top with 0.3 keeps 30 of 100 units, so it runs from 50 - 30 = 20
// up to 50. An amount of 1.5 gives the same bounds as a full rect.
TEST_F(UIImageTest, FilledAmountCutsTheShape) {
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        Rect expected;  // bounds in local space of a 200 × 100 rect centred on its pivot
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.5f, {-100, -50, 100, 100}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.25f, {-100, -50, 50, 100}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Right, 0.25f, {50, -50, 50, 100}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, 0.3f, {-100, -50, 200, 30}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Top, 0.3f, {-100, 20, 200, 30}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 1.5f, {-100, -50, 200, 100}},
    };
    for (const Case& k : cases) {
        // Built by hand instead of through MakeImage, so that the rect is centred on its pivot and
        // local x runs from -100 to 100.
        auto* rt = GameObject::CreateUI("bar", canvas->transform())->rectTransform();
        rt->sizeDelta = {200, 100};
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->type = Image::Type::Filled;
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillAmount = k.amount;
        Rect b = img->GetMesh().Bounds();
        EXPECT_NEAR(b.x, k.expected.x, 0.01f) << k.amount;
        EXPECT_NEAR(b.y, k.expected.y, 0.01f) << k.amount;
        EXPECT_NEAR(b.width, k.expected.width, 0.01f) << k.amount;
        EXPECT_NEAR(b.height, k.expected.height, 0.01f) << k.amount;
    }
    // Nothing to draw when empty; a rounded bar stays inside its outline.
    auto* rt = GameObject::CreateUI("empty", canvas->transform())->rectTransform();
    rt->sizeDelta = {200, 100};
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillAmount = 0;
    // An amount of 0 leaves no indices, so the image adds no triangles instead of a strip of zero
    // width.
    EXPECT_EQ(img->GetMesh().currentIndexCount(), 0);
    img->SetRounded(50);
    img->fillAmount = 0.1f;
    Rect b = img->GetMesh().Bounds();
    // A tenth of the 200 wide bar is a strip 20 wide, whose right edge is at -100 + 20 = -80. The
    // rounded end cuts into it: at that edge the arc of radius 50 is 30 from its centre and so
    // reaches sqrt(50² - 30²) = 40 up and down, a strip 80 high instead of 100.
    EXPECT_LT(MeshArea(img->GetMesh()), 20 * 100);
    EXPECT_NEAR(b.xMax(), -80, 0.01f);
    EXPECT_LT(b.height, 100);  // inside the rounded end
}

TEST_F(UIImageTest, ShadowAndOutline) {
    Image* img = MakeImage("panel", canvas->transform(), {100, 100}, {400, 300});
    img->SetRounded(40);
    // Copied as a number before the shadow is switched on, because GetMesh hands out a reference
    // and the next build may change what it refers to.
    int plain = img->GetMesh().currentVertCount();
    img->shadow.enabled = true;
    const VertexHelper& m = img->GetMesh();
    EXPECT_GT(m.currentVertCount(), plain);
    Rect r = img->rectTransform()->rect();
    Rect b = m.Bounds();
    // The shadow reaches below by offset + half the softness; it fades outward.
    EXPECT_NEAR(b.yMin(), r.yMin() - 8 - 8, 0.01f);
    EXPECT_NEAR(b.xMin(), r.xMin() - 8, 0.01f);
    // The first vertex belongs to the shadow, which comes first in the mesh so that the shape
    // covers it. Its alpha lies between nothing and half the shadow's own, as it is part of the
    // soft edge.
    EXPECT_LT(m.vertices()[0].color.a, img->shadow.color.a * 0.5f);
    EXPECT_GT(m.vertices()[0].color.a, 0);
    // The shape comes after its shadow, in its own colour.
    EXPECT_EQ(m.vertices().back().color, img->color);
    // The shadow fades with the image.
    img->color = Color(1, 1, 1, 0.5f);
    float maxShadowAlpha = 0;
    // Red 0 tells the shadow's vertices from the shape's, which holds because the image has just
    // been made white. The peak is taken since the soft edge has lower alphas; at an image alpha
    // of 0.5 it must be 0.1, so the shadow fades in step with the image.
    for (auto& v : img->GetMesh().vertices())
        if (v.color.r == 0) maxShadowAlpha = std::max(maxShadowAlpha, v.color.a);
    EXPECT_NEAR(maxShadowAlpha, 0.1f, 1e-5f);

    img->shadow.enabled = false;
    img->outline.enabled = true;
    img->outline.color = Color::Black();
    const VertexHelper& o = img->GetMesh();
    // Under a half transparent fill the outline ends the mesh, and black takes on the image's
    // alpha of 0.5. With an opaque fill, as tested next, the order is turned round and the fill
    // lies over the outline's middle.
    EXPECT_EQ(o.vertices().back().color, Color(0, 0, 0, 0.5f));
    EXPECT_TRUE(Inside(r, o.Bounds()));

    // Opaque: the outline colour spans the whole shape, the fill its inset.
    img->color = Color::White();
    // The wide outline makes the two layers easy to tell apart: an inset of 10 on both sides turns
    // the width of 400 into a fill of 380.
    img->outline.width = 10;
    const VertexHelper& op = img->GetMesh();
    Rect outlineBounds{}, fillBounds{};
    bool seenOutline = false, seenFill = false;
    for (auto& v : op.vertices()) {
        // Each vertex goes to one of two running bounds by its colour, which works because the
        // only colours in play are the black outline and the white fill.
        Rect& b = v.color == Color::Black() ? outlineBounds : fillBounds;
        bool& seen = v.color == Color::Black() ? seenOutline : seenFill;
        // The first vertex of a colour seeds its bounds with a rect of zero size. Growing from the
        // default rect instead would count the origin as a point of the shape.
        if (!seen) b = {v.position.x, v.position.y, 0, 0};
        seen = true;
        float x0 = std::min(b.xMin(), v.position.x), y0 = std::min(b.yMin(), v.position.y);
        float x1 = std::max(b.xMax(), v.position.x), y1 = std::max(b.yMax(), v.position.y);
        b = {x0, y0, x1 - x0, y1 - y0};
    }
    ASSERT_TRUE(seenOutline && seenFill);
    EXPECT_NEAR(outlineBounds.width, r.width, 0.01f);
    EXPECT_NEAR(fillBounds.width, r.width - 20, 0.01f);
    EXPECT_NEAR(fillBounds.yMin(), r.yMin() + 10, 0.01f);
    EXPECT_EQ(op.vertices().back().color, Color::White());  // the fill comes last, on top
}

// An outline alone (a focus ring) draws its band at its own opacity and nothing inside it; clear
// or switched off, nothing is drawn.
TEST_F(UIImageTest, AnOutlineAloneDrawsARing) {
    Image* ring = MakeImage("ring", canvas->transform(), {100, 100}, {400, 300});
    ring->SetRounded(40);
    ring->color = Color(1, 1, 1, 0);  // not what the ring is drawn with
    ring->outline.enabled = true;
    ring->outline.only = true;
    ring->outline.color = Color::Hex("#2980B9");
    ring->outline.width = 8;
    const Rect r0 = ring->rectTransform()->rect();
    Step();
    // Looks for an almost opaque vertex with the outline's blue, so it finds the outline even
    // though the image's own alpha is 0. It reads the latest draw list and the current colour at
    // each call, so a Step has to come between a change and the next call.
    auto drawnOutline = [&] {
        for (const Vertex& v : backend->LastDrawList().vertices)
            if (v.color.a > 0.99f && std::fabs(v.color.b - ring->outline.color.b) < 1e-3f) return true;
        return false;
    };
    EXPECT_TRUE(drawnOutline());
    // A band: the middle of the rect is left clear (no vertex inside the inset).
    const Rect inset = {r0.x + 20, r0.y + 20, r0.width - 40, r0.height - 40};
    for (const auto& v : ring->GetMesh().vertices()) EXPECT_FALSE(inset.Contains(v.position));
    // The ring is the outer rounded rect less the inner one. The plain rects differ by 400 × 300 -
    // 384 × 284 = 10944, written here as sides less the doubled corners. The corners, of radius 40
    // outside and 32 inside, take off about 494 more, leaving about 10450.
    EXPECT_NEAR(MeshArea(ring->GetMesh()), 2 * 8 * (400 + 300) - 4 * 8 * 8 - (4 - 3.14159265f) * (40 * 40 - 32 * 32), 60.0f);
    ring->outline.color = ring->outline.color.WithAlpha(0);
    Step();
    EXPECT_FALSE(drawnOutline());
    // A clear ring leaves no command at all, so it costs no draw call; merely invisible vertices
    // would not pass here.
    EXPECT_TRUE(backend->LastDrawList().commands.empty());
    ring->outline.color = ring->outline.color.WithAlpha(1);
    ring->outline.enabled = false;
    Step();
    EXPECT_TRUE(backend->LastDrawList().commands.empty());
}

// Each change is followed by one frame and compared with the running count, so an extra build at
// one step would show up at that step. Colour, size, an explicit dirty mark and a new window size
// cost one build each; a move and idle frames cost none.
TEST_F(UIImageTest, MeshIsCachedUntilSomethingChanges) {
    RectTransform* rt = MakeRect("g", canvas->transform(), {0, 0}, {100, 100});
    auto* g = rt->gameObject()->AddComponent<CountingGraphic>();
    // Three frames without a change share the mesh built in the first.
    Step(3);
    EXPECT_EQ(g->builds, 1);
    g->color = Color::Hex("#E67E22");
    Step();
    EXPECT_EQ(g->builds, 2);
    rt->sizeDelta = {120, 100};
    Step();
    EXPECT_EQ(g->builds, 3);
    rt->anchoredPosition = {300, 300};  // moving does not rebuild
    Step();
    EXPECT_EQ(g->builds, 3);
    g->SetVerticesDirty();
    Step();
    EXPECT_EQ(g->builds, 4);
    backend->SetWindowSize(1080, 1920);  // a new pixel scale
    Step();
    EXPECT_EQ(g->builds, 5);
}

// A texture that cannot be loaded has the id 0, and its image is still drawn, in plain colour. The
// exact counts of 1 matter: a load tried again and logged at each use would fail them.
TEST_F(UIImageTest, MissingOrBadTextureIsLoggedAndDrawnSolid) {
    Support::TempDir dir("wi_ui_textures");
    dir.Write("bad.png", "not a png at all");
    // Declared after dir, so it is destroyed first: the scope of the asset root ends while the
    // directory object still exists.
    Support::ScopedAssetRoot assets(dir.path());
    Image* missing = MakeImage("missing", canvas->transform(), {0, 0}, {100, 100});
    missing->SetTexture("Textures/nothing");
    Image* bad = MakeImage("bad", canvas->transform(), {200, 0}, {100, 100});
    bad->SetTexture("bad");
    Step();
    EXPECT_EQ(missing->texture().id, 0u);
    EXPECT_EQ(bad->texture().id, 0u);
    int missingLogs = 0, badLogs = 0;
    for (auto& l : logs) {
        // Both the path and the word must be in the same line, so that a log line about the other
        // image, or one without the reason, is not counted.
        if (l.find("Textures/nothing") != std::string::npos && l.find("missing") != std::string::npos) ++missingLogs;
        if (l.find("bad") != std::string::npos && l.find("PNG") != std::string::npos) ++badLogs;
    }
    EXPECT_EQ(missingLogs, 1);
    EXPECT_EQ(badLogs, 1);
    for (auto& c : backend->LastDrawList().commands) EXPECT_EQ(c.texture, 0u);
    // Without this check the loop above would also pass on an empty draw list.
    EXPECT_GT(backend->LastDrawList().indices.size(), 0u);
}

TEST_F(UIImageTest, TextureUvsSpanTheRect) {
    // A 1 × 1 PNG header is all the headless backend reads.
    const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                           0,    0,   0,   64,  0,    0,    0,    32, 8, 6, 0, 0,  0,   0,   0,   0};
    Support::TempDir dir("wi_ui_textures");
    // The length is given explicitly because the data holds zero bytes; taken as a C string it
    // would end at the first one.
    dir.Write("icon.png", std::string_view(reinterpret_cast<const char*>(png), sizeof png));
    Support::ScopedAssetRoot assets(dir.path());
    Image* img = MakeImage("icon", canvas->transform(), {0, 0}, {100, 100});
    img->SetTexture("icon");
    ASSERT_NE(img->texture().id, 0u);
    EXPECT_EQ(img->texture().width, 64);
    const VertexHelper& m = img->GetMesh();
    ASSERT_EQ(m.batches().size(), 1u);
    EXPECT_EQ(m.batches()[0].texture, img->texture().id);
    // The limits start the wrong way round, so that the first vertex replaces both and the result
    // comes from the mesh alone.
    float u0 = 1, u1 = 0;
    for (auto& v : m.vertices()) {
        u0 = std::min(u0, v.uv.x);
        u1 = std::max(u1, v.uv.x);
    }
    EXPECT_NEAR(u0, 0, 1e-5f);
    EXPECT_NEAR(u1, 1, 1e-5f);
    img->preserveAspect = true;  // 64 × 32 in a square: half as high
    // The image keeps its width of 100 and takes the height 100 × 32 / 64 = 50.
    EXPECT_NEAR(img->GetMesh().Bounds().height, 50, 0.01f);
    img->SetNativeSize();
    // The native size takes texels as canvas units one for one: 64 × 32, whatever the canvas scale
    // is.
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(64, 32));
}

// ---- Text --------------------------------------------------------------------------------------

class UITextTest : public UIImageTest {
protected:
    // The width is what wrapping works with; the height of 400 is the same for all texts. No font
    // is set, so a text measures in the default one unless the test names another.
    Text* MakeText(const std::string& s, float width, float size = 40) {
        RectTransform* rt = MakeRect("text", canvas->transform(), {0, 0}, {width, 400});
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->fontSize = size;
        t->text = s;
        return t;
    }
    // Turns laid out lines back into strings. The begin and end of a line are byte offsets into
    // the UTF-8 text with end excluded, so a kana counts as three.
    std::vector<std::string> LineTexts(Text* t, float width) {
        std::vector<std::string> out;
        for (auto& l : t->LayoutLines(width)) out.push_back(t->text.substr(l.begin, l.end - l.begin));
        return out;
    }
};

TEST_F(UITextTest, TheJapaneseFontIsFound) {
    Font& f = Font::Default();
    ASSERT_TRUE(f.valid()) << "no font through fontconfig";
    EXPECT_TRUE(f.HasGlyph(U'あ'));
    EXPECT_TRUE(f.HasGlyph(U'W'));
}

TEST_F(UITextTest, TheDefaultFontIsTheProportionalGothic) {
    std::string proportional = Font::FindFontFile("IPAPGothic", "ja");
    ASSERT_FALSE(proportional.empty()) << "fonts-ipafont-gothic is not installed";
    EXPECT_EQ(Font::Default().path(), proportional);
    // Shows that the two families lead to different files; if they shared one, the comparison
    // above could not tell which of them is the default.
    EXPECT_NE(Font::FindFontFile("IPAGothic", "ja"), proportional);
    // A family fontconfig lacks is not silently replaced by its closest match.
    EXPECT_EQ(Font::FindFontFile("No Such Family Word Island", ""), "");
}

// Widths serve as a fingerprint of the font in use: a name is taken to have found a face when it
// measures like a name known to lead there.
TEST_F(UITextTest, TextsMeasureInTheirOwnFont) {
    const std::string latin = "Lilliput island";
    struct Case {
        const char* family;
        const char* sameAs;  // family it must measure like
    };
    const Case cases[] = {
        {"", "IPAPGothic"},
        {"IPAPGothic", "IPAPGothic"},
        {"ipa p gothic", "IPAPGothic"},  // fontconfig's spelling rules: case and blanks do not count
        {"IPAGothic", "IPAGothic"},
        {"WordIslandMissingFamily", ""},  // unknown: the default
    };
    // Makes a new text for each call, so no width can be left over from an earlier font; the
    // re-use of one text is tested at the end.
    auto width = [&](const std::string& family) {
        Text* t = MakeText(latin, 1000, 50);
        t->font = family;
        return t->preferredWidth();
    };
    float mono = width("IPAGothic"), proportional = width("IPAPGothic");
    // The monospaced face gives every Latin letter half an em; the proportional one does not.
    EXPECT_NEAR(mono, 25.0f * float(latin.size()), 1);
    // The faces must differ clearly in width, or the table below would pass with each name leading
    // to the same font.
    EXPECT_GT(std::fabs(mono - proportional), 20);
    for (const Case& c : cases) EXPECT_FLOAT_EQ(width(c.family), width(c.sameAs)) << c.family;

    // Switching the font of a text re-measures it.
    Text* t = MakeText(latin, 1000, 50);
    t->font = "IPAGothic";
    EXPECT_FLOAT_EQ(t->preferredWidth(), mono);
    t->font = "IPAPGothic";
    EXPECT_FLOAT_EQ(t->preferredWidth(), proportional);
}

TEST_F(UITextTest, AnUnknownFamilyIsLoggedOnce) {
    for (int i = 0; i < 3; ++i) {
        Text* t = MakeText("Word", 1000, 50);
        // A different name from the unknown family in the test before, so a mention already spent
        // there cannot affect the count.
        t->font = "WordIslandFamilyLoggedOnce";
        // The third text asks for bold, so a different style of the same unknown family must not
        // bring a second log line.
        t->fontStyle = i == 2 ? FontStyle::Bold : FontStyle::Normal;
        t->preferredWidth();
    }
    Step();
    int mentions = 0;
    for (auto& m : logs) mentions += m.find("WordIslandFamilyLoggedOnce") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(UITextTest, GlyphsOfTwoFontsAreKeptApart) {
    Text* a = MakeText("W", 1000, 80);
    a->font = "IPAGothic";
    Text* b = MakeText("W", 1000, 80);
    b->font = "IPAPGothic";
    const auto& ma = a->GetMesh();
    const auto& mb = b->GetMesh();
    ASSERT_EQ(ma.currentVertCount(), 4);
    ASSERT_EQ(mb.currentVertCount(), 4);
    // Same letter, size and colour, different faces: separate glyphs in the atlas.
    EXPECT_FALSE(ma.vertices()[0].uv == mb.vertices()[0].uv);
    // The mesh follows a change of font.
    a->font = "IPAPGothic";
    EXPECT_TRUE(a->GetMesh().vertices()[0].uv == mb.vertices()[0].uv);
}

// Growing a page in the middle of a frame changes where glyphs lie, and texts handled earlier in
// that frame must not keep pointing at the old page. The check is made on the finished draw list,
// which has to name one page throughout.
TEST_F(UITextTest, TheGlyphAtlasGrowsWithinTheFrameThatFillsIt) {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    MakeText("Word", 1000, 40);
    app->Frame();
    ASSERT_EQ(atlas.pageSize(), GlyphAtlas::FIRST_PAGE_SIZE);  // a few small glyphs: the small page
    // More large glyphs than the first page holds, in texts drawn before and after the one that
    // overflows it: every glyph of the frame is on the page that is there after it.
    for (const char* s : {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz"}) MakeText(s, 4000, 120);
    app->Frame();
    EXPECT_GT(atlas.pageSize(), GlyphAtlas::FIRST_PAGE_SIZE);
    // The atlas made its one page larger rather than adding a second.
    ASSERT_EQ(atlas.pageCount(), 1u);
    int glyphQuads = 0;
    const DrawList& list = backend->LastDrawList();
    for (const DrawCommand& c : list.commands) {
        if (!c.texture) continue;
        EXPECT_EQ(c.texture, atlas.pageTexture(0));
        // A glyph is a quad of two triangles, hence six indices. The total of 4 + 4 × 13 = 56
        // shows that no glyph was dropped while the page was replaced.
        glyphQuads += int(c.indexCount / 6);
    }
    EXPECT_EQ(glyphQuads, 4 + 4 * 13);
}

TEST_F(UITextTest, PreferredWidthGrowsWithTheText) {
    Text* t = MakeText("", 1000);
    // An empty text takes no room at all: its height is 0 and not that of one empty line.
    EXPECT_EQ(t->preferredWidth(), 0);
    EXPECT_EQ(t->preferredHeight(), 0);
    float last = 0;
    for (const char* s : {"W", "Wo", "Wor", "Word", "Word Island"}) {
        t->text = s;
        float w = t->preferredWidth();
        EXPECT_GT(w, last) << s;
        last = w;
    }
    // Linear in the font size.
    float at40 = t->preferredWidth();
    t->fontSize = 80;
    EXPECT_NEAR(t->preferredWidth(), at40 * 2, 0.01f);
    // The rect is 1000 wide, so the text still fits on one line at size 80 and its height is a
    // single line's.
    EXPECT_NEAR(t->preferredHeight(), t->lineHeight(), 0.01f);
}

TEST_F(UITextTest, JapaneseIsMeasuredFullWidth) {
    Text* t = MakeText("ことば", 1000, 50);
    t->font = "IPAGothic";
    // IPA Gothic's kana are one em wide.
    EXPECT_NEAR(t->preferredWidth(), 150, 3);
    Text* latin = MakeText("abc", 1000, 50);
    latin->font = "IPAGothic";
    EXPECT_LT(latin->preferredWidth(), t->preferredWidth());
    EXPECT_GT(latin->preferredWidth(), 40);
}

TEST_F(UITextTest, WrapsLatinAtSpacesAndJapaneseBetweenCharacters) {
    Text* latin = MakeText("one two three four five", 0);
    // The preferred width is that of the unwrapped text, so a rect width of 0 does not disturb it.
    // Two lines of 45 % fall short of the whole, which is why at least three are expected.
    float w = latin->preferredWidth() * 0.45f;
    auto lines = LineTexts(latin, w);
    ASSERT_GE(lines.size(), 3u);
    for (auto& l : lines) {
        EXPECT_NE(l.front(), ' ') << l;
        // Every break falls at a space: each line holds whole words.
        std::string trimmed = l.substr(0, l.find_last_not_of(' ') + 1);
        // The spaces put around both strings turn a substring search into a test for whole words:
        // a line cut to "one tw" would be looked for as " one tw " and not be found.
        EXPECT_NE(std::string(" one two three four five ").find(" " + trimmed + " "), std::string::npos) << l;
    }
    for (auto& line : latin->LayoutLines(w)) EXPECT_LE(line.width, w + 0.01f);

    Text* ja = MakeText("ことばのしまへようこそ", 0, 50);
    // Room for four kana of 50 and one unit of slack against rounding. The eleven characters fall
    // into lines of 4, 4 and 3.
    auto jl = LineTexts(ja, 50 * 4 + 1);
    ASSERT_EQ(jl.size(), 3u);
    EXPECT_EQ(jl[0], "ことばの");
    EXPECT_EQ(jl[1], "しまへよ");
    EXPECT_EQ(jl[2], "うこそ");
    // Closing punctuation does not start a line.
    ja->text = "ことばの、しま";
    auto pl = LineTexts(ja, 50 * 4 + 1);
    ASSERT_GE(pl.size(), 2u);
    // With the start position 0, rfind can only match at the very beginning, so this is a test for
    // a prefix. The comma is the fifth character and would open the second line if only the width
    // counted.
    EXPECT_NE(pl[1].rfind("、", 0), 0u);
    // A word longer than the line is cut where it must.
    latin->text = "Supercalifragilistic";
    EXPECT_GE(latin->LayoutLines(100).size(), 2u);
    // Hard line breaks.
    latin->text = "a\nb\n\nc";
    // The empty line between the two adjacent breaks counts as a line of its own: a, b, nothing,
    // c.
    EXPECT_EQ(latin->LayoutLines(-1).size(), 4u);
}

TEST_F(UITextTest, PreferredHeightCountsWrappedLines) {
    Text* t = MakeText("ことばのしまへようこそ", 201, 50);
    EXPECT_NEAR(t->preferredHeight(), t->lineHeight() * 3, 0.01f);
    t->lineSpacing = 1.5f;
    // The spacing stretches the step from one line to the next but not the first line: 1 + 2 × 1.5
    // = 4 line heights for three lines.
    EXPECT_NEAR(t->preferredHeight(), t->lineHeight() * (1 + 2 * 1.5f), 0.01f);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // With overflow the width of 201 no longer matters, so the text is one line again and the
    // spacing has nothing to stretch.
    EXPECT_NEAR(t->preferredHeight(), t->lineHeight(), 0.01f);
}

// Glyphs are rasterised for the pixels of the window, but layout has to stay in canvas units. If
// rounding to pixels leaked into the widths, a text could wrap differently after a resize.
TEST_F(UITextTest, MeasuresTheSameAtEveryWindowSize) {
    Text* t = MakeText("Word Island ことば", 1000, 44);
    float w = t->preferredWidth();
    backend->SetWindowSize(1080, 1920);
    Step();
    EXPECT_FLOAT_EQ(t->preferredWidth(), w);
    backend->SetWindowSize(333, 777);
    Step();
    EXPECT_FLOAT_EQ(t->preferredWidth(), w);
}

TEST_F(UITextTest, GlyphQuadsComeFromTheAtlasAtScreenSize) {
    Text* t = MakeText("AB あ", 1000, 80);
    t->alignment = TextAnchor::UpperLeft;
    const VertexHelper& m = t->GetMesh();
    EXPECT_EQ(m.currentVertCount(), 3 * 4);  // the space has no ink
    for (auto& b : m.batches()) EXPECT_NE(b.texture, 0u);
    Rect r = t->rectTransform()->rect();
    Rect bounds = m.Bounds();
    // Ink may pass the rect by up to one unit, hence the wider slack than for shapes.
    EXPECT_TRUE(Inside(r, bounds, 1));
    EXPECT_GT(bounds.yMin(), r.yMax() - t->lineHeight() - 1);
    // At half scale a glyph quad covers about half its reference size in pixels: its uv span
    // (pixels / page) times the page equals its size times the scale.
    const auto& v = m.vertices();
    float quadHeight = v[1].position.y - v[0].position.y;
    // Vertex 0 is at the quad's lower edge and vertex 1 at its upper edge. The v coordinate runs
    // the other way, from top to bottom, so the operands are swapped to get a positive height.
    float texels = (v[0].uv.y - v[1].uv.y) * 1024;
    EXPECT_NEAR(texels, quadHeight * UISystem::CanvasScale(), 0.01f);

    // Alignments move the block.
    t->text = "ii";
    t->alignment = TextAnchor::MiddleCenter;
    Rect c = t->GetMesh().Bounds();
    EXPECT_NEAR(c.center().x, r.center().x, 10);
    // The vertical slack is wide because the line box is centred, not the ink, and small letters
    // do not fill that box evenly.
    EXPECT_NEAR(c.center().y, r.center().y, 40);
    t->alignment = TextAnchor::LowerRight;
    Rect lr = t->GetMesh().Bounds();
    EXPECT_NEAR(lr.xMax(), r.xMax(), 20);  // the ink stops short of the advance
    EXPECT_LT(lr.yMin(), r.yMin() + t->lineHeight());
}

// Each glyph quad of the frame's draw list on an atlas page, in window pixels and in texels.
struct DrawnGlyph {
    float height, texels;
};
// Takes the commands whose texture is one of the atlas pages and reads their indices six at a time
// as quads, so it relies on a glyph's six indices standing together. Call it right after a frame:
// the page size it multiplies by must be the one the uvs were written for.
std::vector<DrawnGlyph> DrawnGlyphs(const DrawList& list) {
    const GlyphAtlas& atlas = GlyphAtlas::Get();
    std::vector<DrawnGlyph> out;
    for (const DrawCommand& c : list.commands) {
        bool page = false;
        for (size_t p = 0; p < atlas.pageCount(); ++p) page = page || atlas.pageTexture(p) == c.texture;
        if (!page) continue;
        for (uint32_t q = 0; q + 6 <= c.indexCount; q += 6) {
            // Taking the lowest and highest y and v over the six corners makes the result
            // independent of the order in which a quad's vertices are listed.
            float y0 = 1e9f, y1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
            for (uint32_t k = 0; k < 6; ++k) {
                const Vertex& v = list.vertices[size_t(list.indices[c.firstIndex + q + k])];
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
                v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
            }
            out.push_back({y1 - y0, (v1 - v0) * float(atlas.pageSize())});
        }
    }
    return out;
}

TEST_F(UITextTest, AScaledTextIsRasterisedAtTheSizeItIsDrawnAt) {
    // The scale is put on the parent and not on the text itself, so the rasterised size has to
    // follow the scale a text inherits.
    RectTransform* parent = MakeRect("parent", canvas->transform(), {0, 0}, {1000, 400});
    RectTransform* rt = MakeRect("text", parent, {0, 0}, {1000, 400});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = 80;
    t->text = "GOD";
    Step();
    const std::vector<DrawnGlyph> plain = DrawnGlyphs(app->drawList());
    ASSERT_EQ(plain.size(), 3u);
    struct Case {
        const char* what;
        Vector3 scale;
        bool oneToOne;  // every quad as many pixels high as its texels
    };
    // Size 80 is 40 pixels in the half scale window, and 48 under a scale of 1.2. With different
    // scales across and upward there is no single size that fits, so there the glyph is stretched
    // and its pixels and texels differ.
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, true},
        {"larger", {1.2f, 1.2f, 1}, true},
        {"smaller", {0.85f, 0.85f, 1}, true},
        {"uneven (stretched as before)", {1, 1.2f, 1}, false},
    };
    for (const Case& c : cases) {
        parent->SetLocalScale(c.scale);
        Step();
        const std::vector<DrawnGlyph> got = DrawnGlyphs(app->drawList());
        // A fatal check, because the loop below indexes plain with positions taken from got.
        ASSERT_EQ(got.size(), plain.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            if (c.oneToOne) {
                EXPECT_NEAR(got[i].height, got[i].texels, 0.01f) << c.what << " glyph " << i;
            } else {
                EXPECT_GT(std::abs(got[i].height - got[i].texels), 0.01f) << c.what << " glyph " << i;
            }
            // Drawn at its scale either way (within the pixel a glyph rounds to).
            EXPECT_NEAR(got[i].height, plain[i].height * c.scale.y, 1.01f) << c.what << " glyph " << i;
        }
    }
}

TEST_F(UITextTest, TextMeshRebuildsOnChangeOnly) {
    Text* t = MakeText("hello", 400);
    Step();
    const VertexHelper* before = &t->GetMesh();
    // The count is copied, since the pointer leads to the text's own mesh, whose contents may
    // change with the next build.
    int verts = before->currentVertCount();
    EXPECT_FALSE(t->meshDirty());
    t->text = "hello world";
    EXPECT_GT(t->GetMesh().currentVertCount(), verts);
}

// ---- Draw list ---------------------------------------------------------------------------------

class UIDrawTest : public UITest {};

// The layer decides before the order: ui-low has the lowest order, -10, and is still drawn last
// because its layer comes after Default. Within Default -5 precedes 100, and the two canvases with
// 100 keep the order in which they were made.
TEST_F(UIDrawTest, CanvasesDrawBySortingLayerThenOrderThenHierarchy) {
    struct CanvasCase {
        const char* name;
        const char* layer;
        int order;
        Color color;
    };
    const CanvasCase canvases[] = {
        {"ui-low", "UI", -10, Color(1, 0, 0)},
        {"default-high", "Default", 100, Color(0, 1, 0)},
        {"default-low", "Default", -5, Color(0, 0, 1)},
        {"default-high-later", "Default", 100, Color(1, 1, 0)},
    };
    for (const CanvasCase& s : canvases) {
        Canvas* c = MakeCanvas(s.name, s.order);
        c->sortingLayerName = s.layer;
        MakeImage("img", c->transform(), {0, 0}, {10, 10})->color = s.color;
    }
    Step();
    std::vector<Color> seen;
    const DrawList& dl = backend->LastDrawList();
    // The images are plain rects of four vertices, so each fourth vertex starts a new one and its
    // colour tells which canvas it came from.
    for (size_t i = 0; i + 4 <= dl.vertices.size(); i += 4) seen.push_back(dl.vertices[i].color);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], Color(0, 0, 1));
    EXPECT_EQ(seen[1], Color(0, 1, 0));
    EXPECT_EQ(seen[2], Color(1, 1, 0));
    EXPECT_EQ(seen[3], Color(1, 0, 0));
    EXPECT_EQ(UISystem::SortedCanvases().size(), 4u);
}

// Without its own sorting the nested canvas is drawn at its place in the hierarchy, between the
// images before and after it. With overrideSorting and order 1 it leaves that place and follows
// the whole of its root, which has order 0.
TEST_F(UIDrawTest, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    Canvas* root = MakeCanvas("root", 0);
    MakeImage("a", root->transform(), {0, 0}, {10, 10})->color = Color(1, 0, 0);
    RectTransform* holder = MakeRect("nested", root->transform(), {0, 0}, {100, 100});
    auto* nested = holder->gameObject()->AddComponent<Canvas>();
    MakeImage("b", holder, {0, 0}, {10, 10})->color = Color(0, 1, 0);
    MakeImage("c", root->transform(), {0, 0}, {10, 10})->color = Color(0, 0, 1);
    // Runs a frame before reading, so each call shows the fields as they are at that moment; the
    // colours of the first three quads are the drawing order.
    auto order = [&] {
        Step();
        std::vector<Color> seen;
        const DrawList& dl = backend->LastDrawList();
        for (size_t i = 0; i + 4 <= dl.vertices.size() && seen.size() < 3; i += 4) seen.push_back(dl.vertices[i].color);
        return seen;
    };
    EXPECT_EQ(order(), (std::vector<Color>{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}));
    nested->overrideSorting = true;
    nested->sortingOrder = 1;
    EXPECT_EQ(order(), (std::vector<Color>{Color(1, 0, 0), Color(0, 0, 1), Color(0, 1, 0)}));
}

// Alphas multiply down the tree: 0.5 × 0.5 from the groups and 0.8 from the image's colour give
// 0.2. InheritedAlpha covers the groups alone, hence 0.25.
TEST_F(UIDrawTest, GroupAlphaMultipliesAndInvisibleThingsAreSkipped) {
    Canvas* c = MakeCanvas();
    RectTransform* panel = MakeRect("panel", c->transform(), {0, 0}, {200, 200});
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* inner = MakeRect("inner", panel, {0, 0}, {200, 200});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = MakeImage("img", inner, {0, 0}, {100, 100});
    img->color = Color(1, 1, 1, 0.8f);
    Step();
    const DrawList& dl = backend->LastDrawList();
    ASSERT_EQ(dl.vertices.size(), 4u);
    EXPECT_NEAR(dl.vertices[0].color.a, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(img->gameObject()), 0.25f);

    outer->alpha = 0;
    Step();
    EXPECT_EQ(backend->LastDrawList().vertices.size(), 0u);
    // Each cause of invisibility is undone before the next is set, so the empty draw list that
    // follows has one cause: first the group's alpha, then the colour's, then the inactive object.
    outer->alpha = 1;
    img->color.a = 0;
    Step();
    EXPECT_EQ(backend->LastDrawList().vertices.size(), 0u);
    img->color.a = 1;
    img->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(backend->LastDrawList().vertices.size(), 0u);
}

TEST_F(UIDrawTest, VerticesLandInWindowPixelsAndMasksClip) {
    Canvas* c = MakeCanvas();
    Image* img = MakeImage("img", c->transform(), {100, 200}, {300, 400});
    (void)img;
    RectTransform* view = MakeRect("view", c->transform(), {500, 500}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    // Twice the mask's size in both directions, so that there is something to clip.
    MakeImage("clipped", view, {0, 0}, {400, 400});
    Step();
    const DrawList& dl = backend->LastDrawList();
    ASSERT_GE(dl.vertices.size(), 8u);
    // Quads start at the upper-left corner: canvas (100, 600) at scale 0.5 → window (50, 960 - 300);
    // y grows downward in the window. The lower-right corner, canvas (400, 200), follows.
    EXPECT_NEAR(dl.vertices[0].position.x, 50, 0.01f);
    EXPECT_NEAR(dl.vertices[0].position.y, 660, 0.01f);
    EXPECT_NEAR(dl.vertices[2].position.x, 200, 0.01f);
    EXPECT_NEAR(dl.vertices[2].position.y, 860, 0.01f);
    // The images share the solid texture but not the clip state, so they cannot be joined into one
    // command.
    ASSERT_EQ(dl.commands.size(), 2u);
    EXPECT_FALSE(dl.commands[0].clip);
    EXPECT_TRUE(dl.commands[1].clip);
    const Rect& clip = dl.commands[1].clipRect;
    // The mask's top edge, canvas y 500 + 200 = 700, is 350 pixels above the window's bottom and
    // so at 960 - 350 = 610 from its top. The rect's y is this upper edge, since y grows downward
    // here, and its sides are 200 × 0.5 = 100.
    EXPECT_NEAR(clip.x, 250, 0.01f);
    EXPECT_NEAR(clip.y, 960 - 350, 0.01f);
    EXPECT_NEAR(clip.width, 100, 0.01f);
    EXPECT_NEAR(clip.height, 100, 0.01f);
}

TEST_F(UIDrawTest, StaticUiBatchesIntoFewCommands) {
    Canvas* c = MakeCanvas();
    for (int i = 0; i < 50; ++i) {
        Image* img = MakeImage("img", c->transform(), {float(i * 10), 0}, {40, 40});
        img->SetRounded(10);
    }
    RectTransform* rt = MakeRect("label", c->transform(), {0, 500}, {600, 100});
    rt->gameObject()->AddComponent<Text>()->text = "Word Island";
    // Lies over the first images and comes after the label in the hierarchy. Joining it to the
    // first batch would save a command but break the drawing order, so three commands are the
    // least possible.
    MakeImage("after", c->transform(), {0, 0}, {40, 40});
    Step();
    // Solid shapes, then the atlas, then solid again.
    EXPECT_EQ(backend->LastDrawList().commands.size(), 3u);
}

namespace {
// Twice as wide as high, like the 400 × 200 images that show it.
const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
    "<rect width=\"200\" height=\"100\" fill=\"#27AE60\"/></svg>";
}

// An SVG is drawn at the pixel size it takes on the screen, once per size: scaling the object
// does not redraw it, a new window size does, and a broken file is refused with a log line.
TEST_F(UIImageTest, VectorTexturesAreRasterisedAtTheDrawnSizeOncePerSize) {
    Support::TempDir dir("wi_ui_svg");
    dir.Write("shape.svg", kSvg);
    dir.Write("broken.svg", "<svg width=\"10\" height=\"10\"><rect");
    dir.Write("nosize.svg", "<svg></svg>");
    Support::ScopedAssetRoot assets(dir.path());
    Image* a = MakeImage("a", canvas->transform(), {0, 0}, {400, 200});
    a->SetTexture("shape");
    Image* b = MakeImage("b", canvas->transform(), {0, 400}, {400, 200});
    b->SetTexture("shape");
    Step();
    // The window is half the reference: 400 × 200 canvas units are 200 × 100 pixels.
    EXPECT_NE(a->texture().id, 0u);
    EXPECT_EQ(a->texture().width, 200);
    EXPECT_EQ(a->texture().height, 100);
    EXPECT_EQ(a->texture().id, b->texture().id);
    // The two images have the same source and the same size on screen, so they share one raster
    // and one texture id.
    EXPECT_EQ(backend->vectorRasterCount(), 1);

    a->transform()->SetLocalScale({1.3f, 1.3f, 1});
    Step();
    // A second frame after the scaling makes sure that the redraw is not merely put off by one
    // frame.
    Step();
    EXPECT_EQ(backend->vectorRasterCount(), 1);

    backend->SetWindowSize(1080, 1920);
    Step();
    // In the 1080 × 1920 window a canvas unit is a whole pixel, so 400 units need 400 texels. The
    // count goes up by one and not by two, as both images again share the raster.
    EXPECT_EQ(a->texture().width, 400);
    EXPECT_EQ(backend->vectorRasterCount(), 2);
    Step();
    EXPECT_EQ(backend->vectorRasterCount(), 2);

    // Emptied so that the lines counted below can only come from the two files loaded after this
    // point.
    logs.clear();
    Image* broken = MakeImage("broken", canvas->transform(), {0, 800}, {100, 100});
    broken->SetTexture("broken");
    Image* nosize = MakeImage("nosize", canvas->transform(), {200, 800}, {100, 100});
    nosize->SetTexture("nosize");
    Step();
    EXPECT_EQ(broken->texture().id, 0u);
    EXPECT_EQ(nosize->texture().id, 0u);
    int refused = 0;
    // One line per refused file is expected, so the broken and the sizeless file must each be
    // reported, and neither more than once.
    for (auto& l : logs)
        if (l.find("SVG") != std::string::npos) ++refused;
    EXPECT_EQ(refused, 2);
}

// Whatever the window and the banner's strip make of the canvas scale, a vector image is
// rasterised at exactly the whole pixels its rectangle covers, so the software renderer copies it
// one to one instead of scaling it (the island behind every screen).
TEST_F(UIImageTest, VectorArtIsRasterisedAtTheWindowPixelsItCovers) {
    Support::TempDir dir("wi_ui_svg_exact");
    // The reference canvas's own shape, as the island's backgrounds are.
    dir.Write("island.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 1080 1920\">"
              "<rect width=\"1080\" height=\"1920\" fill=\"#27AE60\"/></svg>");
    Support::ScopedAssetRoot assets(dir.path());
    Image* island = MakeImage("island", canvas->transform(), {0, 0}, {1080, 1920});
    island->SetTexture("island");
    // A task object off the whole-pixel grid.
    Image* object = MakeImage("object", canvas->transform(), {101.3f, 200.7f}, {333.3f, 592.6f});
    object->SetTexture("island");
    struct Case {
        int width, height;
        float inset;  // the banner's strip, canvas units
    };
    // The cases mix window shapes and insets, so the canvas scale is often not a round number. The
    // last one has inset 0, which is the value the static setting is left with after the loop.
    for (const Case c : {Case{1080, 1920, 150}, Case{540, 960, 150}, Case{1000, 1700, 120}, Case{700, 1333, 0},
                         Case{1080, 1920, 0}}) {
        // The order matters: window size and inset go in first, the canvas rects are then worked
        // out from both, and only after that are frames run, so the draw list examined belongs to
        // this case.
        backend->SetWindowSize(c.width, c.height);
        UISystem::SetBottomInset(c.inset);
        UISystem::UpdateCanvasRects();
        Step(2);
        Batching::Options o;
        // Lets the batching report textured rectangles as Blit batches, the kind the loop below
        // looks for.
        o.rectangles = true;
        Batching::BatchList out;
        Batching::Build(backend->LastDrawList(), o, [&](TextureId id, int& w, int& h) {
            // The batching knows a texture by its id alone; the size is looked up in whichever of
            // the two images shows that id, and false is returned for a texture that neither of
            // them uses.
            for (Image* i : {island, object})
                if (i->texture().id == id) {
                    w = i->texture().width;
                    h = i->texture().height;
                    return true;
                }
            return false;
        }, out);
        int blits = 0;
        for (const Batching::Batch& b : out.batches) {
            if (b.kind != Batching::Batch::Kind::Blit) continue;
            ++blits;
            // The source must start at texel 0, 0 as well as match the target's size, so a part of
            // a larger raster copied one to one would not pass.
            EXPECT_TRUE(SoftwareCanvas::OneToOne(b, b.src.w, b.src.h) && b.src.x == 0 && b.src.y == 0)
                << c.width << "x" << c.height << " inset " << c.inset << ": " << b.src.w << "x" << b.src.h
                << " texels onto " << b.rect.w << "x" << b.rect.h;
        }
        // Both images must have arrived as blits; with none found, the checks inside the loop
        // would not have run at all.
        EXPECT_EQ(blits, 2) << c.width << "x" << c.height;
    }
}
