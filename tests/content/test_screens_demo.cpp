/*
 * Drives the framework's demo screens and settings popup through simulated input, on a headless
 * backend that advances 1/60 s a frame. A tap or key press is pushed to the backend as events,
 * frames are run so that the event system handles them, and the test then reads the current screen
 * from ScreenManager or the popup's state from PopupManager. Most tests leave 30 frames between
 * actions, so that one screen or popup change can finish before the next input arrives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ScreensDemo.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"

using namespace Engine;
using Quarnell::PopupManager;
using Quarnell::ScreenManager;

namespace {

// The framework screens under a real canvas, driven by taps through the event system.
class ScreensDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::Reset();
        MainThread::Clear();
        auto b = std::make_unique<HeadlessBackend>(1.0f / 60.0f);
        // The application takes ownership of the backend, so this raw pointer is kept for pushing
        // events and is valid only while app lives.
        backend = b.get();
        app = std::make_unique<Application>(std::move(b));
        UISystem::Install(*app);
        // The root stays inactive until the screens have been built beneath it, so that they come
        // to life as a complete tree.
        GameObject* root = GameObject::CreateUI("RootCanvas", nullptr, false);
        root->AddComponent<Canvas>();
        Content::BuildFrameworkScreens(root->transform());
        root->SetActive(true);
        Step(3);
    }
    void TearDown() override {
        UISystem::Uninstall();
        app.reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->Frame();
    }
    // Taps the centre of a button found by its path below the screens root.
    void Tap(const std::string& screen, const std::string& button) {
        // Looks below "Panel" first and then directly below the screen, because buttons such as
        // "Next" and "BackButton" may sit at either level. A failed ASSERT ends this helper only,
        // not the test.
        Transform* s = ScreenManager::Instance()->GetScreen(screen)->transform();
        Transform* t = s->Find("Panel") ? s->Find("Panel")->Find(button) : nullptr;
        if (!t) t = s->Find(button);
        ASSERT_NE(t, nullptr) << screen << "/" << button;
        TapAt(t);
    }
    void TapAt(Transform* t) {
        // Pointer events carry window positions, so the centre of the button has to be converted
        // from canvas coordinates.
        Vector2 window = UISystem::CanvasToWindow(static_cast<RectTransform*>(t)->WorldRect().center());
        InputEvent down;
        down.type = InputEvent::Type::PointerDown;
        down.position = window;
        backend->Push(down);
        InputEvent up = down;
        up.type = InputEvent::Type::PointerUp;
        // A frame runs between press and release, so that the two are handled in separate frames
        // like a real tap.
        Step();
        backend->Push(up);
        Step();
    }
    void Key(const char* key) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        backend->Push(e);
        Step();
    }
    std::string Current() const { return ScreenManager::Instance()->CurrentScreenId(); }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Application> app;
};

}  // namespace

TEST_F(ScreensDemoTest, BuildsTheFourScreensAndTheSettingsPopup) {
    ScreenManager* m = ScreenManager::Instance();
    ASSERT_NE(m, nullptr);
    for (const char* id : {"main", "pack", "game", "level"}) {
        ASSERT_NE(m->GetScreen(id), nullptr) << id;
        EXPECT_NE(m->GetScreen(id)->gameObject()->GetComponentInChildren<Text>(), nullptr) << id;
        // Home is where the back path ends, so it alone must have no back button; the comparison
        // checks presence and absence in one line.
        EXPECT_EQ(m->GetScreen(id)->transform()->Find("BackButton") != nullptr, std::string(id) != "main") << id;
    }
    EXPECT_EQ(Current(), "main");
    ASSERT_NE(PopupManager::Instance(), nullptr);
    EXPECT_NE(PopupManager::Instance()->GetPopup("settings"), nullptr);
}

TEST_F(ScreensDemoTest, TapsWalkTheScreensAndTheBackKeyReturns) {
    Tap("main", "Next");
    EXPECT_EQ(Current(), "pack");
    Step(30);
    Tap("pack", "Next");
    EXPECT_EQ(Current(), "game");
    Step(30);
    Tap("game", "BackButton");
    EXPECT_EQ(Current(), "pack");
    Step(30);
    Tap("pack", "Next");
    Step(30);
    Tap("game", "Next");
    EXPECT_EQ(Current(), "level");
    Step(30);
    Key("Escape");
    EXPECT_EQ(Current(), "game");
    Step(30);
    Tap("game", "Next");
    Step(30);
    Tap("level", "Next");  // home
    EXPECT_EQ(Current(), "main");
    // Going home from the last screen has to clear the history too, or the back key would lead to
    // screens already left.
    EXPECT_TRUE(ScreenManager::Instance()->backStack.empty());
}

TEST_F(ScreensDemoTest, SettingsOpensOverHomeAndClosesByButtonOrBackKey) {
    Quarnell::Popup* settings = PopupManager::Instance()->GetPopup("settings");
    Tap("main", "Settings");
    EXPECT_TRUE(settings->isShowing);
    Step(30);
    // The dim backdrop takes taps meant for the screen below.
    Tap("main", "Next");
    EXPECT_EQ(Current(), "main");
    TapAt(settings->transform()->Find("Panel")->Find("Close"));
    // The flag drops as soon as the close is asked for, while the object is required to be
    // inactive only after 30 more frames.
    EXPECT_FALSE(settings->isShowing);
    Step(30);
    EXPECT_FALSE(settings->gameObject()->activeSelf());

    Tap("main", "Settings");
    Step(30);
    // The same key has two meanings here: with the popup open it closes the popup, and on the bare
    // home screen it quits.
    Key("Escape");
    EXPECT_FALSE(settings->isShowing);
    EXPECT_FALSE(app->Quitting()) << "the key went to the popup";
    Step(30);
    Key("Escape");
    EXPECT_TRUE(app->Quitting()) << "on the home screen the back key quits";
}
