#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/prefabs/Prefabs.h"
#include "engine/Random.h"
#include "puzzle_ui/LetterWheel.h"
#include "puzzle_ui/UILine.h"
#include "support/LevelBuilder.h"
#include "support/UITest.h"

using Engine::Vector2;
using Pelloran::LetterWheel;
using Pelloran::LineMesh;

namespace {

constexpr float PI = 3.14159265358979f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

float DistanceToPolyline(Vector2 p, const std::vector<Vector2>& line) {
    float best = Vector2::Distance(p, line.front());
    for (size_t i = 1; i < line.size(); ++i) best = std::min(best, DistanceToSegment(p, line[i - 1], line[i]));
    return best;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    const float eps = 1e-3f;
    return (d1 >= -eps && d2 >= -eps && d3 >= -eps) || (d1 <= eps && d2 <= eps && d3 <= eps);
}

bool Covered(const LineMesh& mesh, Vector2 p) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (InTriangle(p, mesh.vertices[size_t(mesh.indices[t])].position, mesh.vertices[size_t(mesh.indices[t + 1])].position,
                       mesh.vertices[size_t(mesh.indices[t + 2])].position))
            return true;
    return false;
}

// The wheel from the game's template, as the game sets it up, on a seven-letter level.
class SelectionLineTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Engine::Random::Seed(99);
        canvas = MakeCanvas();
        wheel = Content::BuildLetterWheel(canvas->transform());
        wheel->Initialize();
        Step();
        Pelloran::ActiveLevel level =
            Support::PlayableLevel(Support::ListLevel(R"({"word":"DEFINED"})", "DEFINED", "t"), Engine::Color::Hex("#2980B9"));
        level.levelSaveData.reset();
        wheel->Setup(level);
        Step();
    }
    Vector2 Local(size_t i) const { return wheel->LetterPosition(wheel->letterUIs.at(i).Get()); }
    Engine::PointerEventData At(Vector2 local) const {
        Engine::PointerEventData d;
        d.position = d.pressPosition = wheel->rectTransform()->TransformPoint(local);
        return d;
    }
    // Presses on the first letter of `order` and drags onto each of the others.
    void Pick(const std::vector<size_t>& order) {
        auto down = At(Local(order.front()));
        wheel->OnPointerDown(down);
        for (size_t k = 1; k < order.size(); ++k) {
            auto drag = At(Local(order[k]));
            wheel->OnDrag(drag);
        }
    }
    // The chosen letters' centres in the line's own space.
    std::vector<Vector2> ChosenInLineSpace() const {
        std::vector<Vector2> out;
        for (const auto& r : wheel->selectedLetterUIs) {
            const Vector2 p = wheel->rectTransform()->TransformPoint(wheel->LetterPosition(r.Get()));
            out.push_back(wheel->uiLine->transform()->InverseTransformPoint(p));
        }
        return out;
    }
    LineMesh Mesh() const {
        LineMesh mesh;
        wheel->uiLine->BuildMesh(mesh);
        return mesh;
    }

    Engine::Canvas* canvas = nullptr;
    LetterWheel* wheel = nullptr;
};

// Orders of the seven bubbles: around the circle, zig-zags across it, and sharp turns back.
const std::vector<std::vector<size_t>> kPaths{
    {0, 1, 2, 3, 4, 5, 6}, {0, 3, 6, 2, 5, 1, 4}, {0, 2, 4, 6, 1, 3, 5}, {3, 0, 4, 1, 5}, {6, 5, 0, 1}, {2, 4, 3},
};

}  // namespace

TEST_F(SelectionLineTest, BetweenChosenLettersEveryDrawnPointLiesOnTheirSegment) {
    const float half = wheel->uiLine->thickness;
    ASSERT_GT(half, 0);
    for (const auto& path : kPaths) {
        Pick(path);
        const std::vector<Vector2> chosen = ChosenInLineSpace();
        ASSERT_EQ(chosen.size(), path.size());
        // The line's points are the letters' centres, nothing in between.
        const std::vector<Vector2>& points = wheel->uiLine->LinePoints();
        ASSERT_EQ(points.size(), chosen.size());
        for (size_t i = 0; i < chosen.size(); ++i) EXPECT_LT(Vector2::Distance(points[i], chosen[i]), 1e-3f) << i;
        // Every vertex and every triangle's centre lies within the half-width of the chosen path.
        const LineMesh mesh = Mesh();
        ASSERT_GT(mesh.triangleCount(), 0);
        for (const auto& v : mesh.vertices)
            EXPECT_LE(DistanceToPolyline(v.position, chosen), half + 1e-2f) << "path starting " << path.front();
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Vector2 c = (mesh.vertices[size_t(mesh.indices[t])].position + mesh.vertices[size_t(mesh.indices[t + 1])].position +
                               mesh.vertices[size_t(mesh.indices[t + 2])].position) /
                              3;
            EXPECT_LE(DistanceToPolyline(c, chosen), half + 1e-2f);
        }
        auto up = At(Local(path.back()));
        wheel->OnPointerUp(up);
    }
}

