// Drawn vector art kept between runs: a miss is drawn and written, a hit gives the texels of a
// fresh raster byte for byte, a stale or damaged entry is drawn again (never shown), a directory
// that cannot be written costs one log line, and old sizes are pruned.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/BackgroundThreads.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RasterCache.h"
#include "engine/World.h"
#include "engine/backend/SdlBackend.h"
#include "engine/backend/VectorRaster.h"
#include "engine/ui/UISystem.h"
#include "support/TempDir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

const std::string kArt =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"200\" viewBox=\"0 0 120 200\">"
    "<rect width=\"120\" height=\"200\" fill=\"#8FD3F4\"/>"
    "<circle cx=\"60\" cy=\"70\" r=\"40\" fill=\"#FFF4CC\"/>"
    "<path d=\"M0 140 C40 120 80 160 120 130 L120 200 L0 200 Z\" fill=\"#2E86C1\" fill-opacity=\"0.8\"/>"
    "</svg>";

RgbaImage Noise(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    RgbaImage art{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (auto& b : art.rgba) b = uint8_t(rng());
    return art;
}

RgbaImage Flat(int w, int h, uint32_t rgba) {
    RgbaImage art{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (size_t i = 0; i < art.rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k) art.rgba[i + size_t(k)] = uint8_t(rgba >> (24 - 8 * k));
    return art;
}

RasterCache::Key SomeKey(uint64_t source = 1, int w = 40, int h = 30) {
    RasterCache::Key k;
    k.source = source;
    k.sourceSize = 1234;
    k.boxWidth = w;
    k.boxHeight = h;
    k.rasterizer = 99;
    return k;
}

// Log lines while this lives.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        Log::SetSink([this](LogLevel, const std::string& m) { lines.push_back(m); });
        RasterCache::ResetForTests();
    }
    ~LogLines() { Log::SetSink(nullptr); }
    size_t Count(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override { RasterCache::SetDirectory(dir / "art"); }
    void TearDown() override { RasterCache::SetDirectory({}); }
    Support::TempDir dir{"wi_raster_cache"};
};

}  // namespace

TEST_F(RasterCacheTest, EntriesComeBackAsTheyWereWrittenWhateverTheTexels) {
    struct Case {
        const char* what;
        RgbaImage art;
    } cases[] = {
        {"flat", Flat(64, 48, 0x2E86C1FF)},
        {"noise", Noise(37, 29, 5)},
        {"see-through", Flat(17, 3, 0x00000000)},
        {"one texel", Flat(1, 1, 0x12345678)},
        {"a run longer than a packet", Flat(40000, 2, 0xFFFFFFFF)},
        {"texels as they are longer than a packet", Noise(33000, 1, 9)},
    };
    LogLines log;
    uint64_t source = 7;
    for (const auto& c : cases) {
        const auto key = SomeKey(source++, c.art.width, c.art.height);
        ASSERT_TRUE(RasterCache::Store(key, c.art)) << c.what;
        auto back = RasterCache::Load(key);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->width, c.art.width) << c.what;
        EXPECT_EQ(back->height, c.art.height) << c.what;
        EXPECT_TRUE(back->rgba == c.art.rgba) << c.what;
    }
    // A flat raster is far smaller than its texels.
    EXPECT_LT(fs::file_size(RasterCache::PathOf(SomeKey(7, 64, 48))), 200u);
    EXPECT_LT(fs::file_size(RasterCache::PathOf(SomeKey(11, 40000, 2))), 200u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(RasterCacheTest, StaleAndDamagedEntriesAreNeverUsedAndGoAway) {
    const RgbaImage art = Noise(50, 40, 3);
    const auto key = SomeKey(11, 50, 40);
    ASSERT_TRUE(RasterCache::Store(key, art));
    const fs::path path = RasterCache::PathOf(key);
    const std::vector<uint8_t> good = Support::ReadBytes(path);

    // Another source, size or rasteriser reading the same file.
    struct Stale {
        const char* what;
        RasterCache::Key key;
    } stale[] = {{"another source", SomeKey(12, 50, 40)}, {"another box", SomeKey(11, 51, 40)}, {"another length", key},
                 {"another rasteriser", key}};
    stale[2].key.sourceSize += 1;
    stale[3].key.rasterizer += 1;
    for (const auto& s : stale) EXPECT_FALSE(RasterCache::Decode(s.key, good)) << s.what;

    ASSERT_GT(good.size(), RasterCache::HEADER_BYTES + 8);
    auto flip = [](std::vector<uint8_t> b, size_t at) {
        if (at < b.size()) b[at] ^= 0x40;
        return b;
    };
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    } damages[] = {
        {"a texel changed", flip(good, good.size() - 3)},
        {"the width changed", flip(good, 12)},
        {"the checksum changed", flip(good, 64)},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"empty", {}},
        {"a byte more", [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
    };
    for (const auto& d : damages) {
        LogLines log;
        Support::WriteFile(path, d.bytes);
        EXPECT_FALSE(RasterCache::Decode(key, d.bytes)) << d.what;
        EXPECT_FALSE(RasterCache::Find(key)) << d.what;
        EXPECT_FALSE(fs::exists(path)) << d.what << ": a damaged entry is removed";
        EXPECT_EQ(log.Count("stale or damaged"), 1u) << d.what;
    }
    // The good one still reads.
    Support::WriteFile(path, good);
    ASSERT_TRUE(RasterCache::Load(key));
    EXPECT_TRUE(RasterCache::Load(key)->rgba == art.rgba);
}

TEST_F(RasterCacheTest, ADirectoryThatCannotBeWrittenIsOneLogLineAndNothingElse) {
    // Its parent is a file: nothing can be made there, whoever runs the test.
    Support::WriteFile(dir / "blocked", std::string("a file"));
    RasterCache::SetDirectory(dir / "blocked" / "art");
    LogLines log;
    EXPECT_FALSE(RasterCache::Store(SomeKey(), Flat(40, 30, 0xFF0000FF)));
    EXPECT_FALSE(RasterCache::Store(SomeKey(2), Flat(40, 30, 0xFF0000FF)));
    EXPECT_FALSE(RasterCache::Find(SomeKey()));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.Count("cannot be kept"), 1u);
}

