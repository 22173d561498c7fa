/*
 * Puts the UI system on top of the headless application, with helpers that build canvases and
 * rects and feed in pointer events at canvas points. Down, Move and Up only queue an event on the
 * backend, so the test runs Step afterwards; Tap queues a press and a release and steps once
 * itself. The UI settings are global, so SetUp writes them again for each test.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "support/HeadlessApp.h"

// A headless application with the UI installed; the window is 540 × 960, half the reference.
class UITest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Engine::UISystem::SetLetterbox(true);
        Engine::UISystem::SetBottomInset(0);
        Engine::UISystem::SetReferenceResolution({1080, 1920});
        Engine::UISystem::SetLetterboxColor(Engine::Color::Hex("#1B4F72"));
        Engine::UISystem::SetBarBands({});
        Engine::UISystem::Install(*app);
        Engine::EventSystem::Get().pixelDragThreshold = 10;
        // Messages of every level are kept. The sink captures this fixture, and the base TearDown
        // removes it before the fixture is destroyed.
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        Engine::UISystem::SetBottomInset(0);
        // The UI comes off while the application still exists, as the base TearDown destroys it.
        Engine::UISystem::Uninstall();
        Engine::EventSystem::Get().Reset();
        HeadlessAppTest::TearDown();
    }

    Engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        auto* g = Engine::GameObject::CreateUI(name);
        auto* c = g->AddComponent<Engine::Canvas>();
        c->sortingOrder = order;
        // Updates the canvas rect at once, so a test can use it before any frame has run.
        Engine::UISystem::UpdateCanvasRects();
        return c;
    }
    // A child rect with its lower-left corner at `pos` (parent's lower-left origin) and `size`.
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                                           Engine::Vector2 size) {
        auto* g = Engine::GameObject::CreateUI(name, parent);
        auto* rt = g->rectTransform();
        // With both anchors and the pivot at the lower-left corner, anchoredPosition is the rect's
        // own corner and sizeDelta its full size; with anchors apart, sizeDelta would be added to
        // the span between them.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    static Engine::Image* MakeImage(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos,
                                    Engine::Vector2 size) {
        return MakeRect(name, parent, pos, size)->gameObject()->AddComponent<Engine::Image>();
    }

    // Canvas point → window pixel, as the backend reports pointers.
    static Engine::Vector2 W(Engine::Vector2 canvas) { return Engine::UISystem::CanvasToWindow(canvas); }
    void Pointer(Engine::InputEvent::Type type, Engine::Vector2 canvas, int id = 0) {
        Engine::InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.position = W(canvas);
        backend->Push(e);
    }
    void Down(Engine::Vector2 c, int id = 0) { Pointer(Engine::InputEvent::Type::PointerDown, c, id); }
    void Move(Engine::Vector2 c, int id = 0) { Pointer(Engine::InputEvent::Type::PointerMove, c, id); }
    void Up(Engine::Vector2 c, int id = 0) { Pointer(Engine::InputEvent::Type::PointerUp, c, id); }
    void Tap(Engine::Vector2 c) {
        Down(c);
        Up(c);
        Step();
    }

    std::vector<std::string> logs;
};
