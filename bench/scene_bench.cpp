// Frames of the game's real screens, built from its own templates and scenes, drawn with SDL's
// software renderer offscreen: the home screen and a level in play, at 540 × 960 and 1080 × 1920.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "platform/OsBridge.h"

using namespace Engine;

namespace {

enum Screen { HOME = 0, GAME = 1 };

// The game at one window size, on the screen asked for; null (and a skip) when it cannot start.
std::unique_ptr<Application> StartGame(benchmark::State& state, int width, int height, Screen screen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetFilter(LogLevel::Warning);
    static const std::filesystem::path data = std::filesystem::temp_directory_path() / "wi_scene_bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Platform::OsBridge::SetWritablePath(data);
    Resources::SetRoot(std::filesystem::path(WI_SOURCE_DIR) / "assets");
    SdlOptions o;
    o.offscreen = true;
    o.fixedFrameTime = 1.0f / 60;
    o.width = width;
    o.height = height;
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(std::make_unique<SdlBackend>(o));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    Random::Seed(7);  // the same wheel every run
    Content::RegisterAll(*app);
    SceneManager::LoadSceneNow(Content::StartScene());
    for (int i = 0; i < 10; ++i) app->Frame();
    if (screen == GAME) {
        Component* play = FindFirstComponent(
            [](GameObject* g) -> Component* { return g->name == "PlayButton" ? g->GetComponent<Button>() : nullptr; },
            false);
        if (!play) {
            state.SkipWithError("no Play button on the home screen");
            return nullptr;
        }
        for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
            InputEvent e;
            e.type = type;
            e.position = UISystem::CanvasToWindow(play->gameObject()->rectTransform()->WorldRect().center());
            app->backend().Inject(e);
            app->Frame();
        }
        for (int i = 0; i < 60; ++i) app->Frame();  // the screen's transition and the board's reveal
    }
    return app;
}

void Finish(std::unique_ptr<Application>& app, benchmark::State& state, const char* name) {
    if (const char* shot = std::getenv("WI_SCENE_BENCH_SHOT"))
        app->backend().SaveScreenshot(std::string(shot) + name + std::to_string(state.range(0)) + ".png");
    state.counters["triangles"] = double(app->drawList().indices.size() / 3);
    World::Get().Reset();
    Audio::Close();
    app.reset();
}

// A whole frame: input, updates, routines, the draw list, rendering and presenting.
void BM_GameFrame(benchmark::State& state) {
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), Screen(state.range(2)));
    if (!app) return;
    for (auto _ : state) app->Frame();
    Finish(app, state, state.range(2) == GAME ? "game" : "home");
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"w", "h", "game"})
    ->Args({540, 960, HOME})
    ->Args({1080, 1920, HOME})
    ->Args({540, 960, GAME})
    ->Args({1080, 1920, GAME})
    ->Unit(benchmark::kMillisecond);

// Only the drawing of a frame: the draw list built and rendered.
void BM_GameRender(benchmark::State& state) {
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), Screen(state.range(2)));
    if (!app) return;
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        UISystem::BuildDrawList(list);
        app->backend().Render(list);
        app->backend().Present();
    }
    Finish(app, state, state.range(2) == GAME ? "game_render" : "home_render");
}
BENCHMARK(BM_GameRender)
    ->ArgNames({"w", "h", "game"})
    ->Args({540, 960, GAME})
    ->Args({1080, 1920, GAME})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
