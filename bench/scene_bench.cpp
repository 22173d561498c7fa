// Frames of the game's real screens, started as the game starts them (the dialog host, the ad
// facade with the banner's strip under the canvas, the island behind every screen), drawn with
// SDL's software renderer offscreen at 540 × 960 and 1080 × 1920: the home screen (a new player's and, as
// "home_rebuilt", the last area with every task done: the most island behind the menus), the first level, a
// 7-letter grid level and a 7-letter list level half solved, and the level-complete popup.
// WI_SCENE_BENCH_SHOT=PREFIX writes each screen as PREFIX<screen><width>.png.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppInitializer.h"
#include "content/Content.h"
#include "core/Constants.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/Application.h"
#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "core/Settings.h"
#include "platform/AdNetwork.h"
#include "platform/OsBridge.h"
#include "platform/Services.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle/StageSetting.h"

using namespace Engine;

namespace {

enum Screen { HOME = 0, GAME = 1, GRID = 2, LIST = 3, COMPLETE = 4, HOME_REBUILT = 5 };
const char* const kScreenNames[] = {"home", "game", "grid7", "list7", "complete", "home_rebuilt"};

// The level each screen plays: area, task, stage index (the first level, a 7-letter grid, a
// 7-letter list), and how many of its words are found before the frames are timed.
struct Setup {
    int area, task, index;
    enum Found { NONE, HALF, ALL } found;
};
Setup SetupFor(Screen screen) {
    switch (screen) {
        case GRID: return {4, 2, 0, Setup::HALF};
        case LIST: return {4, 2, 1, Setup::HALF};
        case COMPLETE: return {1, 0, 0, Setup::ALL};
        default: return {1, 0, 0, Setup::NONE};
    }
}

void Tap(Application& app, const std::string& buttonName) {
    Component* button = FindFirstComponent(
        [&](GameObject* g) -> Component* { return g->name == buttonName ? g->GetComponent<Button>() : nullptr; },
        false);
    if (!button) return;
    for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
        InputEvent e;
        e.type = type;
        e.position = UISystem::CanvasToWindow(button->gameObject()->rectTransform()->WorldRect().center());
        app.backend().Inject(e);
        app.Frame();
    }
}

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
    Mivaro::UserData::Reload();
    Mivaro::StringManager::LoadFromResource();  // the texts a player sees, not their keys
    Pelloran::StageCache::Clear();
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
    Platform::Services::SetSwitchedOff(true);  // no remote configuration or analytics
    Content::RegisterAll(*app);
    // As the game starts: the ad network (its banner's strip reserved), the dialog host, the ad
    // facade, then the first scene.
    Platform::AdNetwork::Configure(Mivaro::Settings::AdNetwork());
    Platform::AdNetwork::SetMode(Platform::AdMode::Normal);
    Platform::AdNetwork::ReserveBannerStrip();
    if (!Mivaro::AppInitializer::OnInitializeBeforeSceneLoad()) {
        state.SkipWithError("the game's start-up failed");
        return nullptr;
    }
    if (screen == HOME_REBUILT) {
        auto& stage = Mivaro::UserData::Instance().stage;
        stage.current_area_id = Mivaro::Constants::LAST_AREA_ID;
        stage.current_task = int(Pelloran::StageCache::GetOrLoad(stage.current_area_id).size());
    }
    SceneManager::LoadSceneNow(Content::StartScene());
    Mivaro::AppInitializer::OnInitializeAfterSceneLoad();
    for (int i = 0; i < 60; ++i) app->Frame();  // past the network's latency: the banner is in
    if (!Platform::AdNetwork::Banner().shown) {
        state.SkipWithError("no banner under the screen");
        return nullptr;
    }
    if (screen == HOME || screen == HOME_REBUILT) return app;
    const Setup setup = SetupFor(screen);
    auto& stage = Mivaro::UserData::Instance().stage;
    stage.current_area_id = setup.area;
    stage.current_task = setup.task;
    stage.current_stage_index = setup.index;
    // Play opens the task list; its current task's row starts the level.
    Tap(*app, "PlayButton");
    for (int i = 0; i < 30; ++i) app->Frame();
    Tap(*app, "TaskRow");
    for (int i = 0; i < 60; ++i) app->Frame();  // the screen's transition and the board's reveal
    Pelloran::GameController* gc = Pelloran::GameController::Instance();
    if (!gc || !gc->CurrentActiveLevel().has_value()) {
        state.SkipWithError("Play and the task row did not start a level");
        return nullptr;
    }
    if (setup.found != Setup::NONE) {
        const auto& tasks = Pelloran::StageCache::GetOrLoad(setup.area);
        const auto& words = tasks.at(size_t(setup.task)).task->LevelDatas.at(size_t(setup.index))->Words();
        const size_t count = setup.found == Setup::ALL ? words.size() : words.size() / 2;
        for (size_t i = 0; i < count; ++i) {
            gc->OnWordSelected(words[i].Word);
            for (int f = 0; f < 30; ++f) app->Frame();
        }
        for (int i = 0; i < 240; ++i) app->Frame();  // reveals, the level's end and its popup
    }
    return app;
}

