// Per-frame cost of the engine core: 10,000 active components with Update and 1,000 running routines;
// and the cost of a scene switch that destroys N components, each owning a routine and a delayed call.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"

using namespace Engine;

namespace {
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

class Waiter : public Component {
public:
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Timed() {
        for (;;) co_await WaitForSeconds(0.25);
    }
};
}  // namespace

static void BM_Frame(benchmark::State& state) {
    World::Get().Reset();
    Time::Reset();
    Log::SetEnabled(false);
    {
        Application app(std::make_unique<HeadlessBackend>(1.0f / 60.0f));
        const int components = int(state.range(0));
        const int routines = int(state.range(1));
        for (int i = 0; i < components / 10; ++i) {
            auto* g = GameObject::Create("g");
            for (int k = 0; k < 10; ++k) g->AddComponent<Spinner>();
        }
        for (int i = 0; i < routines; ++i) {
            auto* w = GameObject::Create("w")->AddComponent<Waiter>();
            w->StartRoutine(i % 2 ? w->Loop() : w->Timed());
        }
        app.Frame();
        for (auto _ : state) app.Frame();
        state.counters["components"] = double(components);
        state.counters["routines"] = double(routines);
    }
    Log::SetEnabled(true);
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

// Each object of the full scene holds one component with a routine waiting and a delayed call pending,
// as a screen full of animated cells does; the timed part is the switch to an empty scene.
static void BM_SceneSwitch(benchmark::State& state) {
    World::Get().Reset();
    Time::Reset();
    Log::SetEnabled(false);
    {
        Application app(std::make_unique<HeadlessBackend>(1.0f / 60.0f));
        const int components = int(state.range(0));
        SceneManager::RegisterScene("BenchFull", [components](Scene&) {
            for (int i = 0; i < components; ++i) {
                auto* w = GameObject::Create("w")->AddComponent<Waiter>();
                w->StartRoutine(w->Timed());
                Tween::DelayedCall(w, 60.0f, [] {});
            }
        });
        SceneManager::RegisterScene("BenchEmpty", [](Scene&) {});
        for (auto _ : state) {
            state.PauseTiming();
            SceneManager::LoadSceneNow("BenchFull");
            app.Frame();
            state.ResumeTiming();
            SceneManager::LoadSceneNow("BenchEmpty");
        }
        state.counters["components"] = double(components);
        SceneManager::ClearRegistry();
    }
    Log::SetEnabled(true);
}
BENCHMARK(BM_SceneSwitch)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
