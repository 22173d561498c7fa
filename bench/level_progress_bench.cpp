// What a found word costs: the level's progress written through ".tmp" and a rename, and the
// player record saved with it (encrypted, both synced to disk), in all and on the main thread;
// and what a save of the player record alone costs the main thread (a sound switch, the island
// position), queued or waited for. Both files are written by the save writer's thread.
// Run: build/level_progress_bench (the data directory is a fresh one under $TMPDIR).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Settings.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/OsBridge.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelProgressStore.h"

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path dir;
    Pelloran::LevelData level;
    Pelloran::LevelSaveData record;
    Setup() {
        dir = fs::temp_directory_path() / ("wi-progress-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Platform::OsBridge::SetWritablePath(dir);
        Engine::Resources::SetRoot(fs::path(WI_SOURCE_DIR) / "assets");
        std::ifstream in(fs::path(WI_SOURCE_DIR) / "assets/Levels/area_1/task_0/level_02.json");
        std::stringstream text;
        text << in.rdbuf();
        level = Pelloran::LevelData(text.str());
        record = Pelloran::LevelSaveData(level);
        if (!level.Words().empty()) record.foundWords.push_back(level.Words().front().Word);
    }
    ~Setup() { fs::remove_all(dir); }
};

Setup& S() {
    static Setup s;
    return s;
}

// The whole of it, the writer thread's part included: what a found word cost on the main thread
// before the writes moved off it.
void BM_FoundWordWrittenToDisk(benchmark::State& state) {
    Pelloran::LevelProgressStore store(S().dir);
    for (auto _ : state) {
        Mivaro::UserData::Instance().currency.AddVirtualCurrency(1);
        store.Save(S().level, S().record);
        benchmark::DoNotOptimize(store.Flush());
    }
}
BENCHMARK(BM_FoundWordWrittenToDisk)->Unit(benchmark::kMillisecond);

// The main thread's part of a found word that changed no coins: the progress queued, the record
// compared with the last one saved.
void BM_FoundWordMainThread(benchmark::State& state) {
    Pelloran::LevelProgressStore store(S().dir);
    store.Save(S().level, S().record);
    for (auto _ : state) benchmark::DoNotOptimize(store.Save(S().level, S().record));
    store.Flush();
}
BENCHMARK(BM_FoundWordMainThread)->Unit(benchmark::kMicrosecond);

// The main thread's part when the coins changed (a hint bought, a coin cell): the record's text is
// taken and queued with the progress.
void BM_FoundWordWithCoinsMainThread(benchmark::State& state) {
    Pelloran::LevelProgressStore store(S().dir);
    for (auto _ : state) {
        Mivaro::UserData::Instance().currency.AddVirtualCurrency(1);
        benchmark::DoNotOptimize(store.Save(S().level, S().record));
    }
    store.Flush();
}
BENCHMARK(BM_FoundWordWithCoinsMainThread)->Unit(benchmark::kMillisecond);

// The player record saved off the main thread: its text taken and queued.
void BM_RecordSaveInBackground(benchmark::State& state) {
    (void)S();
    for (auto _ : state) {
        Mivaro::UserData::Instance().currency.AddVirtualCurrency(1);
        Mivaro::UserData::Instance().SaveInBackground();
    }
    Mivaro::UserData::FlushSaves();
}
BENCHMARK(BM_RecordSaveInBackground)->Unit(benchmark::kMicrosecond);

// The same save waited for (Save): what every coin change cost the main thread before.
void BM_RecordSaveWaited(benchmark::State& state) {
    (void)S();
    for (auto _ : state) {
        Mivaro::UserData::Instance().currency.AddVirtualCurrency(1);
        benchmark::DoNotOptimize(Mivaro::UserData::Instance().Save());
    }
}
BENCHMARK(BM_RecordSaveWaited)->Unit(benchmark::kMillisecond);

void BM_ProgressText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Pelloran::LevelProgressStore::ToJson(S().level, S().record));
}
BENCHMARK(BM_ProgressText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
