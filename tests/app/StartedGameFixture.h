#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "app/AppInitializer.h"
#include "app/StateReport.h"
#include "content/Content.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RootCanvas.h"
#include "dialogs/SafeButton.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UISystem.h"
#include "platform/AdNetwork.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "puzzle_ui/LetterWheel.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

// The game as start-up makes it (content, the dialog host, the "Home" scene on the shipped
// assets), played with scripted clicks and keys and seen through the state report.
class StartedGameTest : public HeadlessAppTest {
protected:
    using InputEvent = Engine::InputEvent;
    using Key = Engine::Key;

    void SetUp() override {
        HeadlessAppTest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi-started-game", Support::GameDirs::Assets::Shipped);
        Pelloran::StageCache::Clear();
        Content::RegisterAll(*app);
        ASSERT_TRUE(Mivaro::AppInitializer::OnInitializeBeforeSceneLoad());
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(Content::StartScene()));
        Mivaro::AppInitializer::OnInitializeAfterSceneLoad();
        Mivaro::SafeButton::ResetClickThrottle();
        Step(30);
    }
    void TearDown() override {
        Platform::AdNetwork::Reset();
        Mivaro::AppInitializer::Reset();
        Engine::World::Get().Reset();
        Engine::Audio::Close();
        Engine::UISystem::Uninstall();
        Engine::Resources::ClearPrefabs();
        Pelloran::StageCache::Clear();
        dirs.reset();
        HeadlessAppTest::TearDown();
    }
    static nlohmann::json State() { return nlohmann::json::parse(App::DescribeState()); }
    void Click(const std::string& name) {
        Engine::Vector2 reference;
        ASSERT_TRUE(App::FindButtonCentre(name, reference)) << name;
        InputEvent e;
        e.position = App::ReferenceToWindow(reference);
        e.type = InputEvent::Type::PointerDown;
        backend->Push(e);
        e.type = InputEvent::Type::PointerUp;
        backend->Push(e);
        Step();
    }
    // A key as the keyboard sends it: down (with the text a letter types), then up. The throttle
    // of SafeButton counts real time, which the virtual clock does not pass: each press starts it
    // afresh, as a person's presses are far apart.
    void Press(Key key, bool alt = false) {
        Mivaro::SafeButton::ResetClickThrottle();
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        e.alt = alt;
        backend->Push(e);
        if (key >= Key::A && key <= Key::Z) {
            InputEvent t;
            t.type = InputEvent::Type::Text;
            t.text = std::string(1, char('a' + (int(key) - int(Key::A))));
            backend->Push(t);
        }
        e.type = InputEvent::Type::KeyUp;
        backend->Push(e);
        Step();
    }
    // Home → the task list → the current task, first in the list.
    void Play() {
        Click("PlayButton");
        Step(40);
        Click("TaskRow");
        Step(60);
        ASSERT_EQ(State()["screen"], "game");
    }
    Pelloran::GameController* Controller() const { return Pelloran::GameController::Instance(); }
    Pelloran::LetterWheel* Wheel() const { return Engine::FindObjectOfType<Pelloran::LetterWheel>(); }
    // The wheel's letters in their circle order, to tell a shuffle.
    std::string WheelOrder() const {
        std::string order;
        // The state held while the loop reads it: a member of the temporary would dangle.
        const nlohmann::json state = State();
        for (const auto& w : state["wheel"]) order += w["letter"].get<std::string>() + std::to_string(w["x"].get<int>());
        return order;
    }
    void TypeWord(const std::string& word) {
        for (char c : word) Press(Key(int(Key::A) + (std::toupper(static_cast<unsigned char>(c)) - 'A')));
        Press(Key::Return);
    }
    void CompleteLevel() {
        for (const auto& w : Controller()->CurrentActiveLevel()->levelData->Words()) TypeWord(w.Word);
        Step(60);
        ASSERT_EQ(State()["popups"], nlohmann::json::array({"level_complete"}));
    }

    std::unique_ptr<Support::GameDirs> dirs;
};

