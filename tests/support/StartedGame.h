#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/AppInitializer.h"
#include "core/UserData.h"
#include "dialogs/MessageBox.h"
#include "dialogs/RootCanvas.h"
#include "engine/Input.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/LetterWheel.h"
#include "screens/PopupManager.h"
#include "screens/ScreenManager.h"
#include "support/ShippedGame.h"

// The game as start-up makes it (content, the dialog host, the "Home" scene on the shipped
// assets), played with scripted clicks and keys and seen through the state report.
class StartedGameTest : public ShippedGameTest {
protected:
    using InputEvent = Engine::InputEvent;
    using Key = Engine::Key;

    explicit StartedGameTest(std::string dirPrefix = "wi-started-game") : ShippedGameTest(std::move(dirPrefix)) {}

    void SetUp() override {
        ShippedGameTest::SetUp();
        Content::RegisterAll(*app);
        // Start-up as main runs it: the record, the string table, the dialog host, the services.
        ASSERT_TRUE(Mivaro::AppInitializer::OnInitializeBeforeSceneLoad());
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(Content::StartScene()));
        Mivaro::AppInitializer::OnInitializeAfterSceneLoad();
        Mivaro::SafeButton::ResetClickThrottle();
        Step(30);
    }
    void TearDown() override {
        Platform::AdNetwork::Reset();
        Mivaro::AppInitializer::Reset();
        ShippedGameTest::TearDown();
    }
    // A key as the keyboard sends it: down (with the text a letter types), then up. The throttle
    // of SafeButton counts real time, which the virtual clock does not pass: each press starts it
    // afresh, as a person's presses are far apart.
    void Press(Key key, bool alt = false) { PressChord(key, alt, false, false); }
    // The same with modifiers held (Shift+Tab, Ctrl+Q); a letter with Control types nothing.
    void PressChord(Key key, bool alt, bool ctrl, bool shift) {
        Mivaro::SafeButton::ResetClickThrottle();
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        e.alt = alt;
        e.ctrl = ctrl;
        e.shift = shift;
        backend->Push(e);
        if (key >= Key::A && key <= Key::Z && !ctrl && !alt) {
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
};

