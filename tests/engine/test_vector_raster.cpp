// SVG art rasterised in bands on several threads: the same texels whatever the threads, the
// picture SDL_image draws in one piece, and documents that cannot be cut drawn whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/backend/VectorRaster.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Curves, strokes, a gradient, a rotated group and see-through fills, over the whole height so
// that every band has its share.
const std::string kArt =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"520\" viewBox=\"0 0 300 520\">"
    "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#88CCFF\"/>"
    "<stop offset=\"1\" stop-color=\"#FFEEAA\"/></linearGradient></defs>"
    "<rect x=\"0\" y=\"0\" width=\"300\" height=\"520\" fill=\"url(#g)\"/>"
    "<circle cx=\"150\" cy=\"128\" r=\"90\" fill=\"#FF8800\" fill-opacity=\"0.6\"/>"
    "<path d=\"M0 300 C80 250 200 350 300 280 L300 520 L0 520 Z\" fill=\"#2E86C1\"/>"
    "<path d=\"M10 500 Q150 20 290 500\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"7\" stroke-linecap=\"round\"/>"
    "<g transform=\"translate(60,380) rotate(-17)\"><rect x=\"0\" y=\"0\" width=\"120\" height=\"40\" rx=\"9\" fill=\"#6B4A2A\"/></g>"
    "<ellipse cx=\"200\" cy=\"256\" rx=\"70\" ry=\"30\" fill=\"#FFFFFF\" fill-opacity=\"0.4\"/>"
    "</svg>";

// SDL_image's own raster of the whole document at the box, as RGBA8.
RgbaImage Whole(const std::vector<uint8_t>& svg, int w, int h) {
    RgbaImage out;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return out;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    out.width = c->w;
    out.height = c->h;
    out.rgba.resize(size_t(c->w) * size_t(c->h) * 4);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * size_t(c->w) * 4, static_cast<uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch),
                    size_t(c->w) * 4);
    SDL_FreeSurface(c);
    return out;
}

// The document in one band over the whole raster (the picture the bands are cut from), by SDL_image.
RgbaImage OnePiece(const std::vector<uint8_t>& svg, int boxW, int boxH, int height) {
    const auto doc = VectorRaster::Band(std::string(svg.begin(), svg.end()), boxW, boxH, 0, height);
    if (!doc) return {};
    return Whole(std::vector<uint8_t>(doc->begin(), doc->end()), 0, 0);
}

// How far two rasters of the same size are apart: texels that differ, and the largest difference
// of a channel among texels that show (alpha > 0 in either).
struct Apart {
    size_t texels = 0;
    int largest = 0;
};
Apart Compare(const RgbaImage& a, const RgbaImage& b) {
    Apart d;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) == 0) continue;
        ++d.texels;
        if (a.rgba[i + 3] == 0 && b.rgba[i + 3] == 0) continue;
        for (int k = 0; k < 4; ++k) d.largest = std::max(d.largest, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
    }
    return d;
}

}  // namespace

TEST(VectorRaster, BandsOnManyThreadsGiveTheTexelsOfOneThreadAndThePictureOfOnePiece) {
    const auto svg = Bytes(kArt);
    // Whole multiples of the document, a box a pixel off its aspect, one of another shape, a size
    // a band does not divide, and the document's own size.
    const int boxes[][2] = {{300, 520}, {150, 260}, {277, 480}, {600, 1040}, {400, 400}, {0, 0}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::to_string(box[0]) + "x" + std::to_string(box[1]));
        RgbaImage one, many;
        ASSERT_TRUE(VectorRaster::Rasterize(svg, box[0], box[1], one, 1));
        ASSERT_TRUE(VectorRaster::Rasterize(svg, box[0], box[1], many, 8));
        EXPECT_EQ(one.width, many.width);
        EXPECT_EQ(one.height, many.height);
        EXPECT_TRUE(one.rgba == many.rgba) << "the threads changed texels";
        EXPECT_GT(one.height, VectorRaster::BAND_ROWS) << "the document is cut in several bands";

        // The bands make the picture of one piece: a band in the wrong place or at the wrong
        // scale would differ by far more than the rounding of an edge here and there.
        const RgbaImage piece = OnePiece(svg, box[0], box[1], one.height);
        ASSERT_EQ(piece.width, one.width);
        ASSERT_EQ(piece.height, one.height);
        const Apart d = Compare(piece, one);
        EXPECT_LE(d.largest, 40);
        EXPECT_LT(d.texels, size_t(one.width) * size_t(one.height) / 200);
        // Where the box keeps the document's aspect, that is SDL_image's own picture.
        if (box[0] * 520 == box[1] * 300 || box[0] == 400 || box[0] == 0) {
            const RgbaImage whole = Whole(svg, box[0], box[1]);
            ASSERT_EQ(whole.width, one.width);
            const Apart w = Compare(whole, one);
            EXPECT_LE(w.largest, 40);
            EXPECT_LT(w.texels, size_t(one.width) * size_t(one.height) / 200);
        }
    }
}

