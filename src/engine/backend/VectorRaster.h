#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Backend.h"

namespace Engine::VectorRaster {

// Rows of the raster one band covers. Bands are a fixed part of the raster (never a function of
// the cores there are), so the same document at the same size always gives the same texels.
constexpr int BAND_ROWS = 128;

// The texel size an SVG of its own size takes in a box, as SDL_image fits it (keeping its aspect);
// within a pixel of the box, the box itself, so the art is copied one to one where it is drawn.
// A box of 0 × 0: the document's own size.
void FitToBox(double ownWidth, double ownHeight, int boxWidth, int boxHeight, int& width, int& height);

// The document cut to rows [y0, y1) of its raster in the box (see FitToBox): the root element given
// that band's view box and size. A raster that is the box is stretched to it (by less than a pixel
// over the whole), any other keeps SDL_image's one scale. Nothing when the document's size cannot
// be read plainly (lengths in other units or percentages, its own preserveAspectRatio, a view box
// of another shape than its size): such a document is drawn whole.
std::optional<std::string> Band(std::string_view svg, int boxWidth, int boxHeight, int y0, int y1);
// The document's own size in pixels, read from its root element as Band reads it.
bool OwnSize(std::string_view svg, double& width, double& height);

// Rasterises an SVG to fit the box (see FitToBox) into RGBA8 rows from the top, the bands drawn
// on up to `threads` threads (the caller's among them; all joined before it returns). Any thread
// may call it: it touches no renderer. False when the document cannot be read.
bool Rasterize(const std::vector<uint8_t>& svg, int boxWidth, int boxHeight, RgbaImage& out, int threads);
// The threads a raster uses by default: the cores, at most 8.
int DefaultThreads();

// Names what makes the texels (the library and its version, the band height): rasters kept
// on disk are only good for the same name.
std::string Name();

}  // namespace Engine::VectorRaster
