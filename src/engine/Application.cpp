#include "engine/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <time.h>

#include "engine/FrameRequest.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace Engine {

static Application* g_current = nullptr;

// CPU seconds of the calling thread: a frame's work without its waits on the X server.
static double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Application::Application(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {
    g_current = this;
    _last = _backend->Now();
    FrameRequest::Reset();
}

Application::~Application() {
    // The world goes first, while the backend still exists, since members are destroyed only after
    // this body. Posts and frame requests made during the teardown are then dropped below.
    World::Get().Reset();
    MainThread::Clear();
    FrameRequest::Reset();
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

namespace {

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // memcmp must not get a null pointer, which data() may return for an empty vector.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Whether two draw lists draw the same picture (given the same textures).
bool SameDrawing(const DrawList& a, const DrawList& b) {
    if (!(a.clearColor == b.clearColor) || a.commands.size() != b.commands.size()) return false;
    for (size_t i = 0; i < a.commands.size(); ++i) {
        const DrawCommand &x = a.commands[i], &y = b.commands[i];
        if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount ||
            x.clip != y.clip || (x.clip && !(x.clipRect == y.clipRect)))
            return false;
    }
    // Exactly eight floats leave no room for padding, whose bytes could make equal vertices
    // compare as different.
    static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices compare as bytes");
    return SameBytes(a.indices, b.indices) && SameBytes(a.vertices, b.vertices);
}

// The game step takes at most this much of one frame: a stall or a long wait is not game time,
// though a virtual clock's fixed step, however long, is.
float MaxGameStep(const Backend& backend) { return std::max(Time::MAX_GAME_STEP, backend.FrameTimeHint()); }

// The longest wait that still counts in full as game time, a frame's own time included.
float MaxGameWait(const Backend& backend) { return MaxGameStep(backend) - backend.FrameTimeHint(); }

// The limit passed on is what one frame leaves of a game step: a step of 0.1 s and a frame hint of
// 0.02 s give 0.08 s, and a hint above MAX_GAME_STEP gives 0.
double NextWakeup(const Backend& backend) { return Scheduler::Get().NextWakeup(MaxGameWait(backend)); }

}  // namespace

bool Application::Frame() {
    std::vector<InputEvent> events;
    if (!_backend->PollEvents(events)) _quit = true;
    const bool input = !events.empty();
    TakeFullscreenKeys(events);
    double now = _backend->Now();
    float measured = float(now - _last);
    float dt = _backend->FrameTime(measured);
    _last = _backend->Now();
    Time::Advance(dt, MaxGameStep(*_backend));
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
    const bool changed = FrameRequest::TakeRepaint() || !_presentedAny || !SameDrawing(_drawList, _presented);
    if (changed) {
        _backend->Render(_drawList);
        _backend->Present();
        _presented = _drawList;
        _presentedAny = true;
        ++_framesPresented;
    }
    ++_framesRun;

    w.EndOfFrame();
    onFrameEnd.Invoke();
    // A changed picture may be the first step of something moving; one more frame tells. After
    // input that is all the next frame is for, unless something asked for it: the loop may first
    // wait a frame's time for more input, whose frame tells as well (a drag runs no frame between
    // its moves that presents nothing).
    _wakeIn = FrameRequest::TakeIn();
    const bool asked = FrameRequest::TakeNext() || MainThread::PendingCount() > 0 || w.HasQueuedWork() ||
                       std::min(NextWakeup(*_backend), _wakeIn) <= 0;
    _moving = input || changed || asked;
    _awaitsInput = input && !asked;
    return !_quit;
}

bool Application::IsFullscreenKey(const InputEvent& e) {
    return (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) &&
           (e.key == Key::F11 || (e.key == Key::Return && e.alt));
}

bool Application::IsQuitKey(const InputEvent& e) {
    return (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) && e.key == Key::Q && e.ctrl &&
           !e.alt;
}

void Application::TakeFullscreenKeys(std::vector<InputEvent>& events) {
    std::erase_if(events, [this](const InputEvent& e) {
        if (IsQuitKey(e)) {
            if (e.type == InputEvent::Type::KeyDown) Quit();
            return true;
        }
        if (!IsFullscreenKey(e)) return false;
        if (e.type == InputEvent::Type::KeyDown) ToggleFullscreen();
        return true;
    });
}

void Application::ToggleFullscreen() { _backend->SetFullscreen(!_backend->Fullscreen()); }

void Application::WaitForWork() {
    _backend->WaitEvents(std::min(NextWakeup(*_backend), _wakeIn));
}

void Application::WaitForInput() {
    const double frame = _targetFps > 0 ? 1.0 / _targetFps : 1.0 / 60;
    _backend->WaitEvents(std::min({frame, NextWakeup(*_backend), _wakeIn}));
}

bool Application::SaveScreenshot(const std::string& path) {
    _backend->Render(_drawList);
    return _backend->SaveScreenshot(path);
}

int Application::Run(int maxFrames) {
    int frames = 0;
    using clock = std::chrono::steady_clock;
    // Each stretch of frames between two waits is one line of the info log: how long things
    // moved, how many frames ran and how many were presented, and the time a frame's work took
    // (the frame itself, not the sleep to the next one: what scene_bench's frames measure).
    auto movingSince = clock::now();
    uint64_t runBefore = _framesRun, presentedBefore = _framesPresented;
    double working = 0, cpu = 0;
    while (!_quit && (maxFrames < 0 || frames < maxFrames)) {
        auto begin = clock::now();
        const double cpuBegin = ThreadCpuSeconds();
        bool more = Frame();
        working += std::chrono::duration<double>(clock::now() - begin).count();
        cpu += ThreadCpuSeconds() - cpuBegin;
        ++frames;
        if (!more) break;
        if (maxFrames < 0 && !_moving) {
            double seconds = std::chrono::duration<double>(clock::now() - movingSince).count();
            if (_framesPresented - presentedBefore > 1) {
                const auto run = (unsigned long long)(_framesRun - runBefore);
                char line[240];
                const double perFrame = 1000 / double(run ? run : 1);
                std::snprintf(line, sizeof line,
                              "frames: %llu run and %llu presented in %.2f s (%.1f a second), %.2f ms of work a frame "
                              "(%.2f ms of CPU), then a wait",
                              run, (unsigned long long)(_framesPresented - presentedBefore), seconds,
                              double(_framesPresented - presentedBefore) / seconds, working * perFrame, cpu * perFrame);
                Log::Info(line);
            }
            WaitForWork();
            movingSince = clock::now();
            runBefore = _framesRun;
            presentedBefore = _framesPresented;
            working = 0;
            cpu = 0;
            continue;
        }
        if (!_backend->Headless() && _targetFps > 0) {
            auto budget = std::chrono::duration<double>(1.0 / _targetFps);
            auto spent = clock::now() - begin;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        if (maxFrames < 0 && _awaitsInput) WaitForInput();
    }
    return frames;
}

}  // namespace Engine
