/*
 * Builds small UI trees and checks the rectangles, scales and draw lists that come out of them
 * against numbers worked out by hand. A test makes a canvas, hangs rects and layout components
 * under it, then lets the layout run through LayoutRebuilder::ForceRebuild, Step or
 * UpdateCanvasRects before reading WorldRect, rect or the backend's last draw list; plain anchor
 * placement is read back without any of these. Canvas coordinates start at the lower left with y
 * upward, while window coordinates run downward from the top, so expected values depend on which
 * space they are in. Window size, reference resolution, inset and bands are set through the
 * backend and UISystem, and a change holds for the lines after it until it is set again.
 */
#include "engine/ui/Layout.h"

#include "support/UITest.h"

using namespace Engine;

namespace {
// Compares within a hundredth of a unit because anchors and scales go through float arithmetic.
// The four checks don't stop at the first miss, so a wrong rect reports all its wrong sides,
// labelled with what.
void ExpectRect(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}
}  // namespace

class UILayoutTest : public UITest {};

TEST_F(UILayoutTest, RootCanvasCoversTheReferenceSpace) {
    Canvas* c = MakeCanvas();
    ExpectRect(c->rectTransform()->WorldRect(), {0, 0, 1080, 1920}, "canvas");
}

// The size is the anchor span of the parent plus sizeDelta. The pivot point sits at the pivot's
// share of that span plus anchoredPosition, and the lower-left corner lies pivot times size before
// it.
TEST_F(UILayoutTest, AnchorsAndPivotPlaceRects) {
    Canvas* c = MakeCanvas();
    RectTransform* parent = MakeRect("parent", c->transform(), {100, 200}, {400, 200});
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;  // world
    };
    // The parent covers 100..500 by 200..400. For the upper-left case the anchor is at (100, 400),
    // the offset moves it to (110, 390), and a pivot at the rect's top puts the lower edge at 390
    // - 50 = 340. For the inset case the size is 400 - 40 by 200 - 20, centred on (300, 300),
    // which gives (120, 210, 360, 180).
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 275, 100, 50}},
        {"upper-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {110, 340, 100, 50}},
        {"lower-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50}, {400, 200, 100, 50}},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 210, 360, 180}},
        {"stretch width, top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 340, 400, 60}},
        {"offset centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {20, 20}, {320, 250, 20, 20}},
    };
    for (const Case& k : cases) {
        auto* rt = GameObject::CreateUI(k.name, parent)->rectTransform();
        rt->anchorMin = k.anchorMin;
        rt->anchorMax = k.anchorMax;
        rt->pivot = k.pivot;
        rt->anchoredPosition = k.pos;
        rt->sizeDelta = k.size;
        // Read straight after the fields are set, with no Step or rebuild between, so WorldRect
        // has to answer from the current anchor values.
        ExpectRect(rt->WorldRect(), k.expected, k.name);
    }
}

// In a row the children run left to right, in a column from the top down, so the first child of a
// column has the largest y. The centred row is 3 × 40 + 2 × 5 = 130 wide in an inner width of 280,
// so it starts at 10 + 150 / 2 = 85. Controlled and expanded, the children share 280 - 10 = 270
// and get 90 each, and the full inner height of 80.
TEST_F(UILayoutTest, HorizontalAndVerticalGroups) {
    struct Case {
        const char* name;
        bool vertical;
        // Both flags are applied to width and height alike.
        bool control, expand;
        TextAnchor align;
        std::vector<Rect> expected;  // children, in the group's space (group 300 × 100 at origin)
    };
    // Three children of preferred size 40 × 20 (set through LayoutElement), padding 10, spacing 5.
    const Case cases[] = {
        {"row, fixed sizes, upper left", false, false, false, TextAnchor::UpperLeft,
         {{10, 70, 40, 20}, {55, 70, 40, 20}, {100, 70, 40, 20}}},
        {"row, fixed sizes, centred", false, false, false, TextAnchor::MiddleCenter,
         {{85, 40, 40, 20}, {130, 40, 40, 20}, {175, 40, 40, 20}}},
        {"row, controlled and expanded", false, true, true, TextAnchor::UpperLeft,
         {{10, 10, 90, 80}, {105, 10, 90, 80}, {200, 10, 90, 80}}},
        {"column, controlled, no expand", true, true, false, TextAnchor::UpperLeft,
         {{10, 70, 40, 20}, {10, 45, 40, 20}, {10, 20, 40, 20}}},
        {"column, fixed, lower right", true, false, false, TextAnchor::LowerRight,
         {{250, 60, 40, 20}, {250, 35, 40, 20}, {250, 10, 40, 20}}},
    };
    for (const Case& k : cases) {
        // The cases reuse the same object names and need a tree of their own, so the world is
        // reset before the canvas is made; pointers from the case before must not be used after
        // this.
        World::Get().Reset();
        Canvas* c = MakeCanvas();
        RectTransform* group = MakeRect("group", c->transform(), {0, 0}, {300, 100});
        HorizontalOrVerticalLayoutGroup* g;
        if (k.vertical)
            g = group->gameObject()->AddComponent<VerticalLayoutGroup>();
        else
            g = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 10, 10};
        g->spacing = 5;
        g->childAlignment = k.align;
        g->childControlWidth = g->childControlHeight = k.control;
        g->childForceExpandWidth = g->childForceExpandHeight = k.expand;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 3; ++i) {
            RectTransform* child = MakeRect("c" + std::to_string(i), group, {0, 0}, {40, 20});
            auto* le = child->gameObject()->AddComponent<LayoutElement>();
            // The preferred size equals the rect's own 40 × 20, so the expected size is the same
            // whether the group controls its children or leaves them as they are.
            le->preferredWidthValue = 40;
            le->preferredHeightValue = 20;
            kids.push_back(child);
        }
        LayoutRebuilder::ForceRebuild(group);
        for (size_t i = 0; i < kids.size(); ++i) {
            // Going through the centre and taking off half the size gives the lower-left corner
            // whatever pivot and anchors the child ends up with. The table counts from the group's
            // lower-left corner, so the group's local origin has to be there.
            Vector2 lower = group->InverseTransformPoint(kids[i]->WorldRect().center()) - kids[i]->rect().size() * 0.5f;
            ExpectRect({lower.x, lower.y, kids[i]->rect().width, kids[i]->rect().height}, k.expected[i],
                       std::string(k.name) + " child " + std::to_string(i));
        }
    }
}

