// The island's hand-drawn SVG art: every file rasterises through SDL_image's
// SVG loader, and every area's layout.json matches its stage catalogue and
// points at files that fit on the 1080x1920 reference canvas.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The area tests compare each layout with these numbers, so a change of reference canvas has to be
// made here and in the layout.json files together.
constexpr int kCanvasW = 1080;
constexpr int kCanvasH = 1920;
constexpr int kMinAcross = 120;  // smallest object side that still reads at 540x960

const fs::path kAssets = fs::path(WI_SOURCE_DIR) / "assets";
const fs::path kIsland = kAssets / "Island";

// As the deleter of unique_ptr it releases the pixels on each way out of a test, including the
// return hidden in a failed ASSERT.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Rasterises an SVG at the given size (0, 0 = its own size) as ARGB8888.
Surface Rasterise(const fs::path& p, int w, int h) {
    // The SVG loader leaves the stream open, so this function closes it itself, before looking at
    // the result, and a drawing that fails to load doesn't leak the file handle.
    SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
    if (!rw) return nullptr;
    Surface raw(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // Conversion makes a second surface and the raw one is freed on return. AlphaAt relies on this
    // fixed 32-bit format. A failed conversion gives null as well, so callers test the result.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Pitch counts bytes and may include padding, so the row is found on a byte pointer before it is
// read as 32-bit pixels. Alpha is the top byte: 0x80FF0000 gives 128. Nothing checks the range, so
// x and y must lie inside the surface.
Uint8 AlphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<Uint8>(px >> 24);
}

// A pixel counts as soon as its alpha is above zero, so faint antialiased edges count in full.
// With 250 such pixels on a 100x100 surface the result is 0.025. The area is multiplied as double,
// which keeps it clear of int overflow.
double CoveredFraction(const SDL_Surface* s) {
    long covered = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) covered += AlphaAt(s, x, y) > 0;
    return static_cast<double>(covered) / (static_cast<double>(s->w) * s->h);
}

// The ids come from the stage catalogue and not from the island folder, so an area without art
// fails a test instead of being skipped.
std::vector<int> AreaIds() {
    std::vector<int> ids;
    for (const auto& e : fs::directory_iterator(kAssets / "Stage")) {
        int id = 0;
        if (e.is_directory() && std::sscanf(e.path().filename().string().c_str(), "area_%d", &id) == 1) ids.push_back(id);
    }
    // Directory order is unspecified. Sorting by number gives a stable run, with area 10 after
    // area 9.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Looks at the files directly in the area's folder, without descending. The comparison adds 1 for
// a .json file and 0 for anything else.
int StageTaskCount(int area) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(kAssets / "Stage" / ("area_" + std::to_string(area))))
        n += e.path().extension() == ".json";
    return n;
}

json Layout(int area) {
    return json::parse(Support::ReadText(kIsland / ("area_" + std::to_string(area)) / "layout.json"));
}

}  // namespace

// SDL_image's renderer skips what it cannot draw without a word, so a file
// that leans on any of these would silently lose parts of the picture.
TEST(IslandArt, SvgsUseOnlyWhatTheRendererDraws) {
    // Plain, case-sensitive substrings: "Gradient" finds both linearGradient and radialGradient,
    // and a match inside an XML comment counts too.
    const std::vector<std::string> unsupported = {"<text", "<use", "Gradient", "<filter", "<mask", "clipPath", "<style", "<image", "xlink:href"};
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(kIsland)) {
        if (e.path().extension() != ".svg") continue;
        ++files;
        const std::string text = Support::ReadText(e.path());
        for (const auto& tag : unsupported) EXPECT_EQ(text.find(tag), std::string::npos) << e.path() << " uses " << tag;
    }
    // Without this, an empty or moved folder would pass, since the loop would have nothing to
    // check.
    EXPECT_GT(files, 0);
}

TEST(IslandArt, EveryAreaOfTheCatalogueHasALayoutWithOneObjectPerTask) {
    const auto ids = AreaIds();
    // An empty catalogue would make the loops over the areas pass without checking anything.
    ASSERT_FALSE(ids.empty());
    for (int area : ids) {
        SCOPED_TRACE("area " + std::to_string(area));
        const json layout = Layout(area);
        EXPECT_EQ(layout.at("area").get<int>(), area);
        EXPECT_EQ(layout.at("placement").get<std::string>(), "top-left");
        EXPECT_EQ(layout.at("canvas").at("width").get<int>(), kCanvasW);
        EXPECT_EQ(layout.at("canvas").at("height").get<int>(), kCanvasH);
        const auto& tasks = layout.at("tasks");
        // A wrong count ends the test here, before positions are compared with indexes and names.
        ASSERT_EQ(static_cast<int>(tasks.size()), StageTaskCount(area));
        for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
            const auto& t = tasks[i];
            char name[16];
            // Index 7 must be called "Task07". Sixteen bytes hold the prefix, the longest int and
            // the terminator.
            std::snprintf(name, sizeof name, "Task%02d", i);
            EXPECT_EQ(t.at("index").get<int>(), i);
            EXPECT_EQ(t.at("name").get<std::string>(), name);
            // Each look that shows the object needs a drawing, a hidden look has none,
            // and the two looks differ so the clear changes something on screen.
            const std::string def = t.at("default_state"), res = t.at("result_state");
            EXPECT_TRUE(def == "ON" || def == "OFF") << name;
            EXPECT_TRUE(res == "ON" || res == "OFF") << name;
            EXPECT_NE(def, res) << name;
            // With the checks above, exactly one of the two files is set: ON to OFF wants a
            // default_file and a null result_file, OFF to ON the reverse.
            EXPECT_EQ(def == "ON", !t.at("default_file").is_null()) << name;
            EXPECT_EQ(res == "ON", !t.at("result_file").is_null()) << name;
        }
    }
}

