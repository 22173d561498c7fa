#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Prefabs.h"
#include "puzzle/ActiveLevel.h"
#include "puzzle/CategoryInfo.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"
#include "puzzle_ui/WordBoard.h"
#include "puzzle_ui/WordBoardGrid.h"
#include "screens/UIAnimation.h"
#include "support/GameDirs.h"
#include "support/LevelBuilder.h"
#include "support/UITest.h"

// A canvas with a board area of 600 × 400, a game controller to credit coins (no word list, no
// views) and a fresh player record in a temporary directory. Levels come from the level builder
// (GameLevelNumber 1, so a level counts as not completed before any of the run is).
class BoardTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi_board");
        canvas = MakeCanvas();
        area = MakeRect("BoardArea", canvas->transform(), {240, 1000}, {600, 400});
        auto* g = Engine::GameObject::Create("GameController", nullptr, false);
        gc = g->AddComponent<Pelloran::GameController>();
        gc->wordFile = "";
        g->SetActive(true);
    }
    void TearDown() override {
        UITest::TearDown();
        dirs.reset();
    }

    // The game's grid board in the area, initialised, one frame on.
    Pelloran::WordBoardGrid* MakeGrid() {
        Pelloran::WordBoardGrid* grid = Content::BuildWordBoardGrid(area);
        grid->Initialize();
        Step();
        return grid;
    }

    static Pelloran::ActiveLevel Level(const std::string& json, Engine::Color color = Engine::Color::Hex("#27AE60"),
                                       int gameLevelNumber = 1) {
        return Support::PlayableLevel(json, color, gameLevelNumber);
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

    std::unique_ptr<Support::GameDirs> dirs;
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* area = nullptr;
    Pelloran::GameController* gc = nullptr;
};
