#pragma once
// The game brought to the screen scene_bench times: started as main starts it (the ad network
// with the banner's strip, the dialog host, the ad facade, the first scene with the island behind),
// past the banner's latency, then for the game screens Play, the task row and a level partly or
// wholly solved. Shared with tests/app/test_bench_frame.cpp, which holds these frames to the
// scenes of a real start, command by command.
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppInitializer.h"
#include "app/GameStart.h"
#include "core/UserData.h"
#include "dialogs/SafeButton.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/backend/Backend.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "platform/OsBridge.h"
#include "platform/Services.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle/StageSetting.h"
#include "core/Constants.h"

namespace SceneStart {

enum Screen { HOME = 0, GAME = 1, GRID = 2, LIST = 3, COMPLETE = 4, HOME_REBUILT = 5 };
inline const char* const kScreenNames[] = {"home", "game", "grid7", "list7", "complete", "home_rebuilt"};

// The level each screen plays: area, task, stage index (the first level, a 7-letter grid, a
// 7-letter list), and how many of its words are found before the frames are timed.
struct Setup {
    int area, task, index;
    enum Found { NONE, HALF, ALL } found;
};
inline Setup SetupFor(Screen screen) {
    switch (screen) {
        case GRID: return {4, 2, 0, Setup::HALF};
        case LIST: return {4, 2, 1, Setup::HALF};
        case COMPLETE: return {1, 0, 0, Setup::ALL};
        default: return {1, 0, 0, Setup::NONE};
    }
}

// A press and a release on the centre of the shown button of that name, a frame each.
inline void Tap(Engine::Application& app, const std::string& buttonName) {
    using namespace Engine;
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

// The game on `backend` (its window already the size wanted), with its files in `data` (emptied
// first) and the assets already set, brought to `screen`. Null, with `error` saying why, when it
// cannot start or does not reach that screen.
inline std::unique_ptr<Engine::Application> Start(std::unique_ptr<Engine::Backend> backend,
                                                  const std::filesystem::path& data, Screen screen,
                                                  std::string& error) {
    using namespace Engine;
    // A fresh engine, as a new process has it.
    World::Get().Reset();
    Time::Reset();
    MainThread::Clear();
    Mivaro::SafeButton::ResetClickThrottle();  // its clock began again
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    Platform::OsBridge::SetWritablePath(data);
    Mivaro::UserData::Reload();
    Pelloran::StageCache::Clear();
    auto app = std::make_unique<Application>(std::move(backend));
    app->SetTargetFps(60);
    Random::Seed(7);                           // the same wheel every run (--seed 7)
    Platform::Services::SetSwitchedOff(true);  // no remote configuration or analytics (--no-services)
    if (!App::StartBeforeFirstScene(*app, Platform::AdMode::Normal)) {
        error = "the game's start-up failed";
        return nullptr;
    }
    if (screen == HOME_REBUILT) {
        auto& stage = Mivaro::UserData::Instance().stage;
        stage.current_area_id = Mivaro::Constants::LAST_AREA_ID;
        stage.current_task = int(Pelloran::StageCache::GetOrLoad(stage.current_area_id).size());
    }
    if (!App::LoadFirstScene(*app)) {
        error = "the first scene could not be loaded";
        return nullptr;
    }
    for (int i = 0; i < 60; ++i) app->Frame();  // past the network's latency: the banner is in
    if (!Platform::AdNetwork::Banner().shown) {
        error = "no banner under the screen";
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
        error = "Play and the task row did not start a level";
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

// Takes the game down again, as main's end does.
inline void Stop(std::unique_ptr<Engine::Application>& app) {
    // The network's thread stops before the objects its events are posted for.
    Platform::AdNetwork::Reset();
    Engine::World::Get().Reset();
    Engine::Audio::Close();
    app.reset();
    Mivaro::AppInitializer::Reset();
}

}  // namespace SceneStart
