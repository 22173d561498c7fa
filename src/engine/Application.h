#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/Event.h"
#include "engine/backend/Backend.h"

namespace Engine {

// The frame loop: input → main-thread queue, starts, updates, routines, delayed calls → late
// updates → draw list → render and present when it changed → end of frame (destruction, scene
// switch). Between frames, when nothing moves, the loop waits for events until the next
// scheduled wake-up.
class Application {
public:
    explicit Application(std::unique_ptr<Backend> backend);
    ~Application();
    static Application* Current();

    Backend& backend() { return *_backend; }
    // Runs one frame; false once the application is quitting.
    bool Frame();
    // Runs until quit, or for `maxFrames` frames when that is >= 0. Returns the frames run. Only
    // an unbounded run waits while nothing moves: a counted run counts frames, not wake-ups.
    int Run(int maxFrames = -1);
    void Quit() { _quit = true; }
    bool Quitting() const { return _quit; }
    // Switches between desktop full screen and a window. F11 and Alt+Enter do it too; the game
    // never sees those presses.
    void ToggleFullscreen();
    bool Fullscreen() const { return _backend->Fullscreen(); }
    static bool IsFullscreenKey(const InputEvent& e);
    // Ctrl+Q: the game quits at once, as when the window is closed (no question; what is queued
    // is written on the way out). The game never sees the press.
    static bool IsQuitKey(const InputEvent& e);
    // Frames per second the loop aims at with a real clock (0: as fast as presenting allows).
    void SetTargetFps(float fps) { _targetFps = fps; }

    // Whether the last frame left something that needs the next one (input, an animation, a
    // routine or delayed call due, a post, objects to start, a changed picture). When not, the
    // loop may wait for events.
    bool Moving() const { return _moving; }
    // Whether the next frame is only for telling whether the last frame's input started
    // something: more input within a frame's time may come first, and its frame tells as well.
    bool AwaitsInput() const { return _awaitsInput; }
    // Waits for events until the next scheduled wake-up (or without end when none is scheduled).
    void WaitForWork();
    // Waits for events a frame's time at most (less when a wake-up is due sooner).
    void WaitForInput();
    // Renders the current draw list again, so a screenshot shows a whole current frame even
    // when the last frames presented nothing, and writes it as PNG.
    bool SaveScreenshot(const std::string& path);
    // Frames run and frames presented since start.
    uint64_t framesRun() const { return _framesRun; }
    uint64_t framesPresented() const { return _framesPresented; }

    // Hooks for the layers above the core: input handling before updates, and drawing.
    Event<> onInput;
    std::function<void(DrawList&)> buildDrawList;
    Event<> onFrameEnd;

    const DrawList& drawList() const { return _drawList; }

private:
    void TakeFullscreenKeys(std::vector<InputEvent>& events);
    std::unique_ptr<Backend> _backend;
    DrawList _drawList;
    DrawList _presented;  // what is on screen
    bool _presentedAny = false;
    double _last = 0;
    bool _quit = false;
    bool _moving = true;
    bool _awaitsInput = false;
    double _wakeIn = 0;  // asked for with FrameRequest::In in the last frame
    float _targetFps = 60;
    uint64_t _framesRun = 0;
    uint64_t _framesPresented = 0;
};

}  // namespace Engine
