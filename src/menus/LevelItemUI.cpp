/*
 * Binds a list item to one level of a task and rebuilds its texts, icons, colours and tappability
 * from the saved position on each Setup. The level's data may be null: the item then keeps its
 * number and state but has no letters.
 */
#include "menus/LevelItemUI.h"

#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Utf8.h"

namespace Pelloran {

namespace {
// "A B C": the letters apart, so each reads as one wheel letter.
std::string Spaced(const std::string& letters) {
    std::string out;
    // Next moves i on by one UTF-8 character, so the loop has no step of its own and a multi-byte
    // letter stays whole.
    for (size_t i = 0; i < letters.size();) {
        if (!out.empty()) out += ' ';
        Engine::Utf8::Append(out, Engine::Utf8::Next(letters, i));
    }
    return out;
}
}  // namespace

void LevelItemUI::Setup(int areaId, int taskId, int stageIndex, const LevelData* levelData, Engine::Color taskColor) {
    const auto& stage = Mivaro::UserData::Instance().stage;
    const bool current =
        stage.current_area_id == areaId && stage.current_task == taskId && stage.current_stage_index == stageIndex;
    const bool cleared = stage.IsStageCleared(areaId, taskId, stageIndex);
    // Current wins over cleared, so a stage that is both shows the play icon and takes taps.
    _state = current ? State::Current : cleared ? State::Cleared : State::Locked;
    _stageIndex = stageIndex;
    _letters = levelData ? levelData->Letters() : "";
    if (auto* t = numberText.Get()) t->text = std::to_string(stageIndex + 1);
    if (auto* t = levelPreviewText.Get()) t->text = Spaced(_letters);
    if (auto* g = playIcon.Get()) g->SetActive(current);
    if (auto* g = completedIcon.Get()) g->SetActive(!current && cleared);
    if (auto* g = lockedIcon.Get()) g->SetActive(!current && !cleared);
    if (auto* b = uiButton.Get()) b->interactable = current;
    for (auto& r : coloredGraphics)
        if (auto* g = r.Get()) g->color = _state == State::Locked ? lockedColor : taskColor;
}

const char* LevelItemUI::StateName(State state) {
    switch (state) {
        case State::Current: return "current";
        case State::Cleared: return "cleared";
        case State::Locked: break;
    }
    return "locked";
}

}  // namespace Pelloran
