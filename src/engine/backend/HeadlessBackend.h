#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "engine/backend/Backend.h"

namespace Engine {

// No window and no real clock: a fixed frame step on a virtual clock, scripted input, and the
// draw lists kept for inspection. Used by tests. A wait for events with a timeout passes at once
// on the virtual clock (the next frame's step is longer by it); a wait without one blocks until
// another thread posts to the main thread.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.0f / 60.0f, Vector2 windowSize = {540, 960});
    ~HeadlessBackend() override;

    bool PollEvents(std::vector<InputEvent>& out) override;
    double Now() override { return _clock; }
    float FrameTime(float) override;
    float FrameTimeHint() const override { return _step; }
    bool Headless() const override { return true; }
    Vector2 WindowSize() const override { return _size; }
    void SetWindowSize(int w, int h) override { _size = {float(w), float(h)}; }
    float DisplayDpi() const override { return _dpi; }
    Rect SafeArea() const override { return _safeArea.value_or(Rect{0, 0, _size.x, _size.y}); }
    void Render(const DrawList& list) override { _last = list; ++_renders; }
    void Present() override { ++_presents; }
    void WaitEvents(double seconds) override;

    TextureInfo CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureId, int, int, int, int, const uint8_t*) override {}
    void DestroyTexture(TextureId id) override { _textures.erase(id); }
    TextureInfo LoadImage(const std::vector<uint8_t>& fileBytes) override;
    TextureInfo LoadVectorImage(const std::vector<uint8_t>& fileBytes, int width, int height) override;
    // How many vector images were rasterised (tests check the cache).
    int vectorRasterCount() const { return _vectorRasters; }

    // Queues an event for the next frame.
    void Push(InputEvent e) { _pending.push_back(std::move(e)); }
    void RequestQuit() { _quit = true; }
    void SetFrameTime(float t) { _step = t; }
    // A device's display as tests need it: its density, and a safe area (nothing: the window).
    void SetDisplayDpi(float dpi) { _dpi = dpi; }
    void SetSafeArea(std::optional<Rect> area) { _safeArea = area; }
    float frameTime() const { return _step; }
    const DrawList& LastDrawList() const { return _last; }
    int RenderCount() const { return _renders; }
    int PresentCount() const { return _presents; }
    // Waits that passed on the virtual clock, and seconds they took in all.
    int timedWaits() const { return _timedWaits; }
    double waitedSeconds() const { return _waitedTotal; }
    // Waits without a timeout that a post from another thread ended, and those nothing ended
    // (given up after a few real seconds).
    int wokenWaits() const { return _wokenWaits; }
    int unendedWaits() const { return _unendedWaits; }

private:
    float _step;
    double _clock = 0;
    Vector2 _size;
    bool _quit = false;
    std::deque<InputEvent> _pending;
    DrawList _last;
    int _renders = 0;
    float _dpi = 0;
    std::optional<Rect> _safeArea;
    int _presents = 0;
    double _waited = 0;  // virtual seconds waited since the last frame
    double _waitedTotal = 0;
    int _timedWaits = 0, _wokenWaits = 0, _unendedWaits = 0;
    struct Wakeup;
    std::shared_ptr<Wakeup> _wakeup;  // shared with the main-thread queue's waker
    TextureId _nextTexture = 1;
    int _vectorRasters = 0;
    std::map<TextureId, Vector2> _textures;
};

}  // namespace Engine
