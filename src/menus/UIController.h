#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/CategoryInfo.h"
#include "puzzle/PuzzleViews.h"
#include "menus/LevelItemUI.h"
#include "puzzle_ui/ObjectPool.h"
#include "menus/PackItemUI.h"

namespace Mivaro {
class SafeButton;
}

namespace Pelloran {

// The menu controller: the task list of the saved area on screen "pack" and the level list of
// the current task on screen "level", Play -> "pack" -> current task -> "game", the top bar's back
// button and captions in step with the screens, the island dim behind play, the hint prices and
// the target-hint indicator, and the island button (home screen only, from area 2 on).
class UIController : public UIControllerView {
public:
    // The scene's single instance (recorded on creation, else found in the loaded scene).
    static UIController* Instance();

    // The caption of a level in the top bar: task name, stage number, stages of the task.
    static constexpr const char* LEVEL_CAPTION_FORMAT = "{0}({1}/{2})";
    // The island's opacity behind a level being played: 100/255.
    static constexpr float BACKGROUND_ALPHA_IN_PLAY = 100.0f / 255.0f;

    // Set on the scene.
    Engine::Ref<Engine::GameObject> playButton;
    Engine::Ref<Engine::Text> playButtonText;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Prefab packItemUIPrefab;
    Engine::Prefab categoryItemUI;
    Engine::Prefab levelItemUIPrefab;
    Engine::Ref<Engine::Transform> packListContainer;
    // Parent of the level items on screen "level".
    Engine::Ref<Engine::Transform> levelListContainer;
    Engine::Ref<Engine::Text> coinsPerHintText;
    Engine::Ref<Engine::Text> coinsPerMultiHintText;
    Engine::Ref<Engine::Text> coinsPerTargetHintText;
    Engine::Color hintSelectIconNormalColor = Engine::Color::White();
    Engine::Color hintSelectIconActiveColor = Engine::Color::White();
    // Target-hint mode: the indicator takes the active colour and the overlay shows.
    Engine::Ref<Engine::Image> hintSelectIcon;
    Engine::Ref<Engine::GameObject> hintSelectOverlay;
    Engine::Ref<Engine::Button> hintButton;
    Engine::Ref<Engine::Button> multiHintButton;
    Engine::Ref<Engine::Button> targetHintButton;
    Engine::Ref<Engine::GameObject> topBarBackButton;
    Engine::Ref<Engine::Text> topBarPackText;
    Engine::Ref<Engine::Text> topBarCategoryText;
    Engine::Ref<Engine::Text> topBarLevelText;
    float topBarAnimDuration = 0.35f;
    void SetBackButton(Engine::Button* button) { _backButton = button; }
    void SetIslandButton(Mivaro::SafeButton* button);

    ObjectPool packItemUIPool;
    ObjectPool categoryItemUIPool;
    ObjectPool levelItemUIPool;
    std::shared_ptr<CategoryInfo> selectedCategoryInfo;

    // Play caption and task list.
    void UpdateUI() override;
    void OnNewLevelStarted() override;
    void UpdatePlayerSelectingHint() override;
    void UpdateHintButtons() override;
    // Play on the home screen: the task list.
    void OnMainScreenPlayClicked();
    void OnScreenShowing(const std::string& screenId);
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    // The current task's row was tapped: its saved stage starts on screen "game".
    void OnCategorySelected(const std::shared_ptr<CategoryInfo>& categoryInfo);
    // The "levels" button of the current task's row: its levels on screen "level".
    void OnLevelsSelected(const std::shared_ptr<CategoryInfo>& categoryInfo);

    // What the menus show, for scripted play and tests.
    PackItemUI* PackItem() const;
    std::vector<LevelItemUI*> LevelItems() const;
    Engine::Button* BackButton() const { return _backButton.Get(); }
    // The level caption as it reads in the top bar ("" before a level starts).
    std::string LevelCaption() const;

protected:
    void Awake() override;
    // Builds the pools, writes the hint prices, fills the menus and follows the screen manager.
    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePackListItems();
    void UpdateLevelListItems();
    void SetBackground(float alpha);
    // Fades an element from one opacity to another over topBarAnimDuration, easing out.
    void PlayTopBarAnimation(Engine::GameObject* element, float from, float to);
    void UpdateLevelCaption();
    void ShowIslandButton(bool shown);
    // The top bar's back button takes taps (and clicks) or lets them through.
    void EnableBackButton(bool enabled);

    Engine::Ref<Engine::Button> _backButton;
    Engine::Ref<Engine::GameObject> _islandButton;
    Engine::Ref<PackItemUI> _packItem;
    std::vector<Engine::Ref<LevelItemUI>> _levelItems;
    // The task whose levels the level screen lists.
    std::shared_ptr<CategoryInfo> _levelListTask;
    int _levelListTaskIndex = -1;
};

}  // namespace Pelloran
