/*
 * Fills the caption from the current area and the active level, and leaves the old text standing
 * while the controller, the text or an active level is missing.
 */
#include "puzzle_ui/LevelCaption.h"

#include <string>

#include "core/StringManager.h"
#include "core/UserData.h"
#include "puzzle/GameController.h"

namespace Pelloran {

void LevelCaption::UpdateUI() {
    auto* gc = GameController::Instance();
    auto* t = caption.Get();
    if (!gc || !t || !gc->CurrentActiveLevel()) return;
    const auto& level = *gc->CurrentActiveLevel();
    const int area = Mivaro::UserData::Instance().stage.current_area_id;
    using Mivaro::StringManager;
    // levelIndex counts from 0: index 4 in a task of 20 files gives 5 and 20.
    t->text = StringManager::FormatArgs(StringManager::Find("ui_game_caption"),
                                        {StringManager::GetTaskName(area, level.levelData->CategoryIndex),
                                         std::to_string(level.levelIndex + 1),
                                         std::to_string(level.categoryInfo->levelFiles.size())});
}

}  // namespace Pelloran