TEST_F(RasterCacheTest, OldSizesOfASourceAndTheOldestEntriesBeyondTheCapArePruned) {
    const RgbaImage small = Flat(8, 8, 0x336699FF);
    // Entries made minutes apart (file times are coarser than a test's steps).
    const auto now = fs::file_time_type::clock::now();
    auto age = [&](const RasterCache::Key& key, int minutes) {
        fs::last_write_time(RasterCache::PathOf(key), now - std::chrono::minutes(minutes));
    };
    // Five sizes of one source, one after another: the three used last stay.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(RasterCache::Store(SomeKey(21, 100 + i, 100), small));
        age(SomeKey(21, 100 + i, 100), 10 - i);
        // A hit counts as a use: the first size, used again, is kept over later ones.
        if (i == 2) {
            ASSERT_TRUE(RasterCache::Find(SomeKey(21, 100, 100)));
        }
    }
    EXPECT_TRUE(fs::exists(RasterCache::PathOf(SomeKey(21, 100, 100))));
    EXPECT_FALSE(fs::exists(RasterCache::PathOf(SomeKey(21, 101, 100))));
    EXPECT_FALSE(fs::exists(RasterCache::PathOf(SomeKey(21, 102, 100))));
    EXPECT_TRUE(fs::exists(RasterCache::PathOf(SomeKey(21, 103, 100))));
    EXPECT_TRUE(fs::exists(RasterCache::PathOf(SomeKey(21, 104, 100))));

    // A stray temporary goes; a file not of the cache stays.
    Support::WriteFile(dir / "art" / "0000000000000001-3x3.raster.tmp", std::string("half"));
    Support::WriteFile(dir / "art" / "notes.txt", std::string("kept"));
    // Entries of other sources beyond the cap in bytes: the oldest go first.
    const RgbaImage big = Noise(1100, 1100, 1);  // about 4.8 MB each, as it does not compress
    const int many = int(RasterCache::MAX_BYTES / (big.rgba.size())) + 2;
    for (int i = 0; i < many; ++i) {
        ASSERT_TRUE(RasterCache::Store(SomeKey(100 + uint64_t(i), 1100, 1100), big));
        age(SomeKey(100 + uint64_t(i), 1100, 1100), 60 - i);
    }
    uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(dir / "art"))
        if (e.path().extension() == RasterCache::EXTENSION) total += e.file_size();
    EXPECT_LE(total, RasterCache::MAX_BYTES);
    EXPECT_TRUE(fs::exists(RasterCache::PathOf(SomeKey(100 + uint64_t(many - 1), 1100, 1100))));
    EXPECT_FALSE(fs::exists(RasterCache::PathOf(SomeKey(100, 1100, 1100))));
    EXPECT_FALSE(fs::exists(dir / "art" / "0000000000000001-3x3.raster.tmp"));
    EXPECT_TRUE(fs::exists(dir / "art" / "notes.txt"));
}

