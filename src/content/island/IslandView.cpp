/*
 * Stacks the island's layers and wires the controller to them. Siblings draw in creation order, so
 * the effect shows over the area and the dim over both; changing the order changes what covers
 * what.
 */
#include "content/UIFactory.h"
#include "content/island/Island.h"
#include "engine/ui/Canvas.h"
#include "island/ClearEffect.h"

namespace Content {

using namespace Engine;

Mivaro::AreaController* BuildIslandView(Transform* parent) {
    GameObject* island = UI::Fill("Island", parent);
    // Scenery only: the menus above take every touch.
    island->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* areaRoot = UI::Fill("AreaRoot", island->transform());
    GameObject* effect = UI::Node("ClearEffect", island->transform(), Place::Anchor(Anchor::CENTER).Size({0, 0}));
    effect->AddComponent<Mivaro::ClearEffect>();
    auto* dim = UI::Fill("IslandDim", island->transform())->AddComponent<Image>();
    dim->color = Style::Palette::LETTERBOX.WithAlpha(0);
    dim->raycastTarget = false;
    auto* controller = island->AddComponent<Mivaro::AreaController>();
    // The controller is given the area root and the effect, but not the dim.
    controller->SetRoot(areaRoot->transform());
    controller->SetClearEffect(effect);
    return controller;
}

}  // namespace Content
