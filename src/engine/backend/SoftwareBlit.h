#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/SoftwareRaster.h"

namespace Engine::SoftwareBlit {

// Each row of an ARGB image cut into runs of see-through (alpha 0), opaque (alpha 255) and
// partly covering texels, so a blit skips what shows nothing and copies what hides everything:
// the island behind every screen is sky-clear in its upper third and solid below.
class TexelRuns {
public:
    enum Kind : uint8_t { CLEAR, OPAQUE, PARTIAL };
    struct Run {
        int end;  // one past the run's last texel; the run starts where the one before it ends
        Kind kind;
    };

    // The runs of `height` rows of `width` texels, rows `stride` texels apart.
    void Build(const uint32_t* pixels, int stride, int width, int height);
    // Rows [y0, y1) read again after their texels changed.
    void UpdateRows(const uint32_t* pixels, int stride, int y0, int y1);
    const std::vector<Run>& Row(int y) const { return _rows[size_t(y)]; }
    int width() const { return _width; }
    int height() const { return int(_rows.size()); }

private:
    int _width = 0;
    std::vector<std::vector<Run>> _rows;
};

// An ARGB image in memory and its runs.
struct Source {
    const uint32_t* pixels = nullptr;
    int stride = 0;  // texels from one row to the next
    const TexelRuns* runs = nullptr;
};

// Texels [sx, sx + w) × [sy, sy + h) of `src` one to one onto the target at (dx, dy), inside the
// target's clip, each texel's colour and alpha scaled by `mod` (0xAARRGGBB; white opaque: as they
// are) and blended over the target as SDL's blend mode does (every byte, alpha included).
// The source rectangle must lie inside the image.
void Blit(const SoftwareRaster::Target& target, const Source& src, int sx, int sy, int w, int h, int dx, int dy,
          uint32_t mod);

}  // namespace Engine::SoftwareBlit
