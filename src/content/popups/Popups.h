#pragma once
#include "engine/Transform.h"
#include "puzzle_ui/LevelCompletePopup.h"
#include "puzzle_ui/NotEnoughCoinsPopup.h"

// The popups of the Home scene; each is built inactive under the popup manager's object.
namespace Content {

// "level_complete": the stage result over a dim, zooming in with a slight overshoot.
Pelloran::LevelCompletePopup* BuildLevelCompletePopup(Engine::Transform* parent);

// "not_enough_coins": how many coins a hint is missing, over a dim, zooming in.
Pelloran::NotEnoughCoinsPopup* BuildNotEnoughCoinsPopup(Engine::Transform* parent);

}  // namespace Content
