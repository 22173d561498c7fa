#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "support/HeadlessApp.h"

// The headless app with a root canvas of the reference size; each Step() runs one frame of
// `frameTime` seconds (a quarter second unless a test changes it, so times add up exactly).
class ScreensTest : public HeadlessAppTest {
protected:
    ScreensTest() : HeadlessAppTest(0.25f) {}
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Engine::UISystem::SetReferenceResolution({1080, 1920});  // the window is half of it
        canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        auto* rt = canvasObject->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {1080, 1920};
    }
    // A fresh world, application and canvas (for tables of cases that each need a new start).
    void Restart() {
        app.reset();
        ScreensTest::SetUp();
    }
    void PressEscape() { PushKeyDown(Engine::Key::Escape); }
    Engine::Transform* canvas() const { return canvasObject->transform(); }
    // A full-size child of the canvas.
    Engine::GameObject* FullScreen(const std::string& name) {
        auto* g = Engine::GameObject::CreateUI(name, canvas());
        g->rectTransform()->Stretch();
        return g;
    }

    Engine::GameObject* canvasObject = nullptr;
};
