#pragma once
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace Pelloran {

// A plain triangle list; the line is built into it and then copied into the UI's vertex helper.
struct LineMesh {
    struct Vert {
        Engine::Vector2 position;
        Engine::Color color;
        Engine::Vector2 uv;
    };
    std::vector<Vert> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int AddVert(Engine::Vector2 pos, Engine::Color color, Engine::Vector2 uv = {}) {
        vertices.push_back({pos, color, uv});
        return int(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    int currentVertCount() const { return int(vertices.size()); }
    int triangleCount() const { return int(indices.size() / 3); }
};

// The selection line: a band of half-width `thickness` through `linePoints`, with rounded caps
// and joins, optionally smoothed along a cubic spline. Points are in this graphic's local space.
class UILine : public Engine::Graphic {
public:
    float thickness = 14.0f;       // half the line width
    int lineRoundness = 12;        // triangles per rounded cap or join
    bool cubicSpline = false;      // smooth the line
    int cubicSplinePoints = 32;    // samples of the smoothed line (raised to the point count)

    UILine();

    // Replaces the points (repeats of the previous point dropped, smoothed if asked) and redraws.
    void SetPoints(std::span<const Engine::Vector2> points);
    const std::vector<Engine::Vector2>& LinePoints() const { return linePoints; }

    void OnPopulateMesh(Engine::VertexHelper& vh) override;
    // The mesh of the current points, without the UI system.
    void BuildMesh(LineMesh& mesh) const;

protected:
    bool MeshParametersChanged() const override;
    void OnMeshBuilt() override;

private:
    void PopulateCircle(LineMesh& mesh, Engine::Vector2 center, Engine::Vector2 direction, float angle) const;
    void FillGap(LineMesh& mesh, Engine::Vector2 point1, Engine::Vector2 point2, Engine::Vector2 pivot,
                 float angle, Engine::Vector2 fallbackDirection) const;

    std::vector<Engine::Vector2> linePoints;

    float _builtThickness = 0;
    int _builtRoundness = 0;
    bool _builtCubicSpline = false;
};

}  // namespace Pelloran
