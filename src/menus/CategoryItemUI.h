#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "puzzle/CategoryInfo.h"
#include "menus/ClickableListItem.h"

namespace Pelloran {

// One task's row in the task list: its name, an icon for its state (play, cleared or locked) and
// the task colour. Only the current task's row takes taps; it also shows the button to its level
// list.
class CategoryItemUI : public ClickableListItem {
public:
    enum class State { Current, Cleared, Locked };

    Engine::Ref<Engine::Text> categoryNameText;
    Engine::Ref<Engine::GameObject> playIcon;
    Engine::Ref<Engine::GameObject> lockedIcon;
    Engine::Ref<Engine::GameObject> completedIcon;
    std::vector<Engine::Ref<Engine::Graphic>> coloredGraphics;
    // The small "levels" button of the current task's row and its action (with the row's Data).
    Engine::Ref<Engine::Button> levelsButton;
    Engine::Action<const std::any&> OnLevelsClicked;

    // Fills the row for task `taskId` of area `areaId` against the saved position.
    void Setup(int areaId, int taskId, const std::shared_ptr<CategoryInfo>& categoryInfo);

    State RowState() const { return _state; }
    static const char* StateName(State state);
    const std::string& Name() const { return _name; }

protected:
    void Start() override;

private:
    State _state = State::Locked;
    std::string _name;
    bool _levelsListening = false;
};

}  // namespace Pelloran
