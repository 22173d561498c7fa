/*
 * Checks vector rotation and the triangle mesh that UILine builds from a list of points. Most line
 * tests set the line's parameters, send points through MeshOf, which calls SetPoints and then
 * BuildMesh, and compare the result with geometry worked out by hand. The helpers address
 * triangles by position in the index list, so the tests rely on the order of the parts: start cap,
 * segment quads with each join after the quad it leads into, end cap. Parameters have to be set
 * before the points, because smoothing and the sample count take effect in SetPoints. The last
 * test runs the line as a component and compares its UI mesh with BuildMesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "puzzle_ui/UILine.h"
#include "puzzle_ui/Vector2Extension.h"
#include "support/HeadlessApp.h"

using Engine::Color;
using Engine::Vector2;
using Pelloran::LineMesh;
using Pelloran::UILine;
using Pelloran::Vector2Extension;

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The size of this value is twice the area of the triangle spanned by a and b; its sign gives the
// turn direction.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Triangle t owns indices 3t to 3t + 2, so corner 1 of triangle 2 reads indices[7]. There is no
// range check, which is why tests assert the triangle count before they look at corners.
Vector2 Corner(const LineMesh& mesh, int triangle, int corner) {
    return mesh.vertices[size_t(mesh.indices[size_t(3 * triangle + corner)])].position;
}

float TriangleArea(const LineMesh& mesh, int t) {
    // The absolute value makes the area independent of winding order.
    return std::fabs(Cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0))) / 2;
}

// Overlapping triangles are counted twice, so an exact match with the expected area also speaks
// against overlap.
float Area(const LineMesh& mesh, int first, int count) {
    float a = 0;
    for (int t = first; t < first + count; ++t) a += TriangleArea(mesh, t);
    return a;
}

// Area of a fan of `triangles` equal slices spanning `degrees` with radius r.
float FanArea(int triangles, float degrees, float r) {
    // Each slice has area r * r * sin(angle) / 2. Four slices over 180 degrees at radius 10 give 4
    // * 50 * sin(45) = 141.4, a little less than the true half disc's 157.1.
    return float(triangles) * 0.5f * r * r * std::sin(degrees * PI / 180.0f / float(triangles));
}

void ExpectNear(Vector2 got, Vector2 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Every fan triangle (centre, rim, rim) of a fan centred on `center` lies within `halfSpan`
// degrees of `mid`, at radius r; the fan runs from `from` round to `to` (or back, if `eitherWay`).
void ExpectFan(const LineMesh& mesh, int first, int count, Vector2 center, Vector2 mid, float halfSpan, float r,
               Vector2 from, Vector2 to, const char* what, bool eitherWay = false) {
    // Cosine falls as the angle grows, so "within halfSpan of mid" turns into "dot product at
    // least cosLimit". The extra 0.01 degrees admits rim points that lie exactly on the edge of
    // the span. Dividing by r alone is enough only if mid has unit length.
    const float cosLimit = std::cos((halfSpan + 0.01f) * PI / 180.0f);
    for (int t = first; t < first + count; ++t) {
        ExpectNear(Corner(mesh, t, 0), center, 1e-3f, what);
        for (int c = 1; c < 3; ++c) {
            const Vector2 v = Corner(mesh, t, c) - center;
            EXPECT_NEAR(v.Magnitude(), r, 1e-3f) << what << " triangle " << t;
            EXPECT_GE(Vector2::Dot(v, mid) / r, cosLimit - 1e-5f) << what << " triangle " << t;
        }
        // Each slice must begin where the one before it ended, so the fan has no gaps.
        if (t > first) ExpectNear(Corner(mesh, t, 1), Corner(mesh, t - 1, 2), 1e-4f, what);
    }
    Vector2 first1 = Corner(mesh, first, 1), last2 = Corner(mesh, first + count - 1, 2);
    // When the fan was swept the other way, its ends are exchanged here, so the two checks below
    // hold for either direction.
    if (eitherWay && Vector2::Distance(first1, to) < 1e-3f) std::swap(first1, last2);
    ExpectNear(first1, from, 1e-3f, what);
    ExpectNear(last2, to, 1e-3f, what);
}

void ExpectFinite(const LineMesh& mesh, const char* what) {
    for (const auto& v : mesh.vertices)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << what;
    // An index outside the vertex list, or a count that is not a multiple of three, would not
    // describe whole triangles.
    for (int i : mesh.indices) {
        EXPECT_GE(i, 0) << what;
        EXPECT_LT(i, mesh.currentVertCount()) << what;
    }
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << what;
}

// The line is taken by reference and keeps its state, so a caller can inspect LinePoints and
// cubicSplinePoints afterwards.
LineMesh MeshOf(UILine& line, std::vector<Vector2> points) {
    line.SetPoints(points);
    LineMesh mesh;
    line.BuildMesh(mesh);
    return mesh;
}

}  // namespace

TEST(Vector2ExtensionTest, RotateTurnsCounterClockwise) {
    struct Case {
        Vector2 v;
        float degrees;
        Vector2 want;
    };
    const float h = std::sqrt(0.5f);
    // A turn of -270 degrees equals one of +90, which maps (x, y) to (-y, x), so (1, 2) becomes
    // (-2, 1). The 6/7 turn equals -360/7 degrees, which carries the top point clockwise to (sin,
    // cos) of that angle.
    const std::vector<Case> cases{
        {{1, 0}, 90, {0, 1}},     {{0, 1}, 90, {-1, 0}},   {{1, 0}, -90, {0, -1}}, {{1, 0}, 180, {-1, 0}},
        {{1, 0}, 45, {h, h}},     {{2, 0}, 45, {2 * h, 2 * h}}, {{1, 2}, 360, {1, 2}}, {{3, -4}, 0, {3, -4}},
        {{1, 2}, -270, {-2, 1}},  {{0, 0}, 33, {0, 0}},
        // The wheel's seventh letter of seven, from the top.
        {{0, 1}, 6 * 360.0f / 7, {std::sin(2 * PI / 7), std::cos(2 * PI / 7)}},
    };
    for (const Case& c : cases) {
        const Vector2 r = Vector2Extension::Rotate(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.want.x, 1e-6f) << c.degrees;
        EXPECT_NEAR(r.y, c.want.y, 1e-6f) << c.degrees;
    }
}

TEST(UILineTest, SetPointsDropsRepeatsOfThePreviousPoint) {
    UILine line;
    // Only neighbours are compared: the later (0, 0) survives because (5, 0) stands between it and
    // the first one. Seven points become four.
    line.SetPoints(std::vector<Vector2>{{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 0}, {0, 0}, {0, 3}});
    EXPECT_EQ(line.LinePoints(), (std::vector<Vector2>{{0, 0}, {5, 0}, {0, 0}, {0, 3}}));
    // An empty list replaces the earlier points instead of being ignored.
    line.SetPoints(std::vector<Vector2>{});
    EXPECT_TRUE(line.LinePoints().empty());
}

TEST(UILineTest, MeshOfTwoPoints) {
    UILine line;
    // Thickness is the offset to each side of the centre line, so this band is 20 units wide.
    line.thickness = 10;
    line.lineRoundness = 4;
    line.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    const LineMesh mesh = MeshOf(line, {{0, 0}, {100, 0}});

    // Start cap (4 triangles), the segment's quad (2), end cap (4); three corners per cap triangle.
    ASSERT_EQ(mesh.triangleCount(), 10);
    // Cap triangles share no vertices, 4 * 3 = 12 for each cap, while the quad's two triangles
    // share four, which makes 28.
    ASSERT_EQ(mesh.currentVertCount(), 12 + 4 + 12);
    // The quad's vertices come right after the start cap's 12, at 12 to 15.
    const std::vector<Vector2> quad{{0, 10}, {100, 10}, {100, -10}, {0, -10}};
    for (int i = 0; i < 4; ++i) ExpectNear(mesh.vertices[size_t(12 + i)].position, quad[size_t(i)], 1e-4f, "quad");
    // The start cap also uses 12 indices, so the quad's six start at 12. Its two triangles meet
    // along the diagonal from vertex 12 to vertex 14.
    EXPECT_EQ(std::vector<int>(mesh.indices.begin() + 12, mesh.indices.begin() + 18),
              (std::vector<int>{12, 13, 14, 14, 15, 12}));

    // Caps: half discs facing outwards, from one side of the band round to the other.
    const float h = std::sqrt(0.5f);
    ExpectFan(mesh, 0, 4, {0, 0}, {-1, 0}, 90, 10, {0, -10}, {0, 10}, "start cap");
    ExpectFan(mesh, 6, 4, {100, 0}, {1, 0}, 90, 10, {100, 10}, {100, -10}, "end cap");
    // One step is 180 / 4 = 45 degrees, which takes (0, -10) clockwise to (-7.07, -7.07).
    ExpectNear(Corner(mesh, 0, 2), {-10 * h, -10 * h}, 1e-4f, "start cap, first step");

    // The band covers 100 * 20 = 2000 and each cap 141.4, about 2282.8 in total.
    EXPECT_NEAR(Area(mesh, 0, 10), 2000 + 2 * FanArea(4, 180, 10), 1e-2f);
    for (const auto& v : mesh.vertices) {
        EXPECT_EQ(v.color, line.color);
        EXPECT_EQ(v.uv, Vector2(0, 0));
    }
}

TEST(UILineTest, BendIsFilledWithARoundJoinOnItsOuterSide) {
    struct Case {
        const char* name;
        Vector2 end;
        Vector2 from, to;   // the fan's first and last rim points (outer corners of the two segments)
        Vector2 mid;        // the direction the fan points at
        float degrees;      // the bend
        bool eitherWay = false;  // a half turn may sweep either way round
    };
    const Vector2 J{100, 0};
    const float c150 = std::cos(150 * PI / 180), s150 = std::sin(150 * PI / 180);
    // For a left bend the gap opens on the right-hand side. In "left 90" the second segment runs
    // upwards, so its right side at the joint is (110, 0) and the first segment's is (100, -10);
    // the fan fills the quarter between them. The other cases turn the same offsets by their own
    // angle, and mid lies at half the bend.
    const std::vector<Case> cases{
        {"left 90", {100, 100}, {110, 0}, {100, -10}, Vector2(1, -1).Normalized(), 90},
        {"right 90", {100, -100}, {110, 0}, {100, 10}, Vector2(1, 1).Normalized(), 90},
        {"sharp left 150",
         J + Vector2(c150, s150) * 100,
         J + Vector2Extension::Rotate({0, -10}, 150),
         {100, -10},
         Vector2Extension::Rotate({0, -1}, 75),
         150},
        {"shallow right 20", J + Vector2Extension::Rotate({100, 0}, -20), J + Vector2Extension::Rotate({0, 10}, -20),
         {100, 10}, Vector2Extension::Rotate({0, 1}, -10), 20},
        // Doubling back: the join is the half disc straight ahead.
        {"reversal", {50, 0}, {100, -10}, {100, 10}, {1, 0}, 180, true},
    };
    for (const Case& c : cases) {
        UILine line;
        line.thickness = 10;
        line.lineRoundness = 6;
        const LineMesh mesh = MeshOf(line, {{0, 0}, J, c.end});
        // Start cap, first quad, second quad, join and end cap give 22 triangles, so the join
        // starts at 6 + 2 + 2 = 10.
        ASSERT_EQ(mesh.triangleCount(), 6 + 2 + 6 + 2 + 6) << c.name;
        ASSERT_EQ(mesh.currentVertCount(), 18 + 4 + 18 + 4 + 18) << c.name;
        // The join follows the second segment's quad; its slices are equal.
        ExpectFan(mesh, 10, 6, J, c.mid, c.degrees / 2, 10, c.from, c.to, c.name, c.eitherWay);
        // With both ends fixed, unequal slices would cover less than equal ones, so the area tests
        // the even spacing. For 90 degrees it is 6 * 50 * sin(15) = 77.6.
        EXPECT_NEAR(Area(mesh, 10, 6), FanArea(6, c.degrees, 10), 1e-2f) << c.name;
        ExpectFinite(mesh, c.name);
    }
}

TEST(UILineTest, BendWithSmoothingIsOneTriangle) {
    UILine line;
    line.thickness = 10;
    line.lineRoundness = 6;
    line.cubicSpline = true;
    line.cubicSplinePoints = 3;  // samples at the three points themselves
    const LineMesh mesh = MeshOf(line, {{0, 0}, {100, 0}, {100, 100}});
    ASSERT_EQ(line.LinePoints().size(), 3u);
    ExpectNear(line.LinePoints()[1], {100, 0}, 1e-3f, "middle sample");
    ExpectNear(line.LinePoints()[2], {100, 100}, 1e-3f, "last sample");

    // With smoothing on, lineRoundness still shapes the caps, but the join shrinks from six slices
    // to a single triangle.
    ASSERT_EQ(mesh.triangleCount(), 6 + 2 + 1 + 2 + 6);
    ASSERT_EQ(mesh.currentVertCount(), 18 + 4 + 3 + 4 + 18);
    // This triangle lists the joint last, whereas a fan slice lists its centre first.
    ExpectNear(Corner(mesh, 10, 0), {100, -10}, 1e-3f, "previous segment's outer end");
    ExpectNear(Corner(mesh, 10, 1), {110, 0}, 1e-3f, "current segment's outer start");
    ExpectNear(Corner(mesh, 10, 2), {100, 0}, 1e-3f, "joint");
    ExpectFan(mesh, 0, 6, {0, 0}, {-1, 0}, 90, 10, {0, -10}, {0, 10}, "start cap");
}

TEST(UILineTest, SmoothedCurveJoinsEverySampleWithTriangles) {
    UILine line;
    line.thickness = 8;
    line.lineRoundness = 5;
    line.cubicSpline = true;
    line.cubicSplinePoints = 20;
    // The repeats are dropped first, so the curve runs through three points, not five.
    const LineMesh mesh = MeshOf(line, {{0, 0}, {0, 0}, {50, 80}, {50, 80}, {100, 0}});
    ASSERT_EQ(line.LinePoints().size(), 20u);
    ExpectNear(line.LinePoints().front(), {0, 0}, 1e-4f, "first sample");
    ExpectNear(line.LinePoints().back(), {100, 0}, 1e-2f, "last sample");
    // Caps, 19 quads and one triangle at each bend (at most 18).
    const int bends = mesh.triangleCount() - 2 * 5 - 2 * 19;
    EXPECT_GE(bends, 1);
    EXPECT_LE(bends, 18);
    // This cross-checks the derived number of bends, as each join triangle brings three vertices
    // of its own.
    EXPECT_EQ(mesh.currentVertCount(), 2 * 15 + 4 * 19 + 3 * bends);
    ExpectFinite(mesh, "smoothed");
}

TEST(UILineTest, SampleCountRule) {
    UILine line;
    line.cubicSpline = true;
    line.cubicSplinePoints = 10;

    std::vector<Vector2> twelve;
    // Steps of 29 degrees reach only 319, so the twelve points on the circle are all distinct and
    // none is dropped.
    for (int i = 0; i < 12; ++i) twelve.push_back(Vector2Extension::Rotate({0, 300}, float(i) * 29.0f));
    line.SetPoints(twelve);
    EXPECT_EQ(line.LinePoints().size(), 12u);
    // Ten samples are too few for twelve points, so SetPoints raises the count and writes it back
    // to the public field.
    EXPECT_EQ(line.cubicSplinePoints, 12);

    // The raised count stays for later, shorter lines.
    line.SetPoints(std::vector<Vector2>{{0, 0}, {10, 40}, {60, 20}, {90, 90}});
    EXPECT_EQ(line.LinePoints().size(), 12u);
    EXPECT_EQ(line.cubicSplinePoints, 12);

    // Smoothing needs three points: two are drawn as one straight segment.
    line.lineRoundness = 3;
    const LineMesh mesh = MeshOf(line, {{0, 0}, {30, 40}});
    EXPECT_EQ(line.LinePoints(), (std::vector<Vector2>{{0, 0}, {30, 40}}));
    EXPECT_EQ(mesh.triangleCount(), 3 + 2 + 3);

    // Repeats are dropped before counting: three distinct points are smoothed to at least three.
    line.cubicSplinePoints = 2;
    // Counting before the repeats are dropped would give five samples here instead of three.
    line.SetPoints(std::vector<Vector2>{{0, 0}, {0, 0}, {5, 5}, {10, 0}, {10, 0}});
    EXPECT_EQ(line.LinePoints().size(), 3u);
    EXPECT_EQ(line.cubicSplinePoints, 3);
}

TEST(UILineTest, NoRoundnessDrawsSquareEndsAndOpenBends) {
    struct Case {
        const char* name;
        bool smooth;
        std::vector<Vector2> points;
        int triangles;
    };
    // The smoothed bend keeps its join triangle even at zero roundness, 2 + 1 + 2 = 5, while the
    // plain bend has only its two quads.
    const std::vector<Case> cases{
        {"two points", false, {{0, 0}, {100, 0}}, 2},
        {"bend", false, {{0, 0}, {100, 0}, {100, 100}}, 4},
        {"bend, smoothed", true, {{0, 0}, {100, 0}, {100, 100}}, 5},
    };
    for (const Case& c : cases) {
        UILine line;
        line.thickness = 10;
        line.lineRoundness = 0;
        line.cubicSpline = c.smooth;
        line.cubicSplinePoints = 3;
        const LineMesh mesh = MeshOf(line, c.points);
        EXPECT_EQ(mesh.triangleCount(), c.triangles) << c.name;
        // Square ends: nothing reaches beyond the end points along the line.
        for (const auto& v : mesh.vertices) EXPECT_GE(v.position.x, -1e-3f) << c.name;
    }
}

TEST(UILineTest, DegenerateInputDrawsNothingAndNeverFails) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        size_t kept;
    };
    // A point is dropped if either coordinate is not finite. In the last case the NaN point does
    // not separate the two (1, 1) points, so the second still counts as a repeat and one point is
    // kept.
    const std::vector<Case> cases{
        {"empty", {}, 0},
        {"one point", {{3, 4}}, 1},
        {"one point repeated", {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, 1},
        {"non-finite points", {{NaN, 0}, {Inf, 1}, {2, -Inf}}, 0},
        {"one point among non-finite", {{NaN, NaN}, {1, 1}, {NaN, 1}, {1, 1}}, 1},
    };
    for (bool smooth : {false, true})
        for (const Case& c : cases) {
            UILine line;
            line.cubicSpline = smooth;
            const LineMesh mesh = MeshOf(line, c.points);
            EXPECT_EQ(line.LinePoints().size(), c.kept) << c.name;
            EXPECT_EQ(mesh.currentVertCount(), 0) << c.name;
            EXPECT_TRUE(mesh.indices.empty()) << c.name;
        }
}

TEST(UILineTest, AwkwardPointsGiveAFiniteMesh) {
    // The square of 1e-30 underflows to zero in a float, so a length computed from squares would
    // be zero for two points that differ. Near 5, floats lie about 5e-7 apart, so 5.00001f is a
    // separate point.
    const std::vector<std::vector<Vector2>> cases{
        {{0, 0}, {1e-30f, 0}, {100, 0}},                    // a step too small for float precision
        {{0, 0}, {100, 0}, {0, 0}, {100, 0}},               // back and forth on one line
        {{0, 0}, {100, 0}, {100, 0}, {200, 0}},             // straight through a repeat
        {{5, 5}, {5, 5.00001f}, {5, 5}, {5.00001f, 5}},     // a tangle within a hundred-thousandth
        {{0, 0}, {NaN, 3}, {50, 50}, {Inf, Inf}, {100, 0}}, // non-finite points among good ones
    };
    for (bool smooth : {false, true})
        for (size_t i = 0; i < cases.size(); ++i) {
            UILine line;
            line.cubicSpline = smooth;
            line.cubicSplinePoints = 16;
            const LineMesh mesh = MeshOf(line, cases[i]);
            // An empty mesh would pass ExpectFinite, so this check makes sure that something was
            // drawn.
            EXPECT_GT(mesh.triangleCount(), 0) << "case " << i << (smooth ? " smoothed" : "");
            ExpectFinite(mesh, "awkward");
        }
}

class UILineGraphicTest : public HeadlessAppTest {};

TEST_F(UILineGraphicTest, PopulatesTheUIMeshAndRebuildsOnChange) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Line");
    UILine* line = go->AddComponent<UILine>();
    EXPECT_FALSE(line->raycastTarget);
    line->thickness = 10;
    line->lineRoundness = 4;
    line->SetPoints(std::vector<Vector2>{{0, 0}, {100, 0}});

    LineMesh plain;
    line->BuildMesh(plain);
    Engine::VertexHelper vh;
    // This leftover vertex and triangle must be gone after OnPopulateMesh, otherwise the counts
    // and indices below would not match the plain mesh.
    vh.AddVert({1, 2}, Color::Black());
    vh.AddTriangle(0, 0, 0);
    line->OnPopulateMesh(vh);
    ASSERT_EQ(vh.currentVertCount(), plain.currentVertCount());
    EXPECT_EQ(vh.indices(), plain.indices);
    for (size_t i = 0; i < plain.vertices.size(); ++i) EXPECT_EQ(vh.vertices()[i].position, plain.vertices[i].position);

    // Ten triangles, as in MeshOfTwoPoints, use 30 indices. The caps widen the bounds but not
    // their height, which stays at twice the thickness.
    EXPECT_EQ(line->GetMesh().currentIndexCount(), 30);
    EXPECT_NEAR(line->GetMesh().Bounds().height, 20, 1e-4f);
    line->thickness = 20;  // a changed parameter alone rebuilds the mesh
    EXPECT_NEAR(line->GetMesh().Bounds().height, 40, 1e-4f);
    // Without caps only the quad's two triangles remain.
    line->lineRoundness = 0;
    EXPECT_EQ(line->GetMesh().currentIndexCount(), 6);
    line->SetPoints(std::vector<Vector2>{});
    EXPECT_EQ(line->GetMesh().currentVertCount(), 0);
}
