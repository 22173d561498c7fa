#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/UserData.h"
#include "platform/OsBridge.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/CategoryInfo.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"
#include "puzzle_ui/WordBoard.h"
#include "screens/UIAnimation.h"
#include "support/UITest.h"

// A canvas with a board area of 600 × 400, a game controller to credit coins (no word list, no
// views) and a fresh player record in a temporary directory.
class BoardTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  ("wi_board_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Platform::OsBridge::SetWritablePath(dataDir);
        Mivaro::UserData::Reload();
        canvas = MakeCanvas();
        area = MakeRect("BoardArea", canvas->transform(), {240, 1000}, {600, 400});
        auto* g = Engine::GameObject::Create("GameController", nullptr, false);
        gc = g->AddComponent<Pelloran::GameController>();
        gc->wordFile = "";
        g->SetActive(true);
    }
    void TearDown() override {
        UITest::TearDown();
        Mivaro::UserData::Reload();
        std::filesystem::remove_all(dataDir);
    }

    // A level from its file text; GameLevelNumber 1 as the stage catalogue sets it, so it counts
    // as not completed before any level of the run is completed.
    static Pelloran::ActiveLevel Level(const std::string& json, Engine::Color color = Engine::Color::Hex("#27AE60"),
                                       int gameLevelNumber = 1) {
        Pelloran::ActiveLevel level;
        level.categoryInfo = std::make_shared<Pelloran::CategoryInfo>();
        level.categoryInfo->color = color;
        level.levelData = std::make_shared<Pelloran::LevelData>(json);
        level.levelData->GameLevelNumber = gameLevelNumber;
        level.levelSaveData = std::make_shared<Pelloran::LevelSaveData>(*level.levelData);
        return level;
    }
    static const Pelloran::WordData& Word(const Pelloran::ActiveLevel& level, const std::string& text) {
        for (auto& w : level.levelData->Words())
            if (w.Word == text) return w;
        throw std::runtime_error("no word " + text);
    }

    static int Animations(Pelloran::WordBoardCell* cell) {
        int n = 0;
        for (Engine::GameObject* g : {cell->gameObject(), cell->letterText->gameObject(), cell->letterBackground->gameObject()})
            for (auto* a : g->GetComponents<Pelloran::UIAnimation>())
                if (!a->isDestroyed) ++n;
        return n;
    }
    static float TextAlpha(Pelloran::WordBoardCell* cell) { return cell->letterText->color.a; }
    static bool BackgroundShown(Pelloran::WordBoardCell* cell) { return cell->letterBackground->gameObject()->activeSelf(); }

    void StepSeconds(float seconds, float frame = 1.0f / 60.0f) {
        SetFrameTime(frame);
        const int frames = int(seconds / frame + 0.5f);
        Step(frames);
    }

    std::filesystem::path dataDir;
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* area = nullptr;
    Pelloran::GameController* gc = nullptr;
};
