#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"

namespace Support {

// A headless application on a fresh engine (empty world, virtual clock at zero and unscaled, no
// queued main-thread calls); every frame lasts `frameTime` seconds of the virtual clock.
inline std::unique_ptr<Engine::Application> StartHeadless(Engine::HeadlessBackend*& backend,
                                                          float frameTime = 1.0f / 60.0f) {
    Engine::World::Get().Reset();
    Engine::Time::Reset();
    Engine::MainThread::Clear();
    Engine::Time::SetTimeScale(1);
    auto b = std::make_unique<Engine::HeadlessBackend>(frameTime);
    backend = b.get();
    return std::make_unique<Engine::Application>(std::move(b));
}

// What a test leaves behind once its application is gone: unscaled time, no registered scenes,
// no log sink.
inline void StopHeadless(std::unique_ptr<Engine::Application>& app) {
    app.reset();
    Engine::Time::SetTimeScale(1);
    Engine::SceneManager::ClearRegistry();
    Engine::Log::SetSink(nullptr);
}

}  // namespace Support

// The headless app fixture: each Step() runs one frame of the virtual clock.
class HeadlessAppTest : public ::testing::Test {
protected:
    explicit HeadlessAppTest(float frameTime = 1.0f / 60.0f) : frameTime(frameTime) {}
    void SetUp() override { app = Support::StartHeadless(backend, frameTime); }
    void TearDown() override { Support::StopHeadless(app); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->Frame();
    }
    void SetFrameTime(float t) { backend->SetFrameTime(t); }
    // A key going down (with the text it types, when given); the caller runs the frames.
    void PushKeyDown(Engine::Key key, const std::string& text = "") {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::KeyDown;
        e.key = key;
        backend->Push(e);
        if (text.empty()) return;
        Engine::InputEvent t;
        t.type = Engine::InputEvent::Type::Text;
        t.text = text;
        backend->Push(t);
    }

    float frameTime;
    Engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine::Application> app;
};