TEST(VectorRaster, TheShippedIslandArtAtTheWindowSizesIsTheSameOnEveryThreadCount) {
    const auto file = Support::ShippedAssets() / "Island/area_1/background.svg";
    const auto svg = FileUtil::ReadAll(file, 1 << 20);
    const int boxes[][2] = {{501, 890}, {540, 960}, {1001, 1780}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::to_string(box[0]) + "x" + std::to_string(box[1]));
        RgbaImage one, many;
        ASSERT_TRUE(VectorRaster::Rasterize(svg, box[0], box[1], one, 1));
        ASSERT_TRUE(VectorRaster::Rasterize(svg, box[0], box[1], many, 5));
        EXPECT_EQ(one.width, box[0]);
        EXPECT_EQ(one.height, box[1]);
        EXPECT_TRUE(one.rgba == many.rgba);
        const Apart d = Compare(OnePiece(svg, box[0], box[1], one.height), one);
        EXPECT_LE(d.largest, 40);
        EXPECT_LT(d.texels, size_t(box[0]) * size_t(box[1]) / 200);
    }
}

TEST(VectorRaster, FitsTheBoxAsSdlImageDoesAndTakesTheBoxWithinAPixel) {
    struct Case {
        double ownW, ownH;
        int boxW, boxH, w, h;
    } cases[] = {
        {20, 10, 80, 80, 80, 40},          // kept in its aspect
        {20, 10, 0, 0, 20, 10},            // its own size
        {1080, 1920, 1001, 1780, 1001, 1780},  // a pixel short of the aspect: the box
        {1080, 1920, 501, 890, 501, 890},
        {400, 310, 370, 287, 370, 287},
        {100, 100, 50, 80, 50, 50},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        VectorRaster::FitToBox(c.ownW, c.ownH, c.boxW, c.boxH, w, h);
        EXPECT_EQ(w, c.w) << c.boxW << "x" << c.boxH;
        EXPECT_EQ(h, c.h) << c.boxW << "x" << c.boxH;
    }
}

TEST(VectorRaster, DocumentsWhoseSizeCannotBeReadPlainlyAreDrawnWhole) {
    const std::string body = "<rect width=\"20\" height=\"10\" fill=\"#FF0000\"/></svg>";
    const std::string plain = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">" + body;
    ASSERT_TRUE(VectorRaster::Band(plain, 40, 20, 0, 10));
    const std::string lower = *VectorRaster::Band(plain, 40, 20, 10, 20);
    EXPECT_NE(lower.find("width=\"40\" height=\"10\" viewBox=\"0 5 20 5\" preserveAspectRatio=\"none\""),
              std::string::npos)
        << lower;
    for (const std::string& root : {
             std::string("<svg width=\"20mm\" height=\"10mm\">"),
             std::string("<svg width=\"100%\" height=\"10\">"),
             std::string("<svg width=\"20\" height=\"10\" preserveAspectRatio=\"xMinYMin\">"),
             std::string("<svg width=\"20\" height=\"10\" viewBox=\"0 0 10 10\">"),
             std::string("<svg viewBox=\"0 0 20 10\">"),
         }) {
        const std::string doc = root + body;
        EXPECT_FALSE(VectorRaster::Band(doc, 40, 20, 0, 10)) << root;
        // Drawn all the same, in one piece, as SDL_image draws it.
        RgbaImage art;
        ASSERT_TRUE(VectorRaster::Rasterize(Bytes(doc), 40, 20, art, 4)) << root;
        RgbaImage whole = Whole(Bytes(doc), 40, 20);
        Backend::SnapToBox(whole.rgba, whole.width, whole.height, 40, 20);
        EXPECT_EQ(art.width, whole.width) << root;
        EXPECT_TRUE(art.rgba == whole.rgba) << root;
    }
    // A band out of the raster is none.
    EXPECT_FALSE(VectorRaster::Band(plain, 40, 20, 10, 21));
    EXPECT_FALSE(VectorRaster::Band(plain, 40, 20, 5, 5));
}

TEST(VectorRaster, BrokenDocumentsAreRefused) {
    for (const std::string& bad : {std::string("<svg"), std::string("not an image"), std::string("<svg></svg>"),
                                  std::string("\x89PNG garbage")}) {
        RgbaImage art;
        EXPECT_FALSE(VectorRaster::Rasterize(Bytes(bad), 32, 32, art, 4)) << bad;
        EXPECT_TRUE(art.rgba.empty());
    }
}
