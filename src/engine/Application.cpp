#include "engine/Application.h"

#include <chrono>
#include <thread>

#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace Engine {

static Application* g_current = nullptr;

Application::Application(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {
    g_current = this;
    _last = _backend->Now();
}

Application::~Application() {
    World::Get().Reset();
    MainThread::Clear();
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

bool Application::Frame() {
    std::vector<InputEvent> events;
    if (!_backend->PollEvents(events)) _quit = true;
    double now = _backend->Now();
    float measured = float(now - _last);
    if (measured > 0.1f) measured = 0.1f;  // a stall (debugger, window drag) is not game time
    float dt = _backend->FrameTime(measured);
    _last = _backend->Now();
    Time::Advance(dt);
    Input::SetEvents(std::move(events));

    MainThread::RunPending();
    onInput.Invoke();
    World& w = World::Get();
    w.RunStarts();
    w.RunUpdates();
    Scheduler::Get().TickRoutines();
    Scheduler::Get().TickDelayedCalls();
    w.RunLateUpdates();

    _drawList.Clear();
    if (buildDrawList) buildDrawList(_drawList);
    _backend->Render(_drawList);
    _backend->Present();

    w.EndOfFrame();
    onFrameEnd.Invoke();
    return !_quit;
}

int Application::Run(int maxFrames) {
    int frames = 0;
    using clock = std::chrono::steady_clock;
    while (!_quit && (maxFrames < 0 || frames < maxFrames)) {
        auto begin = clock::now();
        bool more = Frame();
        ++frames;
        if (!more) break;
        if (!_backend->Headless() && _targetFps > 0) {
            auto budget = std::chrono::duration<double>(1.0 / _targetFps);
            auto spent = clock::now() - begin;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return frames;
}

}  // namespace Engine
