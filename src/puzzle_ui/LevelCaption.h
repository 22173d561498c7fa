#pragma once
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "puzzle/PuzzleViews.h"

namespace Pelloran {

// The game screen's part of the menu controller until the menus exist: the caption with the
// task's name and the stage number out of the task's stages ("ui_game_caption").
class LevelCaption : public UIControllerView {
public:
    Engine::Ref<Engine::Text> caption;

    void OnNewLevelStarted() override { UpdateUI(); }
    void UpdateUI() override;
};

}  // namespace Pelloran
