/*
 * Gives each test a fresh engine: SetUp clears the world, clock and main-thread state before it
 * builds an application, and TearDown destroys that application before it resets the time scale,
 * scene registry and log sink.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"

// A headless application on a virtual clock: each Step() runs one frame of `frameTime` seconds.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::Time::Reset();
        Engine::MainThread::Clear();
        Engine::Time::SetTimeScale(1);
        auto b = std::make_unique<Engine::HeadlessBackend>(1.0f / 60.0f);
        // Taken before the move, which leaves b null; the application then owns the backend, so
        // this pointer must not be used after app.reset().
        backend = b.get();
        app = std::make_unique<Engine::Application>(std::move(b));
    }
    void TearDown() override {
        app.reset();
        Engine::Time::SetTimeScale(1);
        Engine::SceneManager::ClearRegistry();
        Engine::Log::SetSink(nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->Frame();
    }
    void SetFrameTime(float t) { backend->SetFrameTime(t); }

    Engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine::Application> app;
};
