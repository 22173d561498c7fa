#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Engine {

using TextureId = uint32_t;  // 0: no texture (solid colour)

struct Vertex {
    Vector2 position;  // window pixels, origin top-left
    Color color;
    Vector2 uv;
};

struct DrawCommand {
    TextureId texture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    Rect clipRect;  // window pixels, origin top-left
};

// One frame's drawing: triangles in draw order, batched by texture and clip.
struct DrawList {
    Color clearColor{0, 0, 0, 1};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Starts (or continues) a batch for `texture` and clip state; returns the base vertex index.
    uint32_t Begin(TextureId texture, bool clip = false, Rect clipRect = {}) {
        if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip ||
            (clip && !(commands.back().clipRect == clipRect))) {
            commands.push_back({texture, uint32_t(indices.size()), 0, clip, clipRect});
        }
        return uint32_t(vertices.size());
    }
    void AddTriangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        commands.back().indexCount += 3;
    }
    void AddQuad(int base) {
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base, base + 2, base + 3);
    }
};

}  // namespace Engine
