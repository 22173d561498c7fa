#include "puzzle_ui/UILine.h"

#include <cmath>

#include "spline/CubicSpline.h"
#include "puzzle_ui/Vector2Extension.h"

namespace Pelloran {

using Engine::Vector2;

namespace {

// Unit vector; zero stays zero. (No cut-off for short vectors: closely spaced samples still
// have a direction.)
Vector2 Unit(Vector2 v) {
    const float m = std::hypot(v.x, v.y);
    return m > 0 ? Vector2{v.x / m, v.y / m} : Vector2{};
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

UILine::UILine() {
    // The line lies over the wheel and must not take the wheel's touches.
    raycastTarget = false;
}

void UILine::SetPoints(std::span<const Vector2> points) {
    linePoints.clear();
    for (const Vector2& p : points) {
        // A point that cannot be drawn is dropped like a repeat.
        if (!Finite(p)) continue;
        if (!linePoints.empty() && linePoints.back() == p) continue;
        linePoints.push_back(p);
    }

    if (cubicSpline && linePoints.size() >= 3) {
        if (cubicSplinePoints < int(linePoints.size())) cubicSplinePoints = int(linePoints.size());
        std::vector<float> x, y;
        x.reserve(linePoints.size());
        y.reserve(linePoints.size());
        for (const Vector2& p : linePoints) {
            x.push_back(p.x);
            y.push_back(p.y);
        }
        std::vector<float> xs, ys;
        CubicSpline::FitParametric(x, y, cubicSplinePoints, xs, ys);
        linePoints.clear();
        for (size_t i = 0; i < xs.size(); ++i) linePoints.push_back({xs[i], ys[i]});
    }

    SetVerticesDirty();
}

void UILine::OnPopulateMesh(Engine::VertexHelper& vh) {
    vh.Clear();
    LineMesh mesh;
    BuildMesh(mesh);
    for (const auto& v : mesh.vertices) vh.AddVert(v.position, v.color, v.uv);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        vh.AddTriangle(mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]);
}

void UILine::BuildMesh(LineMesh& mesh) const {
    mesh.Clear();
    const auto& p = linePoints;
    const size_t m = p.size();
    if (m < 2) return;

    // Caps face away from the nearest point that differs from the end point.
    auto capDirection = [&](size_t end, int step) {
        for (size_t i = end + size_t(step); i < m; i += size_t(step))
            if (!(p[i] == p[end])) return Unit(p[end] - p[i]);
        return Vector2{};
    };

    PopulateCircle(mesh, p[0], capDirection(0, 1), 180.0f);

    Vector2 prevDir, prevNormal;
    bool havePrev = false;
    for (size_t i = 1; i < m; ++i) {
        if (p[i] == p[i - 1]) continue;
        const Vector2 d = Unit(p[i] - p[i - 1]);
        const Vector2 n = Unit(Vector2Extension::Rotate(d, -90.0f)) * thickness;

        const int base = mesh.currentVertCount();
        mesh.AddVert(p[i - 1] - n, color);
        mesh.AddVert(p[i] - n, color);
        mesh.AddVert(p[i] + n, color);
        mesh.AddVert(p[i - 1] + n, color);
        mesh.AddTriangle(base + 0, base + 1, base + 2);
        mesh.AddTriangle(base + 2, base + 3, base + 0);

        if (havePrev) {
            const float theta = std::atan2(Cross(prevDir, d), Vector2::Dot(prevDir, d));
            if (theta != 0) {
                // A left turn opens the gap on the right (+n) side, a right turn on the left.
                const float side = theta > 0 ? 1.0f : -1.0f;
                const Vector2 prevOuter = p[i - 1] + prevNormal * side;
                const Vector2 curOuter = p[i - 1] + n * side;
                if (cubicSpline) {
                    const int t = mesh.currentVertCount();
                    mesh.AddVert(prevOuter, color);
                    mesh.AddVert(curOuter, color);
                    mesh.AddVert(p[i - 1], color);
                    mesh.AddTriangle(t, t + 1, t + 2);
                } else {
                    FillGap(mesh, prevOuter, curOuter, p[i - 1], theta * Engine::Mathf::Rad2Deg, prevDir);
                }
            }
        }
        prevDir = d;
        prevNormal = n;
        havePrev = true;
    }

    PopulateCircle(mesh, p[m - 1], capDirection(m - 1, -1), 180.0f);
}

void UILine::PopulateCircle(LineMesh& mesh, Vector2 center, Vector2 direction, float angle) const {
    if (lineRoundness <= 0) return;
    const Vector2 start = Unit(Vector2Extension::Rotate(direction, angle / 2));
    Vector2 previous = start;
    for (int k = 1; k <= lineRoundness; ++k) {
        const Vector2 v = Unit(Vector2Extension::Rotate(start, -float(k) * angle / float(lineRoundness)));
        const int base = mesh.currentVertCount();
        mesh.AddVert(center, color);
        mesh.AddVert(center + previous * thickness, color);
        mesh.AddVert(center + v * thickness, color);
        mesh.AddTriangle(base, base + 1, base + 2);
        previous = v;
    }
}

void UILine::FillGap(LineMesh& mesh, Vector2 point1, Vector2 point2, Vector2 pivot, float angle,
                     Vector2 fallbackDirection) const {
    Vector2 direction = (point2 + (point1 - point2) / 2) - pivot;
    // When the line doubles back the two outer corners are opposite each other and their midpoint
    // is the joint itself; the gap then lies straight ahead along the incoming direction.
    if (direction.SqrMagnitude() <= thickness * thickness * 1e-8f) direction = fallbackDirection;
    PopulateCircle(mesh, pivot, direction, angle);
}

bool UILine::MeshParametersChanged() const {
    return thickness != _builtThickness || lineRoundness != _builtRoundness || cubicSpline != _builtCubicSpline;
}

void UILine::OnMeshBuilt() {
    _builtThickness = thickness;
    _builtRoundness = lineRoundness;
    _builtCubicSpline = cubicSpline;
}

}  // namespace Pelloran
