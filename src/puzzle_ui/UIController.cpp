/*
 * Keeps the game screen's texts and hint controls in step with GameController. Nothing is cached
 * here: each refresh reads the controller again and writes to whichever widgets are assigned.
 * Start writes the hint prices once and sets the indicator and buttons, while the level caption
 * waits for OnNewLevelStarted or UpdateUI.
 */
#include "puzzle_ui/UIController.h"

#include <string>

#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/SceneSingleton.h"
#include "puzzle/GameController.h"

namespace Pelloran {

UIController* UIController::Instance() { return Engine::SceneSingleton<UIController>::Instance(); }

void UIController::Awake() { Engine::SceneSingleton<UIController>::Register(this); }

void UIController::OnDestroy() { Engine::SceneSingleton<UIController>::Unregister(this); }

void UIController::Start() {
    if (GameController* gc = GameController::Instance()) {
        if (auto* t = coinsPerHintText.Get()) t->text = std::to_string(gc->CoinCostPerHint());
        if (auto* t = coinsPerMultiHintText.Get()) t->text = std::to_string(gc->CoinCostPerMultiHint());
        if (auto* t = coinsPerTargetHintText.Get()) t->text = std::to_string(gc->CoinCostPerTargetHint());
    }
    UpdatePlayerSelectingHint();
    UpdateHintButtons();
}

void UIController::OnNewLevelStarted() { UpdateLevelCaption(); }

void UIController::UpdateUI() { UpdateLevelCaption(); }

void UIController::UpdatePlayerSelectingHint() {
    GameController* gc = GameController::Instance();
    // A missing controller counts as not selecting, so the icon returns to its normal colour and
    // the overlay is hidden.
    const bool selecting = gc && gc->PlayerSelectingHint();
    if (auto* icon = hintSelectIcon.Get()) icon->color = selecting ? hintSelectIconActiveColor : hintSelectIconNormalColor;
    if (auto* overlay = hintSelectOverlay.Get()) overlay->SetActive(selecting);
}

void UIController::UpdateHintButtons() {
    GameController* gc = GameController::Instance();
    // Without a controller the buttons are switched off, not left as they were.
    const bool available = gc && gc->HintsAvailable();
    for (Engine::Button* b : {hintButton.Get(), multiHintButton.Get(), targetHintButton.Get()})
        if (b) b->interactable = available;
}

// The task's name and the stage out of the task's stages ("ui_game_caption").
void UIController::UpdateLevelCaption() {
    auto* gc = GameController::Instance();
    auto* t = topBarLevelText.Get();
    // With no active level the old caption stays in place.
    if (!gc || !t || !gc->CurrentActiveLevel()) return;
    const auto& level = *gc->CurrentActiveLevel();
    const int area = Mivaro::UserData::Instance().stage.current_area_id;
    using Mivaro::StringManager;
    // The stage index counts from 0 and is shown from 1: levelIndex 2 in a category of 10 level
    // files gives "3" and "10".
    t->text = StringManager::FormatArgs(StringManager::Find("ui_game_caption"),
                                        {StringManager::GetTaskName(area, level.levelData->CategoryIndex),
                                         std::to_string(level.levelIndex + 1),
                                         std::to_string(level.categoryInfo->levelFiles.size())});
}

}  // namespace Pelloran
