#pragma once
#include <memory>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "island/AreaController.h"

// The island's templates and scene parts. Content.cpp registers the area templates.
namespace Content {

// The area template "Prefab/Area/area_{areaId}", laid out from assets/Island/area_N/layout.json:
// the background, then one task object per entry ("Task00", …) with its default and result
// drawings. A missing or bad layout is logged and the area shows its background only (or nothing).
Engine::GameObject* BuildArea(int areaId, Engine::Transform* parent);

// The task objects' animations: "On" pops in with a slight overshoot and fades in (0.6 s), "Off"
// shrinks and fades out; "Idle" holds the object at rest.
std::shared_ptr<const Engine::AnimatorController> TaskObjectAnimations();

// "Prefab/AreaClear": the finished area's name in a card with OK, over a dimmed backdrop.
Engine::GameObject* BuildAreaClear(Engine::Transform* parent);
// "Prefab/ClearedArea": the list of finished areas, a row each with the area's name and a small
// picture of it finished, and a close button.
Engine::GameObject* BuildClearedAreaList(Engine::Transform* parent);

// The island behind the home screen's menus: the current area and the clear effect, with the
// AreaController that shows them, and a dim over them ("IslandDim", clear until a screen asks
// for it). Stretched over `parent`.
Mivaro::AreaController* BuildIslandView(Engine::Transform* parent);

}  // namespace Content