TEST(IslandArt, ObjectsFitTheCanvasAndRasteriseAtTheirDrawnSize) {
    for (int area : AreaIds()) {
        const fs::path dir = kIsland / ("area_" + std::to_string(area));
        const auto layout = Layout(area);  // kept: the loop walks a member of it
        for (const auto& t : layout.at("tasks")) {
            const int x = t.at("x"), y = t.at("y"), w = t.at("width"), h = t.at("height");
            SCOPED_TRACE("area " + std::to_string(area) + " " + t.at("name").get<std::string>());
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            // x and y are the top-left corner, so an object 120 wide still fits at x = 960 and not
            // at 961.
            EXPECT_LE(x + w, kCanvasW);
            EXPECT_LE(y + h, kCanvasH);
            // The longer side decides, so a thin object of 40x130 passes.
            EXPECT_GE(std::max(w, h), kMinAcross);
            for (const char* key : {"default_file", "result_file"}) {
                if (t.at(key).is_null()) continue;
                const fs::path file = dir / t.at(key).get<std::string>();
                ASSERT_TRUE(fs::exists(file)) << file;
                // Its own size is the box it is placed in, and it scales cleanly to half size.
                Surface own = Rasterise(file, 0, 0);
                ASSERT_TRUE(own) << file << ": " << IMG_GetError();
                EXPECT_EQ(own->w, w) << file;
                EXPECT_EQ(own->h, h) << file;
                EXPECT_GT(CoveredFraction(own.get()), 0.02) << file << " draws almost nothing";
                Surface half = Rasterise(file, w / 2, h / 2);
                ASSERT_TRUE(half) << file;
                // Halving odd sides drops a fraction, 121 to 60, and a renderer that keeps the
                // proportions can then land a pixel off the request.
                EXPECT_NEAR(half->w, w / 2, 1) << file;
                EXPECT_NEAR(half->h, h / 2, 1) << file;
            }
        }
    }
}

TEST(IslandArt, BackgroundsCoverThePortraitCanvas) {
    for (int area : AreaIds()) {
        SCOPED_TRACE("area " + std::to_string(area));
        // The temporary layout lives to the end of this statement and get copies the name out, so
        // nothing refers to it afterwards.
        const fs::path file = kIsland / ("area_" + std::to_string(area)) / Layout(area).at("background").get<std::string>();
        Surface bg = Rasterise(file, kCanvasW / 2, kCanvasH / 2);
        ASSERT_TRUE(bg) << file << ": " << IMG_GetError();
        ASSERT_EQ(bg->w, kCanvasW / 2);
        ASSERT_EQ(bg->h, kCanvasH / 2);
        // Says that no pixel is fully transparent, but a faint one would still count. The grid
        // below therefore asks for full opacity at 2040 sample points, 34 across and 60 down.
        EXPECT_DOUBLE_EQ(CoveredFraction(bg.get()), 1.0);
        for (int yy = 0; yy < bg->h; yy += 16)
            for (int xx = 0; xx < bg->w; xx += 16) ASSERT_EQ(AlphaAt(bg.get(), xx, yy), 255) << xx << "," << yy;
    }
}

TEST(IslandArt, EverySvgIsUsedByALayout) {
    // Paths are compared as written, without resolving "..", so a layout has to name its files in
    // the same form the directory walk produces.
    std::set<fs::path> referenced;
    for (int area : AreaIds()) {
        const fs::path dir = kIsland / ("area_" + std::to_string(area));
        const json layout = Layout(area);
        referenced.insert(dir / layout.at("background").get<std::string>());
        for (const auto& t : layout.at("tasks"))
            for (const char* key : {"default_file", "result_file"})
                if (!t.at(key).is_null()) referenced.insert(dir / t.at(key).get<std::string>());
    }
    // Finds drawings left behind when a layout changes. The opposite case, a layout naming an
    // absent object file, fails in the object test above.
    for (const auto& e : fs::recursive_directory_iterator(kIsland)) {
        if (e.path().extension() == ".svg") {
            EXPECT_TRUE(referenced.count(e.path())) << e.path() << " is in no layout";
        }
    }
}
