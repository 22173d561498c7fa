#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Prefabs.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/CategoryInfo.h"
#include "puzzle/LevelData.h"
#include "puzzle_ui/LetterWheel.h"
#include "support/LevelBuilder.h"
#include "support/UITest.h"
#include "ui_style/Style.h"

// A canvas with a wheel from its template at the canvas centre, initialised as the game
// controller does; the line is left unsmoothed so its points are the wheel's own.
class WheelTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Engine::Random::Seed(1234);
        canvas = MakeCanvas();
        wheel = Content::BuildLetterWheel(canvas->transform());
        wheel->uiLine->cubicSpline = false;
        wheel->Initialize();
        wheel->OnSelectedLettersUpdated.AddListener([this](const std::string& s) { updates.push_back(s); });
        wheel->OnWordSelected.AddListener([this](const std::string& s) { words.push_back(s); });
        Step();
    }

    // A list level of these letters (one word, their first letter) in a task of `color`.
    static Pelloran::ActiveLevel MakeLevel(const std::string& letters, Engine::Color color = Engine::Color::Hex("#27AE60")) {
        Pelloran::ActiveLevel level =
            Support::PlayableLevel(Support::ListLevel(R"({"word":")" + letters.substr(0, 1) + R"("})", letters, "t"), color);
        level.levelSaveData.reset();
        return level;
    }

    Pelloran::LetterUI* Letter(size_t i) const { return wheel->letterUIs.at(i).Get(); }
    Engine::Vector2 Local(size_t i) const { return wheel->LetterPosition(Letter(i)); }
    // Canvas point of a wheel-local point.
    Engine::Vector2 CanvasAt(Engine::Vector2 local) const { return wheel->rectTransform()->TransformPoint(local); }
    Engine::Vector2 CanvasOf(size_t i) const { return CanvasAt(Local(i)); }

    std::vector<std::string> Selected() const {
        std::vector<std::string> out;
        for (auto& r : wheel->selectedLetterUIs) out.push_back(r->Letter());
        return out;
    }
    std::vector<Engine::Vector2> Positions() const {
        std::vector<Engine::Vector2> out;
        for (size_t i = 0; i < wheel->letterUIs.size(); ++i) out.push_back(Local(i));
        return out;
    }

    void Type(const std::string& text) {
        Engine::InputEvent e;
        e.type = Engine::InputEvent::Type::Text;
        e.text = text;
        backend->Push(e);
        Step();
    }
    void Key(const std::string& key) {
        PushKeyDown(Engine::KeyFromName(key));
        Step();
    }

    Engine::Canvas* canvas = nullptr;
    Pelloran::LetterWheel* wheel = nullptr;
    std::vector<std::string> updates;
    std::vector<std::string> words;
};