// The whole way an island drawing takes: the UI asks for an SVG at its size on the SDL backend.
class RasterCacheUiTest : public RasterCacheTest {
protected:
    static constexpr int W = 120, H = 200;
    void SetUp() override {
        RasterCacheTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        World::Get().Reset();
        MainThread::Clear();
        SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        o.width = W;
        o.height = H;
        o.renderer = RendererChoice::Software;
        try {
            app = std::make_unique<Application>(std::make_unique<SdlBackend>(o));
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
        UISystem::Install(*app);
        assets.Write("Art/picture.svg", kArt);
        root = std::make_unique<Support::ScopedAssetRoot>(assets.path());
    }
    void TearDown() override {
        WaitForStores();
        UISystem::Uninstall();
        app.reset();
        root.reset();
        RasterCacheTest::TearDown();
    }
    static void WaitForStores() {
        BackgroundThreads::StopAndJoinAll();
        BackgroundThreads::Reopen();
    }
    // The texture of the drawing as the UI loads it, drawn over the window and read back.
    std::vector<uint8_t> Shown() {
        UISystem::ResetCaches();
        TextureInfo t = UISystem::LoadTexture("Art/picture", W, H);
        EXPECT_NE(t.id, 0u);
        EXPECT_EQ(t.width, W);
        EXPECT_EQ(t.height, H);
        DrawList list;
        list.clearColor = Color(0, 0, 0, 1);
        uint32_t b = list.Begin(t.id);
        list.vertices.push_back({{0, 0}, Color::White(), {0, 0}});
        list.vertices.push_back({{float(W), 0}, Color::White(), {1, 0}});
        list.vertices.push_back({{float(W), float(H)}, Color::White(), {1, 1}});
        list.vertices.push_back({{0, float(H)}, Color::White(), {0, 1}});
        list.AddQuad(int(b));
        app->backend().Render(list);
        const fs::path shot = dir / "shot.png";
        EXPECT_TRUE(app->backend().SaveScreenshot(shot.string()));
        SDL_Surface* s = IMG_Load(shot.string().c_str());
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        std::vector<uint8_t> px(static_cast<uint8_t*>(c->pixels), static_cast<uint8_t*>(c->pixels) + size_t(c->pitch) * size_t(c->h));
        SDL_FreeSurface(c);
        return px;
    }
    RasterCache::Key Key() const {
        const std::vector<uint8_t> bytes(kArt.begin(), kArt.end());
        return RasterCache::KeyOf(bytes, W, H, app->backend().RasterizerName());
    }
    RgbaImage Fresh() const {
        RgbaImage art;
        EXPECT_TRUE(VectorRaster::Rasterize(std::vector<uint8_t>(kArt.begin(), kArt.end()), W, H, art, 1));
        return art;
    }
    std::unique_ptr<Application> app;
    Support::TempDir assets{"wi_raster_assets"};
    std::unique_ptr<Support::ScopedAssetRoot> root;
};

TEST_F(RasterCacheUiTest, AMissIsDrawnAndWrittenAndAHitShowsTheSamePixels) {
    const fs::path path = RasterCache::PathOf(Key());
    ASSERT_FALSE(fs::exists(path));
    const std::vector<uint8_t> drawn = Shown();
    WaitForStores();
    ASSERT_TRUE(fs::exists(path)) << "a miss is written";
    // The entry holds the texels of a fresh raster, byte for byte, and shows the same picture.
    auto kept = RasterCache::Load(Key());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->rgba == Fresh().rgba);
    const auto written = fs::last_write_time(path);
    EXPECT_TRUE(Shown() == drawn);
    WaitForStores();
    EXPECT_EQ(fs::last_write_time(path) >= written, true);
    EXPECT_TRUE(RasterCache::Load(Key())->rgba == Fresh().rgba) << "a hit is not written over";
}

TEST_F(RasterCacheUiTest, AHitIsWhatIsShownAndAStaleOrDamagedOneIsDrawnAgain) {
    // An entry of other texels under the key is what the UI shows: the drawing is not made again.
    ASSERT_TRUE(RasterCache::Store(Key(), Flat(W, H, 0xFF0000FF)));
    const std::vector<uint8_t> red = Shown();
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);

    const std::vector<uint8_t> fresh = [&] {
        RasterCache::SetDirectory({});
        auto px = Shown();
        RasterCache::SetDirectory(dir / "art");
        return px;
    }();
    const fs::path path = RasterCache::PathOf(Key());
    // Damaged (a texel flipped past the checksum), then stale (made for another document): the
    // picture is the fresh raster's, and the entry is written anew.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "damaged" : "stale");
        LogLines log;
        if (round == 0) {
            ASSERT_TRUE(RasterCache::Store(Key(), Flat(W, H, 0xFF0000FF)));
            auto bytes = Support::ReadBytes(path);
            bytes[bytes.size() - 2] ^= 1;
            Support::WriteFile(path, bytes);
        } else {
            RasterCache::Key other = Key();
            other.source ^= 1;
            auto bytes = RasterCache::Encode(other, Flat(W, H, 0xFF0000FF));
            Support::WriteFile(path, bytes);
        }
        EXPECT_TRUE(Shown() == fresh);
        EXPECT_EQ(log.Count("stale or damaged"), 1u);
        WaitForStores();
        ASSERT_TRUE(RasterCache::Load(Key()));
        EXPECT_TRUE(RasterCache::Load(Key())->rgba == Fresh().rgba);
    }
}

TEST_F(RasterCacheUiTest, WithoutAWritableCacheTheArtIsStillDrawn) {
    Support::WriteFile(dir / "blocked", std::string("a file"));
    RasterCache::SetDirectory(dir / "blocked" / "art");
    LogLines log;
    const std::vector<uint8_t> first = Shown();
    WaitForStores();
    const std::vector<uint8_t> second = Shown();
    WaitForStores();
    EXPECT_TRUE(first == second);
    EXPECT_EQ(log.Count("cannot be kept"), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
    RasterCache::SetDirectory({});
    EXPECT_TRUE(Shown() == first) << "the same picture as without a cache";
}
