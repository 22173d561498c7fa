#pragma once
#include <any>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "puzzle/CategoryInfo.h"
#include "menus/CategoryItemUI.h"
#include "puzzle_ui/ObjectPool.h"

namespace Pelloran {

// The task list of the saved area: its name as the header and one row per task not yet cleared,
// the current one first. The header takes the colour of the last task listed.
class PackItemUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> displayNameText;
    Engine::Ref<Engine::Transform> categoryListContainer;
    std::vector<Engine::Ref<Engine::Graphic>> coloredGraphics;
    Engine::Action<const std::shared_ptr<CategoryInfo>&> OnCategorySelected;
    // The current task's "levels" button.
    Engine::Action<const std::shared_ptr<CategoryInfo>&> OnLevelsSelected;

    // Rebuilds the rows from the stage catalogue and the saved position, taking rows from the pool.
    void Setup(ObjectPool& categoryItemPool);
    // Raises OnCategorySelected with `data` as a task (none when it holds something else).
    void OnCategoryListItemClicked(int categoryIndex, const std::any& data);

    // The rows listed, in order.
    std::vector<CategoryItemUI*> Rows() const;
    Engine::Color HeaderColor() const { return _color; }

private:
    std::vector<Engine::Ref<CategoryItemUI>> _rows;
    Engine::Color _color = Engine::Color::White();
};

}  // namespace Pelloran
