#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Canvas.h"

// A headless application on a virtual clock with a root canvas of the reference size; each
// Step() runs one frame of `frameTime` seconds (a quarter second unless a test changes it, so
// times add up exactly).
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    // A fresh world, application and canvas (for tables of cases that each need a new start).
    void Restart() {
        app.reset();
        Boot();
    }
    void Boot() {
        Engine::World::Get().Reset();
        Engine::Time::Reset();
        Engine::MainThread::Clear();
        Engine::Time::SetTimeScale(1);
        auto b = std::make_unique<Engine::HeadlessBackend>(0.25f);
        backend = b.get();
        app = std::make_unique<Engine::Application>(std::move(b));
        canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        auto* rt = canvasObject->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {1080, 1920};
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
    void PressEscape() {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::KeyDown;
        e.key = "Escape";
        backend->Push(e);
    }
    Engine::Transform* canvas() const { return canvasObject->transform(); }
    // A full-size child of the canvas.
    Engine::GameObject* FullScreen(const std::string& name) {
        auto* g = Engine::GameObject::CreateUI(name, canvas());
        g->rectTransform()->Stretch();
        return g;
    }

    Engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine::Application> app;
    Engine::GameObject* canvasObject = nullptr;
};