// Four children of width 50, of which two take part. If the hidden or the ignored one took a slot,
// b would start at 100 or beyond instead of 50, and the preferred width would exceed 50 + 50.
TEST_F(UILayoutTest, GroupSkipsInactiveAndIgnoredChildren) {
    Canvas* c = MakeCanvas();
    RectTransform* group = MakeRect("group", c->transform(), {0, 0}, {300, 100});
    auto* h = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With control and expansion off the children keep their width of 50 and the spare 200 of the
    // group is not shared out, which would move b.
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    RectTransform* a = MakeRect("a", group, {0, 0}, {50, 10});
    RectTransform* hidden = MakeRect("hidden", group, {0, 0}, {50, 10});
    hidden->gameObject()->SetActive(false);
    RectTransform* ignored = MakeRect("ignored", group, {7, 7}, {50, 10});
    ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* b = MakeRect("b", group, {0, 0}, {50, 10});
    LayoutRebuilder::ForceRebuild(group);
    EXPECT_NEAR(a->WorldRect().x, 0, 0.01f);
    EXPECT_NEAR(b->WorldRect().x, 50, 0.01f);
    // An ignored child is also left where it was put, not just skipped when the others are placed.
    EXPECT_EQ(ignored->anchoredPosition, Vector2(7, 7));
    EXPECT_NEAR(h->preferredWidth(), 100, 0.01f);
}