void Finish(std::unique_ptr<Application>& app, benchmark::State& state, const std::string& name) {
    if (const char* shot = std::getenv("WI_SCENE_BENCH_SHOT"))
        app->SaveScreenshot(std::string(shot) + name + std::to_string(state.range(0)) + ".png");
    state.counters["triangles"] = double(app->drawList().indices.size() / 3);
    Platform::AdNetwork::Reset();
    World::Get().Reset();
    Audio::Close();
    app.reset();
    Mivaro::AppInitializer::Reset();
}

void AllScreens(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "screen"});
    for (int screen = HOME; screen <= HOME_REBUILT; ++screen)
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) b->Args({w, h, screen});
}

// A whole frame drawn: input, updates, routines, the draw list, rendering and presenting, as
// every frame costs while something moves.
void BM_GameFrame(benchmark::State& state) {
    const Screen screen = Screen(state.range(2));
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), screen);
    if (!app) return;
    for (auto _ : state) {
        FrameRequest::Repaint();
        app->Frame();
    }
    state.SetLabel(kScreenNames[screen]);
    Finish(app, state, kScreenNames[screen]);
}
BENCHMARK(BM_GameFrame)->Apply(AllScreens)->Unit(benchmark::kMillisecond);

// Only the drawing of a frame: the draw list built and rendered.
void BM_GameRender(benchmark::State& state) {
    const Screen screen = Screen(state.range(2));
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), screen);
    if (!app) return;
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        UISystem::BuildDrawList(list);
        app->backend().Render(list);
        app->backend().Present();
    }
    state.SetLabel(kScreenNames[screen]);
    Finish(app, state, std::string(kScreenNames[screen]) + "_render");
}
BENCHMARK(BM_GameRender)->Apply(AllScreens)->Unit(benchmark::kMillisecond);

// A frame of a screen at rest: updates, the draw list and its comparison with the one on
// screen, nothing rendered (what a wake-up without change costs).
void BM_IdleFrame(benchmark::State& state) {
    const Screen screen = Screen(state.range(2));
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), screen);
    if (!app) return;
    app->Frame();
    const uint64_t presented = app->framesPresented();
    for (auto _ : state) app->Frame();
    if (app->framesPresented() != presented) state.SkipWithError("the screen is not at rest");
    state.SetLabel(kScreenNames[screen]);
    Finish(app, state, std::string(kScreenNames[screen]) + "_idle");
}
BENCHMARK(BM_IdleFrame)
    ->ArgNames({"w", "h", "screen"})
    ->Args({1080, 1920, HOME})
    ->Args({1080, 1920, GRID})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
