// Frames of the game's real screens, started as the game starts them (the dialog host, the ad
// facade with the banner's strip under the canvas, the island behind every screen), drawn with
// SDL's software renderer offscreen at 540 × 960 and 1080 × 1920: the home screen (a new player's and, as
// "home_rebuilt", the last area with every task done: the most island behind the menus), the first level, a
// 7-letter grid level and a 7-letter list level half solved, and the level-complete popup.
// WI_SCENE_BENCH_SHOT=PREFIX writes each screen as PREFIX<screen><width>.png.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SceneStart.h"
#include "engine/Application.h"
#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/UISystem.h"
#include "puzzle_ui/LetterUI.h"
#include "puzzle_ui/LetterWheel.h"

using namespace Engine;
using SceneStart::Screen;
using SceneStart::kScreenNames;
using SceneStart::HOME;
using SceneStart::HOME_REBUILT;
using SceneStart::GRID;

namespace {

// The game at one window size, on the screen asked for; null (and a skip) when it cannot start.
std::unique_ptr<Application> StartGame(benchmark::State& state, int width, int height, Screen screen,
                                       bool partialRedraw = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetFilter(LogLevel::Warning);
    Resources::SetRoot(std::filesystem::path(WI_SOURCE_DIR) / "assets");
    SdlOptions o;
    o.offscreen = true;
    o.fixedFrameTime = 1.0f / 60;
    o.width = width;
    o.height = height;
    o.partialRedraw = partialRedraw;
    std::unique_ptr<SdlBackend> backend;
    try {
        backend = std::make_unique<SdlBackend>(o);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    std::string error;
    auto app = SceneStart::Start(std::move(backend), std::filesystem::temp_directory_path() / "wi_scene_bench", screen, error);
    if (!app) state.SkipWithError(error.c_str());
    return app;
}

void Finish(std::unique_ptr<Application>& app, benchmark::State& state, const std::string& name) {
    if (const char* shot = std::getenv("WI_SCENE_BENCH_SHOT"))
        app->SaveScreenshot(std::string(shot) + name + std::to_string(state.range(0)) + ".png");
    state.counters["triangles"] = double(app->drawList().indices.size() / 3);
    SceneStart::Stop(app);
}

void AllScreens(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "screen"});
    for (int screen = HOME; screen <= HOME_REBUILT; ++screen)
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) b->Args({w, h, screen});
}

// A whole frame drawn: input, updates, routines, the draw list, rendering and presenting every
// pixel, as a frame costs when all of it moves.
void BM_GameFrame(benchmark::State& state) {
    const Screen screen = Screen(state.range(2));
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), screen);
    if (!app) return;
    auto& backend = static_cast<SdlBackend&>(app->backend());
    for (auto _ : state) {
        FrameRequest::Repaint();
        backend.RedrawAll();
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
    auto& backend = static_cast<SdlBackend&>(app->backend());
    for (auto _ : state) {
        list.Clear();
        UISystem::BuildDrawList(list);
        backend.RedrawAll();  // every pixel, not only what changed
        backend.Render(list);
        app->backend().Present();
    }
    state.SetLabel(kScreenNames[screen]);
    Finish(app, state, std::string(kScreenNames[screen]) + "_render");
}
BENCHMARK(BM_GameRender)->Apply(AllScreens)->Unit(benchmark::kMillisecond);

// A frame of a drag on the game screen's wheel: the pointer held down and moved a step each frame,
// from letter to letter and back (selecting and letting go of letters, the line following it);
// drawn and presented where it changed, as players get it (partial:1), or whole (partial:0).
void BM_DragFrame(benchmark::State& state) {
    auto app = StartGame(state, int(state.range(0)), int(state.range(1)), SceneStart::GAME, state.range(2) != 0);
    if (!app) return;
    auto* wheel = FindObjectOfType<Pelloran::LetterWheel>();
    std::vector<Vector2> letters;
    if (wheel)
        for (auto& l : wheel->letterUIs)
            if (l.Get()) letters.push_back(UISystem::CanvasToWindow(l->gameObject()->rectTransform()->WorldRect().center()));
    if (letters.size() < 2) {
        state.SkipWithError("no wheel to drag on");
        return;
    }
    // There and back again: 0, 1, ..., n - 1, ..., 1.
    std::vector<Vector2> path = letters;
    for (size_t i = letters.size() - 1; i-- > 1;) path.push_back(letters[i]);
    auto pointer = [&](InputEvent::Type type, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        app->backend().Inject(e);
    };
    pointer(InputEvent::Type::PointerDown, path[0]);
    app->Frame();
    constexpr int STEPS = 6;  // pointer moves from one letter to the next
    auto& backend = static_cast<SdlBackend&>(app->backend());
    const SdlBackend::RedrawStats before = backend.Redraws();
    long long step = 0;
    for (auto _ : state) {
        const size_t seg = size_t(step / STEPS) % path.size();
        const float t = float(step % STEPS + 1) / STEPS;
        pointer(InputEvent::Type::PointerMove, Vector2::Lerp(path[seg], path[(seg + 1) % path.size()], t));
        app->Frame();
        ++step;
    }
    const SdlBackend::RedrawStats after = backend.Redraws();
    const double frames = double(std::max<long long>(1, step));
    state.counters["partial"] = double(after.partialFrames - before.partialFrames) / frames;
    state.counters["whole"] = double(after.wholeFrames - before.wholeFrames) / frames;
    const double window = double(state.range(0)) * double(state.range(1));
    state.counters["presented"] = double(after.presentedPixels - before.presentedPixels) / frames / window;
    pointer(InputEvent::Type::PointerUp, path[0]);
    app->Frame();
    state.SetLabel("game");
    Finish(app, state, "drag");
}
BENCHMARK(BM_DragFrame)
    ->ArgNames({"w", "h", "partial"})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);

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
