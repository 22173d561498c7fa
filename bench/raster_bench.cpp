// The island's art at the window's size: drawn by SDL_image in bands on 1 to 8 threads, and read
// back from the raster cache (its file read, checked and decoded), at 540 x 960 and 1080 x 1920.
// The first frame waits for one of these. Run: build/raster_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/RasterCache.h"
#include "engine/backend/VectorRaster.h"

namespace {

using namespace Engine;

const std::vector<uint8_t>& Art() {
    static const std::vector<uint8_t> bytes =
        FileUtil::ReadAll(std::filesystem::path(WI_SOURCE_DIR) / "assets/Island/area_1/background.svg", 1 << 20);
    return bytes;
}

void BM_Rasterize(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1)), threads = int(state.range(2));
    for (auto _ : state) {
        RgbaImage art;
        if (!VectorRaster::Rasterize(Art(), w, h, art, threads)) state.SkipWithError("not drawn");
        benchmark::DoNotOptimize(art.rgba.data());
    }
}
BENCHMARK(BM_Rasterize)
    ->ArgNames({"w", "h", "threads"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 8})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 8})
    ->Unit(benchmark::kMillisecond);

void BM_CacheHit(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto dir = std::filesystem::temp_directory_path() / "wi_raster_bench";
    RasterCache::SetDirectory(dir);
    const auto key = RasterCache::KeyOf(Art(), w, h, VectorRaster::Name());
    RgbaImage art;
    VectorRaster::Rasterize(Art(), w, h, art, VectorRaster::DefaultThreads());
    if (!RasterCache::Store(key, art)) state.SkipWithError("cannot store");
    state.counters["entry_KB"] = double(std::filesystem::file_size(RasterCache::PathOf(key))) / 1024.0;
    std::vector<uint8_t> texels(art.rgba.size());
    for (auto _ : state) {
        auto kept = RasterCache::Find(key);
        if (!kept || !kept->DecodeInto(texels.data(), size_t(w) * 4)) state.SkipWithError("not kept");
        benchmark::DoNotOptimize(texels.data());
    }
    RasterCache::SetDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CacheHit)->ArgNames({"w", "h"})->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
