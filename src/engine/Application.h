#pragma once
#include <functional>
#include <memory>

#include "engine/DrawList.h"
#include "engine/Event.h"
#include "engine/backend/Backend.h"

namespace Engine {

// The frame loop: input → main-thread queue, starts, updates, routines, delayed calls → late
// updates → render → end of frame (destruction, scene switch).
class Application {
public:
    explicit Application(std::unique_ptr<Backend> backend);
    ~Application();
    static Application* Current();

    Backend& backend() { return *_backend; }
    // Runs one frame; false once the application is quitting.
    bool Frame();
    // Runs until quit, or for `maxFrames` frames when that is >= 0. Returns the frames run.
    int Run(int maxFrames = -1);
    void Quit() { _quit = true; }
    bool Quitting() const { return _quit; }
    // Frames per second the loop aims at with a real clock (0: as fast as presenting allows).
    void SetTargetFps(float fps) { _targetFps = fps; }

    // Hooks for the layers above the core: input handling before updates, and drawing.
    Event<> onInput;
    std::function<void(DrawList&)> buildDrawList;
    Event<> onFrameEnd;

    const DrawList& drawList() const { return _drawList; }

private:
    std::unique_ptr<Backend> _backend;
    DrawList _drawList;
    double _last = 0;
    bool _quit = false;
    float _targetFps = 60;
};

}  // namespace Engine
