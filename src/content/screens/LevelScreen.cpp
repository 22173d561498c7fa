#include "content/UIFactory.h"
#include "content/screens/Screens.h"
#include "engine/ui/Layout.h"

namespace Content {

using namespace Engine;

void BuildLevelScreen(Quarnell::Screen* screen, Pelloran::UIController* ui) {
    // The task's levels, three to a row below the top bar's area and task names.
    GameObject* grid = UI::Node("LevelList", screen->transform(),
                                Place::Anchor(Anchor::TOP).Pivot(Anchor::TOP).At({0, -300}).Size({960, 1300}));
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {290, 250};
    layout->spacing = {45, 40};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    layout->childAlignment = TextAnchor::UpperCenter;
    ui->levelListContainer = grid->transform();
}

}  // namespace Content
