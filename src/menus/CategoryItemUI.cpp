/*
 * Binds a pooled row of the task list to one task and sorts it into current, cleared or locked
 * from the saved position. Setup may run again on the same row, while Start hooks the levels
 * button once; a click hands over whatever Data the row holds at that moment.
 */
#include "menus/CategoryItemUI.h"

#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/GameObject.h"

namespace Pelloran {

void CategoryItemUI::Start() {
    ClickableListItem::Start();
    if (_levelsListening) return;
    if (auto* b = levelsButton.Get()) {
        b->onClick.AddListener(this, [this] { Engine::Invoke(OnLevelsClicked, Data); });
        _levelsListening = true;
    }
}

void CategoryItemUI::Setup(int areaId, int taskId, const std::shared_ptr<CategoryInfo>& categoryInfo) {
    using Mivaro::StringManager;
    _name = StringManager::GetTaskName(areaId, taskId);  // the text of "task_{area}_{task}"
    if (auto* t = categoryNameText.Get()) t->text = _name;
    const auto& stage = Mivaro::UserData::Instance().stage;
    const bool current = stage.current_area_id == areaId && stage.current_task == taskId;
    // With task 3 saved in this same area, task 2 is cleared, task 3 is current and task 4 is
    // locked.
    const bool cleared = stage.current_area_id >= areaId && stage.current_task > taskId;
    _state = current ? State::Current : cleared ? State::Cleared : State::Locked;
    if (auto* g = playIcon.Get()) g->SetActive(current);
    if (auto* g = completedIcon.Get()) g->SetActive(cleared);
    if (auto* g = lockedIcon.Get()) g->SetActive(!current && !cleared);
    if (auto* g = levelsButton.Get()) g->gameObject()->SetActive(current);
    if (auto* b = uiButton.Get()) b->interactable = current;
    // A null task leaves the graphics in the colour they had.
    if (categoryInfo)
        for (auto& r : coloredGraphics)
            if (auto* g = r.Get()) g->color = categoryInfo->color;
}

const char* CategoryItemUI::StateName(State state) {
    switch (state) {
        case State::Current: return "current";
        case State::Cleared: return "cleared";
        case State::Locked: break;
    }
    return "locked";
}

}  // namespace Pelloran