// The block is 3 × 100 + 2 × 10 = 320 wide and 3 × 50 + 2 × 20 = 190 high, and lies against the
// grid's upper-left corner, so its lower edge is at 400 - 190 = 210. The start corner mirrors the
// filling order inside that block, not inside the grid: from the upper right, cell 0 is at x = 220
// rather than 300, and from the lower left, cell 6 opens the top row at y = 350.
TEST_F(UILayoutTest, GridFixedColumnsFromEachCorner) {
    struct Case {
        GridLayoutGroup::Corner corner;
        int index;
        Vector2 expectedLowerLeft;  // in the grid's space (grid 400 × 400 at origin, upper-left aligned)
    };
    // 7 cells of 100 × 50, spacing 10 × 20, 3 columns → 3 rows.
    const Case cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, 0, {0, 350}},  {GridLayoutGroup::Corner::UpperLeft, 2, {220, 350}},
        {GridLayoutGroup::Corner::UpperLeft, 3, {0, 280}},  {GridLayoutGroup::Corner::UpperLeft, 6, {0, 210}},
        {GridLayoutGroup::Corner::UpperRight, 0, {220, 350}}, {GridLayoutGroup::Corner::LowerLeft, 0, {0, 210}},
        {GridLayoutGroup::Corner::LowerLeft, 6, {0, 350}},
    };
    for (const Case& k : cases) {
        World::Get().Reset();
        Canvas* c = MakeCanvas();
        RectTransform* grid = MakeRect("grid", c->transform(), {0, 0}, {400, 400});
        auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 50};
        g->spacing = {10, 20};
        g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g->constraintCount = 3;
        g->startCorner = k.corner;
        std::vector<RectTransform*> cells;
        // The cells start at 1 × 1, so the 100 × 50 checked below can come only from cellSize.
        for (int i = 0; i < 7; ++i) cells.push_back(MakeRect("cell", grid, {0, 0}, {1, 1}));
        LayoutRebuilder::ForceRebuild(grid);
        Rect r = cells[size_t(k.index)]->WorldRect();
        EXPECT_NEAR(r.width, 100, 0.01f);
        EXPECT_NEAR(r.height, 50, 0.01f);
        EXPECT_NEAR(r.x, k.expectedLowerLeft.x, 0.01f) << "corner " << int(k.corner) << " cell " << k.index;
        EXPECT_NEAR(r.y, k.expectedLowerLeft.y, 0.01f) << "corner " << int(k.corner) << " cell " << k.index;
        // The preferred size is that of the block, and is the same for all start corners.
        EXPECT_NEAR(g->preferredWidth(), 320, 0.01f);
        EXPECT_NEAR(g->preferredHeight(), 190, 0.01f);
    }
}

// Two cells make one row of 200 × 100 in a grid of 400 × 200. The spare space is halved on both
// axes, which puts the first cell at x = 200 / 2 = 100 and y = 100 / 2 = 50.
TEST_F(UILayoutTest, GridCentresItsBlock) {
    Canvas* c = MakeCanvas();
    RectTransform* grid = MakeRect("grid", c->transform(), {0, 0}, {400, 200});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* first = MakeRect("a", grid, {0, 0}, {1, 1});
    MakeRect("b", grid, {0, 0}, {1, 1});
    LayoutRebuilder::ForceRebuild(grid);
    EXPECT_NEAR(first->WorldRect().x, 100, 0.01f);
    EXPECT_NEAR(first->WorldRect().y, 50, 0.01f);
}

