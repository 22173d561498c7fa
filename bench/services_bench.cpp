// What the services cost the frame that calls them: one analytics line appended to the log (open,
// write, close, roll-over check), and one read of the remote configuration file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfigService.h"

namespace fs = std::filesystem;

namespace {

void BM_AnalyticsAppendLine(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("wi-services-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string line = R"({"time":"2026-12-23T18:00:00Z","type":"event","name":"ev_stage_clear"})" "\n";
    for (auto _ : state) benchmark::DoNotOptimize(Platform::JsonLinesAnalytics::AppendLine(dir, line));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
    fs::remove_all(dir);
}
BENCHMARK(BM_AnalyticsAppendLine);

void BM_RemoteConfigParse(benchmark::State& state) {
    const std::string text = R"({"ENABLE_INTERSTITIAL_AD": true, "INTERSTITIAL_AD_INTERVAL": 3})";
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(Platform::RemoteConfigService::Parse(text, error));
}
BENCHMARK(BM_RemoteConfigParse);

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
