#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "puzzle/LevelData.h"
#include "menus/ClickableListItem.h"

namespace Pelloran {

// One level of a task in the level list: its number, its wheel letters and its state from the
// saved position (cleared, current or locked). Only the current level takes taps.
class LevelItemUI : public ClickableListItem {
public:
    enum class State { Current, Cleared, Locked };

    Engine::Ref<Engine::Text> numberText;
    // The level's wheel letters.
    Engine::Ref<Engine::Text> levelPreviewText;
    Engine::Ref<Engine::GameObject> playIcon;
    Engine::Ref<Engine::GameObject> lockedIcon;
    Engine::Ref<Engine::GameObject> completedIcon;
    // Graphics in the task colour while the level is cleared or current, grey while locked.
    std::vector<Engine::Ref<Engine::Graphic>> coloredGraphics;
    Engine::Color lockedColor = Engine::Color::Hex("#BDC3C7");

    // Fills the item for stage `stageIndex` of task `taskId` of area `areaId`.
    void Setup(int areaId, int taskId, int stageIndex, const LevelData* levelData, Engine::Color taskColor);

    State ItemState() const { return _state; }
    static const char* StateName(State state);
    int StageIndex() const { return _stageIndex; }
    const std::string& Letters() const { return _letters; }

private:
    State _state = State::Locked;
    int _stageIndex = 0;
    std::string _letters;
};

}  // namespace Pelloran