TEST_F(UILayoutTest, ContentSizeFitterFollowsTextAndGroups) {
    Canvas* c = MakeCanvas();
    // A text that sizes itself.
    RectTransform* label = MakeRect("label", c->transform(), {0, 0}, {10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    // Overflow keeps the text on one line, so its preferred width grows with the string instead of
    // being bound to the rect's initial width of 10.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->text = "Word";
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // No rebuild is asked for here: adding the components, and later changing the string, must be
    // enough for the next Step to resize the label.
    Step();
    float w1 = label->rect().width;
    EXPECT_NEAR(w1, text->preferredWidth(), 0.01f);
    EXPECT_NEAR(label->rect().height, text->preferredHeight(), 0.01f);
    EXPECT_GT(w1, 40);
    text->text = "Word Island";
    Step();
    EXPECT_GT(label->rect().width, w1 * 2);

    // A column that grows with its children: padding 10 + 3 × 50 + 2 × 5 + 10.
    RectTransform* column = MakeRect("column", c->transform(), {0, 0}, {200, 10});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 10, 10};
    v->spacing = 5;
    // The rows have no LayoutElement, so the group has to leave their heights alone and count the
    // 50 of their own rects.
    v->childControlHeight = false;
    v->childForceExpandHeight = false;
    auto* vf = column->gameObject()->AddComponent<ContentSizeFitter>();
    vf->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) MakeRect("row", column, {0, 0}, {100, 50});
    Step();
    EXPECT_NEAR(column->rect().height, 180, 0.01f);
    EXPECT_NEAR(column->rect().width, 200, 0.01f);  // unconstrained axis keeps its size
}

