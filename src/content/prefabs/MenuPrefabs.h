#pragma once
#include "engine/GameObject.h"
#include "engine/Transform.h"

// The templates of the menus' list items; the menu controller's pools build them.
namespace Content {

// The task list: the area's name on a header in the task colour above a column of task rows.
Engine::GameObject* BuildPackItemUI(Engine::Transform* parent);
// One task row: a white bar with a stripe in the task colour, the task's name, its state icon and,
// on the current task, the small button to its level list.
Engine::GameObject* BuildCategoryItemUI(Engine::Transform* parent);
// One level tile of the level list: its number on a disc in the task colour, its wheel letters,
// its state icon.
Engine::GameObject* BuildLevelItemUI(Engine::Transform* parent);

}  // namespace Content