TEST_F(SelectionLineTest, JoinsAreRoundOnTheOuterSideOfEveryBend) {
    const float half = wheel->uiLine->thickness;
    for (const auto& path : kPaths) {
        Pick(path);
        const std::vector<Vector2> p = ChosenInLineSpace();
        const LineMesh mesh = Mesh();
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            const Vector2 in = (p[i] - p[i - 1]).Normalized(), out = (p[i + 1] - p[i]).Normalized();
            const float bend = std::atan2(Cross(in, out), Vector2::Dot(in, out));
            if (std::fabs(bend) < 1e-3f) continue;
            // The outer side of the bend, from the incoming band's edge round to the outgoing one's.
            const float side = bend > 0 ? -1.0f : 1.0f;
            const float from = std::atan2(in.y, in.x) + side * PI / 2;
            for (int k = 0; k <= 16; ++k) {
                const float a = from + bend * float(k) / 16.0f;
                const Vector2 rim = p[i] + Vector2{std::cos(a), std::sin(a)} * (half * 0.97f);
                EXPECT_TRUE(Covered(mesh, rim)) << "join " << i << " of the path from " << path.front() << ", step " << k;
            }
        }
        // The line ends round too: just short of a half-width beyond each end, straight out.
        const Vector2 startOut = (p[0] - p[1]).Normalized(), endOut = (p.back() - p[p.size() - 2]).Normalized();
        EXPECT_TRUE(Covered(mesh, p[0] + startOut * (half * 0.97f)));
        EXPECT_TRUE(Covered(mesh, p.back() + endOut * (half * 0.97f)));
        auto up = At(Local(path.back()));
        wheel->OnPointerUp(up);
    }
}

TEST_F(SelectionLineTest, TheTailBendsFromTheLastLetterToTheFingerWithoutTouchingTheChosenPath) {
    Pick({0, 3, 1});
    const std::vector<Vector2> chosen = ChosenInLineSpace();
    const Vector2 last = Local(1), before = Local(3);
    // The finger ahead of the last letter, off to one side, away from every letter.
    const Vector2 ahead = (last - before).Normalized();
    Vector2 finger{};
    bool found = false;
    for (float forward = 100; forward <= 300 && !found; forward += 10)
        for (float aside : {60.0f, -60.0f, 100.0f, -100.0f}) {
            finger = last + ahead * forward + Vector2{-ahead.y, ahead.x} * aside;
            bool clear = true;
            for (size_t i = 0; i < wheel->letterUIs.size(); ++i)
                clear &= Vector2::Distance(finger, Local(i)) > wheel->selectThreshold + 10;
            if (clear) {
                found = true;
                break;
            }
        }
    ASSERT_TRUE(found);
    auto drag = At(finger);
    wheel->OnDrag(drag);
    ASSERT_EQ(wheel->selectedLetterUIs.size(), chosen.size());
    const std::vector<Vector2>& points = wheel->uiLine->LinePoints();
    ASSERT_GT(points.size(), chosen.size() + 1);
    // The chosen part is unchanged; the tail ends on the finger.
    for (size_t i = 0; i < chosen.size(); ++i) EXPECT_LT(Vector2::Distance(points[i], chosen[i]), 1e-3f) << i;
    const Vector2 fingerInLine =
        wheel->uiLine->transform()->InverseTransformPoint(wheel->rectTransform()->TransformPoint(finger));
    EXPECT_LT(Vector2::Distance(points.back(), fingerInLine), 1e-3f);
    // It leaves the letter closer to the arriving direction than the straight chord does.
    const Vector2 firstStep = (points[chosen.size()] - points[chosen.size() - 1]).Normalized();
    const Vector2 chord = (fingerInLine - chosen.back()).Normalized();
    const Vector2 arriving = (chosen.back() - chosen[chosen.size() - 2]).Normalized();
    EXPECT_GT(Vector2::Dot(firstStep, arriving), Vector2::Dot(chord, arriving));
    // And it turns one way only, as a smooth bend does.
    float sign = 0;
    for (size_t i = chosen.size(); i + 1 < points.size(); ++i) {
        const float turn = Cross(points[i] - points[i - 1], points[i + 1] - points[i]);
        if (std::fabs(turn) < 1e-4f) continue;
        if (sign == 0) sign = turn > 0 ? 1.0f : -1.0f;
        EXPECT_GT(turn * sign, 0) << i;
    }
}

TEST(SelectionLineTail, StraightWhereABendWouldSwingBack) {
    struct Case {
        Vector2 from, to, arriving;
        int samples;
        size_t points;
    };
    const std::vector<Case> cases{
        {{0, 0}, {100, 50}, {1, 0}, 8, 8},   // ahead: bends
        {{0, 0}, {-100, 50}, {1, 0}, 8, 1},  // behind the arriving line: straight
        {{0, 0}, {0, 100}, {1, 0}, 8, 1},    // square to it: straight
        {{0, 0}, {100, 50}, {0, 0}, 8, 1},   // one letter chosen: nothing to continue
        {{0, 0}, {100, 50}, {1, 0}, 1, 1},   // no samples asked
        {{0, 0}, {100, 50}, {1, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        const std::vector<Vector2> tail = LetterWheel::TailPoints(c.from, c.to, c.arriving, c.samples);
        ASSERT_EQ(tail.size(), c.points) << c.to.x << "," << c.to.y;
        EXPECT_EQ(tail.back(), c.to);
        // Inside the triangle of the letter, the bend's control point and the finger.
        const float length = Vector2::Distance(c.from, c.to);
        const Vector2 control = c.from + c.arriving * (length / 3);
        for (const Vector2& q : tail) EXPECT_TRUE(InTriangle(q, c.from, control, c.to)) << q.x << "," << q.y;
    }
}