// The widths must be settled before the heights. The label starts 10 wide, and its wrapped height
// is right only if it is measured after the column has widened it to 300; measured at the old
// width, the text would break into far more lines and the column would come out too high.
TEST_F(UILayoutTest, WrappedTextHeightFollowsTheWidthTheGroupGives) {
    Canvas* c = MakeCanvas();
    RectTransform* column = MakeRect("column", c->transform(), {0, 0}, {300, 10});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childControlWidth = v->childControlHeight = true;
    v->childForceExpandWidth = true;
    v->childForceExpandHeight = false;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* label = MakeRect("label", column, {0, 0}, {10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "the quick brown fox jumps over the lazy dog again and again";
    Step();
    EXPECT_NEAR(label->rect().width, 300, 0.01f);
    // Wrapping the text at 300 again gives a line count that doesn't depend on the label's rect.
    // At least three lines are needed for the height check to prove that wrapping took place.
    int lines = int(text->LayoutLines(300).size());
    EXPECT_GE(lines, 3);
    // With a single child and no padding set, the column is exactly as high as its text.
    EXPECT_NEAR(column->rect().height, text->preferredHeight(), 0.01f);
    EXPECT_NEAR(text->preferredHeight(), text->lineHeight() * float(lines), 0.5f);
}

// The scale is the smaller of width / 1080 and height / 1920, and the view is centred in what is
// left. At 1000 × 960 the height decides with 0.5, the view is 540 wide and the bars take (1000 -
// 540) / 2 = 230 on either side. At 540 × 1200 the width decides and the bars are (1200 - 960) / 2
// = 120 high.
TEST_F(UILayoutTest, WindowAndCanvasCoordinatesWithLetterbox) {
    struct Case {
        int w, h;
        float scale;
        Rect view;
    };
    const Case cases[] = {
        {540, 960, 0.5f, {0, 0, 540, 960}},
        {1080, 1920, 1.0f, {0, 0, 1080, 1920}},
        {1000, 960, 0.5f, {230, 0, 540, 960}},    // wide window: bars left and right
        {540, 1200, 0.5f, {0, 120, 540, 960}},    // tall window: bars above and below
    };
    for (const Case& k : cases) {
        backend->SetWindowSize(k.w, k.h);
        EXPECT_NEAR(UISystem::CanvasScale(), k.scale, 1e-5f);
        Rect v = UISystem::ViewRect();
        ExpectRect(v, k.view, std::to_string(k.w) + "x" + std::to_string(k.h));
        // The canvas origin is the view's lower-left corner; y grows upward.
        Vector2 o = UISystem::CanvasToWindow({0, 0});
        EXPECT_NEAR(o.x, k.view.x, 0.01f);
        EXPECT_NEAR(o.y, k.view.yMax(), 0.01f);
        // A point away from the origin, sent there and back, shows that both conversions use the
        // same offset, scale and flip of y.
        Vector2 back = UISystem::WindowToCanvas(UISystem::CanvasToWindow({123, 456}));
        EXPECT_NEAR(back.x, 123, 0.01f);
        EXPECT_NEAR(back.y, 456, 0.01f);
    }
}

TEST_F(UILayoutTest, TheGameSetsTheReferenceResolutionAndTheBarColour) {
    // A landscape game on the same 540 x 960 window: the 800 x 600 canvas fits the width, bars above
    // and below in the game's colour.
    UISystem::SetReferenceResolution({800, 600});
    UISystem::SetLetterboxColor(Color::Hex("#102030"));
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(UISystem::ReferenceResolution(), (Vector2{800, 600}));
    EXPECT_EQ(UISystem::CanvasSize(), (Vector2{800, 600}));
    EXPECT_NEAR(UISystem::CanvasScale(), 540.0f / 800.0f, 1e-6f);
    // The width gives 540 / 800 = 0.675, so the view is 600 × 0.675 = 405 high and starts at
    // 277.5.
    ExpectRect(UISystem::ViewRect(), {0, (960 - 405) / 2.0f, 540, 405}, "view");
    Canvas* c = MakeCanvas();
    ExpectRect(c->rectTransform()->WorldRect(), {0, 0, 800, 600}, "canvas");
    Step();
    EXPECT_EQ(backend->LastDrawList().clearColor, Color::Hex("#102030"));
    // The bars come last in the draw list, so its last vertex carries their colour as well.
    EXPECT_EQ(backend->LastDrawList().vertices.back().color, Color::Hex("#102030"));

    // Without letter-boxing the scaler's match decides against the game's reference.
    UISystem::SetLetterbox(false);
    // Had the height decided, the scale would be 960 / 600 = 1.6.
    EXPECT_NEAR(UISystem::CanvasScale(), 540.0f / 800.0f, 1e-6f) << "no scaler: the width decides";
    UISystem::SetLetterbox(true);

    // A size that cannot be a canvas is refused and the last one kept.
    UISystem::SetReferenceResolution({0, 600});
    EXPECT_EQ(UISystem::ReferenceResolution(), (Vector2{800, 600}));
    // Stops the test here when nothing was logged, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("reference resolution"), std::string::npos);
}

TEST_F(UILayoutTest, LetterboxBarsAreDrawnOverOverflow) {
    backend->SetWindowSize(1000, 960);
    Canvas* c = MakeCanvas();
    // The image runs from -500 to 1580 on the canvas, which at scale 0.5 is -20 to 1020 in the
    // window. It reaches across both bars, so they stay visible only if they are drawn after it.
    MakeImage("wide", c->transform(), {-500, 0}, {2080, 100});
    Step();
    const DrawList& dl = backend->LastDrawList();
    EXPECT_EQ(dl.clearColor, Color::Hex("#1B4F72"));
    // The last two quads are the side bars, in the bar colour.
    ASSERT_GE(dl.vertices.size(), 8u);
    const Vertex& last = dl.vertices.back();
    EXPECT_EQ(last.color, Color::Hex("#1B4F72"));
    // Eight vertices from the end is the first corner of the left bar, four from the end that of
    // the right bar, which starts where the view ends: 230 + 540 = 770.
    EXPECT_NEAR(dl.vertices[dl.vertices.size() - 8].position.x, 0, 0.01f);
    EXPECT_NEAR(dl.vertices[dl.vertices.size() - 4].position.x, 770, 0.01f);
}

TEST_F(UILayoutTest, TheBarsContinueTheBackgroundsBandsAtTheirHeights) {
    const Color sky = Color::Hex("#8FD3F4"), haze = Color::Hex("#AEDFF7"), sea = Color::Hex("#2E86C1");
    // Bands are given in canvas units counted from the top down: the first covers the upper half
    // and fades from sky to haze, the second the lower half in a single colour.
    UISystem::SetBarBands({{0, 960, sky, haze}, {960, 1920, sea, sea}});
    MakeCanvas();
    struct Piece {
        float x0, x1, y0, y1;
        Color top, bottom;
    };
    // The quads of one bar, top to bottom.
    auto bar = [&](float x0, float x1) {
        std::vector<Piece> out;
        const DrawList& dl = backend->LastDrawList();
        // Stepping by four relies on the list holding nothing but four-vertex quads, which is so
        // here because the canvas is empty. Corners are read as upper left, upper right, lower
        // right, lower left, so q[0] and q[1] span the width and q[2] gives the lower edge.
        for (size_t i = 0; i + 4 <= dl.vertices.size(); i += 4) {
            const Vertex* q = &dl.vertices[i];
            if (std::fabs(q[0].position.x - x0) < 0.01f && std::fabs(q[1].position.x - x1) < 0.01f)
                out.push_back({x0, x1, q[0].position.y, q[2].position.y, q[0].color, q[2].color});
        }
        return out;
    };
    // Wide: the canvas is 675 wide from x = 162.5; the horizon of the bands at y = 600.
    backend->SetWindowSize(1000, 1200);
    Step();
    std::vector<Piece> left = bar(0, 162.5f);
    // The pieces are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0].y0, 0, 0.01f);
    EXPECT_NEAR(left[0].y1, 600, 0.01f);
    EXPECT_EQ(left[0].top, sky);
    EXPECT_EQ(left[0].bottom, haze);
    EXPECT_NEAR(left[1].y0, 600, 0.01f);
    EXPECT_NEAR(left[1].y1, 1200, 0.01f);
    EXPECT_EQ(left[1].top, sea);
    // The right bar begins where the canvas ends, at 162.5 + 675 = 837.5.
    EXPECT_EQ(bar(837.5f, 1000).size(), 2u) << "the right bar too";

    // Tall: bars above and below; the first band reaches up over the top bar in its top colour,
    // the last down over the bottom one.
    backend->SetWindowSize(540, 1200);
    Step();
    std::vector<Piece> full = bar(0, 540);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_NEAR(full[0].y0, 0, 0.01f);
    EXPECT_NEAR(full[0].y1, 120, 0.01f);
    EXPECT_EQ(full[0].top, sky);
    // The bar lies wholly above the canvas, outside the fade, so it is flat: sky at its lower edge
    // too, not haze.
    EXPECT_EQ(full[0].bottom, sky);
    EXPECT_NEAR(full[1].y0, 1080, 0.01f);
    EXPECT_EQ(full[1].bottom, sea);
    UISystem::SetBarBands({});
}

// A see-through fill over the whole canvas (a popup's dim) darkens the bars as much; a smaller
// one, or an opaque one, leaves them as they are.
TEST_F(UILayoutTest, ADimOverTheWholeCanvasDimsTheBarsToo) {
    backend->SetWindowSize(1000, 960);
    Canvas* c = MakeCanvas();
    // Reads the last quad drawn, which is the bars themselves or, when something shades them, the
    // shade laid over them.
    auto lastBarColour = [&] { return backend->LastDrawList().vertices.back().color; };
    struct Case {
        const char* name;
        Vector2 size;
        float alpha;
        bool shades;
    };
    const Case cases[] = {
        {"a dim over all", {1080, 1920}, 0.45f, true},
        {"a panel", {800, 1000}, 0.45f, false},
        {"an opaque fill", {1080, 1920}, 1.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Image* dim = MakeImage("dim", c->transform(), {0, 0}, k.size);
        dim->color = Color(0, 0, 0, k.alpha);
        Step();
        // The shade is a quad of its own in the dim's colour and alpha, drawn over the finished
        // bars, rather than a darker bar colour.
        if (k.shades) EXPECT_EQ(lastBarColour(), Color(0, 0, 0, k.alpha));
        else EXPECT_EQ(lastBarColour(), Color::Hex("#1B4F72"));
        // The dim must be gone before the next case, or the full-size one would go on shading the
        // bars and the panel case would fail.
        Destroy(dim->gameObject());
        Step();
    }
    // Two dims, one over the other: the bars as dark as the canvas under both.
    MakeImage("one", c->transform(), {0, 0}, {1080, 1920})->color = Color(0, 0, 0, 0.5f);
    MakeImage("two", c->transform(), {0, 0}, {1080, 1920})->color = Color(0, 0, 0, 0.5f);
    Step();
    // Two halves leave 0.5 × 0.5 = 0.25 of the light, so a single shade with alpha 0.75 stands for
    // both dims.
    EXPECT_NEAR(lastBarColour().a, 0.75f, 1e-5f);
}

// The inset counts in canvas units and joins the canvas height in the fit: the scale is the
// smaller of width / 1080 and height / (1920 + 150). At 540 × 960 the height now decides with
// about 0.464 instead of 0.5, which leaves narrow bars at the sides. At 540 × 1400 the width
// decides, and canvas and strip, 1035 high together, are centred as one block.
TEST_F(UILayoutTest, ABottomInsetKeepsAStripFreeBelowTheCanvas) {
    UISystem::SetBottomInset(150);
    struct Case {
        int w, h;
        float scale;
        Rect view;
    };
    const float s = 960.0f / 2070.0f;  // the canvas and the strip fit the height together
    const Case cases[] = {
        {540, 960, s, {(540 - 1080 * s) / 2, 0, 1080 * s, 1920 * s}},
        {1080, 2070, 1.0f, {0, 0, 1080, 1920}},
        {1000, 960, s, {(1000 - 1080 * s) / 2, 0, 1080 * s, 1920 * s}},
        {540, 1400, 0.5f, {0, (1400 - 1035) / 2.0f, 540, 960}},  // tall: bars above and below both
    };
    Canvas* game = MakeCanvas("Game");
    Canvas* strip = MakeCanvas("Strip", 5);
    strip->area = CanvasArea::BottomInset;
    Canvas* window = MakeCanvas("Window", 9);
    window->area = CanvasArea::Window;
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.w) + "x" + std::to_string(k.h);
        backend->SetWindowSize(k.w, k.h);
        // Brings the canvas rects up to date with the new window size without drawing a frame;
        // they are read just below.
        UISystem::UpdateCanvasRects();
        EXPECT_NEAR(UISystem::CanvasScale(), k.scale, 1e-5f) << what;
        ExpectRect(UISystem::ViewRect(), k.view, what);
        EXPECT_EQ(UISystem::CanvasSize(), (Vector2{1080, 1920})) << "the game's canvas keeps its size";
        ExpectRect(game->rectTransform()->WorldRect(), {0, 0, 1080, 1920}, what + " game");
        // The strip has negative y, directly below the canvas origin, so the game's own
        // coordinates don't shift when an inset is set.
        ExpectRect(strip->rectTransform()->WorldRect(), {0, -150, 1080, 150}, what + " strip");
        // The strip lies right under the canvas, inside the window.
        const Vector2 top = UISystem::CanvasToWindow({0, 0}), bottom = UISystem::CanvasToWindow({0, -150});
        EXPECT_NEAR(top.y, k.view.yMax(), 0.01f) << what;
        EXPECT_NEAR(bottom.y - top.y, 150 * k.scale, 0.01f) << what;
        EXPECT_LE(bottom.y, float(k.h) + 0.01f) << what;
        // A window canvas covers the whole window, bars included.
        const Rect wr = window->rectTransform()->WorldRect();
        // The window canvas is measured in the same canvas units and may reach past the game's
        // canvas. At 540 × 1400 it runs from y = -515 to 2285, and its corners must map back onto
        // those of the window.
        const Vector2 lowLeft = UISystem::CanvasToWindow({wr.xMin(), wr.yMin()});
        const Vector2 upRight = UISystem::CanvasToWindow({wr.xMax(), wr.yMax()});
        EXPECT_NEAR(lowLeft.x, 0, 0.01f) << what;
        EXPECT_NEAR(lowLeft.y, float(k.h), 0.01f) << what;
        EXPECT_NEAR(upRight.x, float(k.w), 0.01f) << what;
        EXPECT_NEAR(upRight.y, 0, 0.01f) << what;
    }
    // Given back, the canvas fills the window again.
    UISystem::SetBottomInset(0);
    backend->SetWindowSize(540, 960);
    ExpectRect(UISystem::ViewRect(), {0, 0, 540, 960}, "no inset");
}

TEST_F(UILayoutTest, WindowCanvasesDrawOverTheBarsAndTheStripIsNotBarred) {
    UISystem::SetBottomInset(150);
    backend->SetWindowSize(1000, 960);
    Canvas* strip = MakeCanvas("Strip");
    strip->area = CanvasArea::BottomInset;
    Image* band = MakeImage("band", strip->transform(), {0, 0}, {1080, 150});
    band->color = Color::Hex("#000000");
    Canvas* over = MakeCanvas("Over", 10);
    over->area = CanvasArea::Window;
    // The image sits on the canvas object itself and so takes the canvas's rect, which is the
    // whole window.
    Image* shade = over->gameObject()->AddComponent<Image>();
    shade->color = Color::Hex("#FF0000");
    Step();
    const DrawList& dl = backend->LastDrawList();
    ASSERT_FALSE(dl.vertices.empty());
    EXPECT_EQ(dl.vertices.back().color, Color::Hex("#FF0000")) << "drawn last, over the bars";
    // The bars are quads of four vertices in the bar colour; none overlaps the strip.
    const Rect view = UISystem::ViewRect();
    // In window space y grows downward, so the strip begins at the view's yMax.
    const Rect stripRect{view.x, view.yMax(), view.width, 150 * UISystem::CanvasScale()};
    int bars = 0;
    // Moves one vertex at a time until it meets the bar colour, since other shapes in the list
    // need not come in fours. From there four vertices make one bar, and i += 3 together with the
    // loop's own step passes over them.
    for (size_t i = 0; i + 3 < dl.vertices.size(); ++i) {
        if (dl.vertices[i].color != Color::Hex("#1B4F72")) continue;
        // The bounds start inside out, so the first vertex replaces all four and the order of the
        // corners doesn't matter.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t k = i; k < i + 4; ++k) {
            x0 = std::min(x0, dl.vertices[k].position.x);
            x1 = std::max(x1, dl.vertices[k].position.x);
            y0 = std::min(y0, dl.vertices[k].position.y);
            y1 = std::max(y1, dl.vertices[k].position.y);
        }
        // The overlap on an axis is negative when the two lie apart. A bar counts as covering the
        // strip only if it overlaps by more than half a pixel on both axes, so shared edges and
        // rounding pass.
        const float w = std::min(x1, stripRect.xMax()) - std::max(x0, stripRect.xMin());
        const float h = std::min(y1, stripRect.yMax()) - std::max(y0, stripRect.yMin());
        EXPECT_FALSE(w > 0.5f && h > 0.5f) << "bar " << x0 << "," << y0 << " - " << x1 << "," << y1;
        ++bars;
        i += 3;
    }
    // Makes sure the loop found bars to check; with none in the list, the overlap test would pass
    // without testing anything.
    EXPECT_GE(bars, 2) << "the side bars";
}
