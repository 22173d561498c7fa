/*
 * Drives the menus from the play button through the task and level lists to the game screen, and
 * keeps the top bar, background and hint buttons in step. The lists are rebuilt from the saved
 * position, not patched: a rebuild returns the pooled rows, takes them again and sets their
 * handlers anew. Row clicks come back through OnCategorySelected or OnLevelsSelected, which record
 * the task before the next screen is asked for. Start makes the pools before the first rebuild and
 * hooks the screen events last; from then on those events drive the bar and refresh the level
 * list.
 */
#include "menus/UIController.h"

#include "puzzle_ui/WordBoard.h"

#include <string>

#include "core/StringManager.h"
#include "core/UserData.h"
#include "dialogs/SafeButton.h"
#include "engine/GameObject.h"
#include "engine/SceneSingleton.h"
#include "engine/ui/Canvas.h"
#include "puzzle/GameController.h"
#include "puzzle/StageCache.h"
#include "core/DailyDateText.h"
#include "screens/ScreenManager.h"
#include "screens/UIAnimation.h"

namespace Pelloran {

namespace {
constexpr int POOL_INITIAL_SIZE = 1;
// These ids are compared with the ones the screen manager reports, so they must match its screens.
// The home screen's id is asked of the manager instead.
const std::string PACK_SCREEN = "pack";
const std::string GAME_SCREEN = "game";
const std::string LEVEL_SCREEN = "level";

int SavedArea() { return Mivaro::UserData::Instance().stage.current_area_id; }
}  // namespace

UIController* UIController::Instance() { return Engine::SceneSingleton<UIController>::Instance(); }

void UIController::Awake() { Engine::SceneSingleton<UIController>::Register(this); }

void UIController::OnDestroy() { Engine::SceneSingleton<UIController>::Unregister(this); }

// A null button clears the reference, after which ShowIslandButton does nothing.
void UIController::SetIslandButton(Mivaro::SafeButton* button) {
    _islandButton = button ? button->gameObject() : nullptr;
}

void UIController::Start() {
    auto* screens = Quarnell::ScreenManager::Instance();
    const std::string current = screens ? screens->CurrentScreenId() : "";
    // The switch events are hooked only at the end of Start, so the button's first state is worked
    // out here by the same rule: home screen and a saved area above 1. No current screen yet
    // counts as home.
    ShowIslandButton(SavedArea() > 1 && (current.empty() || (screens && current == screens->HomeScreenId())));

    // The pools must exist before UpdateUI below, which takes the pack item and its rows from
    // them.
    packItemUIPool = ObjectPool(packItemUIPrefab, POOL_INITIAL_SIZE,
                                ObjectPool::CreatePoolContainer(transform(), "pack_item_pool_container"));
    categoryItemUIPool = ObjectPool(categoryItemUI, POOL_INITIAL_SIZE,
                                    ObjectPool::CreatePoolContainer(transform(), "category_item_pool_container"));
    levelItemUIPool = ObjectPool(levelItemUIPrefab, POOL_INITIAL_SIZE,
                                 ObjectPool::CreatePoolContainer(transform(), "level_item_pool_container"));

    GameController* gc = GameController::Instance();
    // A level may already be running when the menus start; its task is taken over so that the
    // caption has one to count stages from.
    if (gc && gc->CurrentActiveLevel()) selectedCategoryInfo = gc->CurrentActiveLevel()->categoryInfo;
    if (gc) {
        if (auto* t = coinsPerHintText.Get()) t->text = std::to_string(gc->CoinCostPerHint());
        if (auto* t = coinsPerMultiHintText.Get()) t->text = std::to_string(gc->CoinCostPerMultiHint());
        if (auto* t = coinsPerTargetHintText.Get()) t->text = std::to_string(gc->CoinCostPerTargetHint());
    }
    UpdatePlayerSelectingHint();
    UpdateHintButtons();
    UpdateUI();
    if (auto* p = playButton.Get()) p->SetActive(true);

    // The top bar's parts wait hidden until a screen asks for them.
    for (Engine::GameObject* g : {topBarBackButton.Get(), topBarPackText ? topBarPackText->gameObject() : nullptr,
                                  topBarCategoryText ? topBarCategoryText->gameObject() : nullptr,
                                  topBarLevelText ? topBarLevelText->gameObject() : nullptr})
        if (g) {
            // The fades work on alpha, so each part gets a CanvasGroup if it lacks one and starts
            // at 0, the value its first fade-in starts from.
            auto* group = g->GetComponent<Engine::CanvasGroup>();
            if (!group) group = g->AddComponent<Engine::CanvasGroup>();
            group->alpha = 0;
        }
    // Alpha 0 only hides the button; taps are switched off separately.
    EnableBackButton(false);
    if (current.empty() || current == PACK_SCREEN || (screens && current == screens->HomeScreenId())) SetBackground(0);

    if (screens) {
        screens->OnShowingScreen.AddListener(this, [this](const std::string& id) { OnScreenShowing(id); });
        screens->OnSwitchingScreens.AddListener(
            this, [this](const std::string& from, const std::string& to) { OnSwitchingScreens(from, to); });
    }
}

void UIController::UpdateUI() {
    if (auto* t = playButtonText.Get()) t->text = Mivaro::StringManager::Find("ui_play");
    UpdatePackListItems();
}

void UIController::UpdatePackListItems() {
    // Both pools are emptied before anything is taken, so the old pack item and rows can serve
    // again. _packItem is reset as well and stays empty if the pool yields no usable item.
    packItemUIPool.ReturnAllObjectsToPool();
    categoryItemUIPool.ReturnAllObjectsToPool();
    _packItem.Reset();
    Engine::GameObject* g = packItemUIPool.GetObject(true, packListContainer.Get());
    auto* pack = g ? g->GetComponent<PackItemUI>() : nullptr;
    if (!pack) return;
    pack->Setup(categoryItemUIPool);
    Engine::Ref<UIController> self(this);
    // The handlers hold a Ref and test it on each click, so a click that comes when the controller
    // can no longer be reached does nothing.
    pack->OnCategorySelected = [self](const std::shared_ptr<CategoryInfo>& task) {
        if (auto* ui = self.Get()) ui->OnCategorySelected(task);
    };
    pack->OnLevelsSelected = [self](const std::shared_ptr<CategoryInfo>& task) {
        if (auto* ui = self.Get()) ui->OnLevelsSelected(task);
    };
    _packItem = pack;
}

void UIController::OnMainScreenPlayClicked() {
    // A saved task the catalogue cannot list (a stage asset that cannot be read, a damaged save)
    // would leave the list without a row to tap: the game controller says so or plays what it can.
    const auto& stage = Mivaro::UserData::Instance().stage;
    // Valid tasks run from 0 to size - 1: with five tasks, a saved 5 or -1 takes this branch, and
    // an area without tasks does so for any value.
    if (stage.current_task < 0 || stage.current_task >= int(StageCache::GetOrLoad(stage.current_area_id).size())) {
        GameController* gc = GameController::Instance();
        if (!gc) return;
        gc->StartLevel();
        // The game screen is shown only if the controller has an active level after the start;
        // otherwise the player stays on the current screen.
        if (gc->CurrentActiveLevel())
            if (auto* m = Quarnell::ScreenManager::Instance()) m->Show(GAME_SCREEN);
        return;
    }
    if (auto* m = Quarnell::ScreenManager::Instance()) m->Show(PACK_SCREEN);
}

void UIController::OnCategorySelected(const std::shared_ptr<CategoryInfo>& categoryInfo) {
    if (!categoryInfo) return;
    selectedCategoryInfo = categoryInfo;
    // The level starts before the screen is shown, because the switch to the game screen writes
    // the caption from the controller's state. StartLevel is not told which task was tapped: it
    // goes by the saved position, and the rows let only the current task through.
    if (auto* gc = GameController::Instance()) gc->StartLevel();
    if (auto* m = Quarnell::ScreenManager::Instance()) m->Show(GAME_SCREEN);
}

void UIController::OnLevelsSelected(const std::shared_ptr<CategoryInfo>& categoryInfo) {
    if (!categoryInfo) return;
    _levelListTask = categoryInfo;
    // The rows need the task's position in the area, which the task itself does not give here, so
    // it is looked up by pointer identity. If the catalogue does not hold this very object, the
    // index stays -1 and the list comes out empty.
    _levelListTaskIndex = -1;
    const auto& tasks = StageCache::GetOrLoad(SavedArea());
    for (size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].task == categoryInfo) _levelListTaskIndex = int(i);
    UpdateLevelListItems();
    if (auto* m = Quarnell::ScreenManager::Instance()) m->Show(LEVEL_SCREEN);
}

void UIController::UpdateLevelListItems() {
    levelItemUIPool.ReturnAllObjectsToPool();
    _levelItems.clear();
    if (!_levelListTask || _levelListTaskIndex < 0) return;
    const int area = SavedArea();
    const auto& levels = _levelListTask->LevelDatas;
    // The number of items follows levelFiles, while LevelDatas may be shorter. With 10 files and 6
    // loaded levels, items 7 to 10 still appear with their numbers but without letters.
    for (int i = 0; i < int(_levelListTask->levelFiles.size()); ++i) {
        Engine::GameObject* g = levelItemUIPool.GetObject(true, levelListContainer.Get());
        auto* item = g ? g->GetComponent<LevelItemUI>() : nullptr;
        if (!item) continue;
        // Puts the item behind those already placed, so the order on screen follows the stage
        // index whatever order the pool hands them out in.
        g->transform()->SetAsLastSibling();
        item->Setup(area, _levelListTaskIndex, i, size_t(i) < levels.size() ? levels[size_t(i)].get() : nullptr,
                    _levelListTask->color);
        item->Index = i;
        // Holds the shared_ptr itself; the any_cast in the handler below must name exactly this
        // type or the tap is ignored.
        item->Data = _levelListTask;
        // Only the current level takes taps, and it is the saved stage that starts.
        item->OnListItemClicked = [self = Engine::Ref<UIController>(this)](int, const std::any& data) {
            const auto* task = std::any_cast<std::shared_ptr<CategoryInfo>>(&data);
            if (auto* ui = self.Get(); ui && task) ui->OnCategorySelected(*task);
        };
        _levelItems.emplace_back(item);
    }
}

void UIController::OnNewLevelStarted() {
    // The task is set first because the caption reads its number of stages. UpdateUI then rebuilds
    // the task list, as the saved position may have moved on since it was last filled.
    if (auto* gc = GameController::Instance(); gc && gc->CurrentActiveLevel())
        selectedCategoryInfo = gc->CurrentActiveLevel()->categoryInfo;
    UpdateLevelCaption();
    SetBackground(BACKGROUND_ALPHA_IN_PLAY);
    UpdateUI();
}

void UIController::SetBackground(float alpha) {
    // Only the alpha changes; the image keeps its colour.
    if (auto* image = backgroundImage.Get()) image->color = image->color.WithAlpha(alpha);
}

void UIController::OnScreenShowing(const std::string& screenId) {
    auto* screens = Quarnell::ScreenManager::Instance();
    if (screenId == PACK_SCREEN || (screens && screenId == screens->HomeScreenId())) {
        SetBackground(0);
        if (auto* p = playButton.Get()) p->SetActive(true);
    }
    // The level list follows the saved position each time it shows.
    if (screenId == LEVEL_SCREEN) UpdateLevelListItems();
}

// A null element is skipped, so callers can pass parts the scene does not set.
void UIController::PlayTopBarAnimation(Engine::GameObject* element, float from, float to) {
    if (!element) return;
    Quarnell::UIAnimation* fade = Quarnell::UIAnimation::Alpha(element, from, to, topBarAnimDuration);
    if (!fade) return;
    fade->style = Quarnell::UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    fade->Play();
}

void UIController::OnSwitchingScreens(const std::string& from, const std::string& to) {
    auto* screens = Quarnell::ScreenManager::Instance();
    // Without a screen manager "main" stands in as the home id.
    const std::string home = screens ? screens->HomeScreenId() : "main";
    ShowIslandButton(to == home && SavedArea() > 1);

    Engine::GameObject* back = topBarBackButton.Get();
    // The two blocks for the back button run in this order on purpose. Going from home straight to
    // a level, the first enables the button and the second disables it again, so it ends disabled.
    // Going from a level to home, the first disables it and the "to != home" test keeps the second
    // from undoing that.
    if (to == home) {
        // Hidden on the home screen, it must not take the taps meant for the buttons below it.
        EnableBackButton(false);
        PlayTopBarAnimation(back, 1, 0);
    } else if (from == home) {
        EnableBackButton(true);
        PlayTopBarAnimation(back, 0, 1);
    }
    // The game screen has its own back button: the top bar's steps aside while a level is played
    // (entered from the task list or from the level list).
    if (to == GAME_SCREEN) {
        EnableBackButton(false);
        PlayTopBarAnimation(back, 1, 0);
    } else if (from == GAME_SCREEN && to != home) {
        EnableBackButton(true);
        PlayTopBarAnimation(back, 0, 1);
    }

    Engine::GameObject* packText = topBarPackText ? topBarPackText->gameObject() : nullptr;
    Engine::GameObject* categoryText = topBarCategoryText ? topBarCategoryText->gameObject() : nullptr;
    if (to == LEVEL_SCREEN) {
        // The names come from the saved position, not from the chosen task; they agree because
        // only the current task's row shows the levels button.
        const auto& stage = Mivaro::UserData::Instance().stage;
        if (auto* t = topBarPackText.Get()) t->text = Mivaro::StringManager::GetAreaName(stage.current_area_id);
        if (auto* t = topBarCategoryText.Get())
            t->text = Mivaro::StringManager::GetTaskName(stage.current_area_id, stage.current_task);
        PlayTopBarAnimation(packText, 0, 1);
        PlayTopBarAnimation(categoryText, 0, 1);
    } else if (from == LEVEL_SCREEN) {
        PlayTopBarAnimation(packText, 1, 0);
        PlayTopBarAnimation(categoryText, 1, 0);
    }

    Engine::GameObject* levelText = topBarLevelText ? topBarLevelText->gameObject() : nullptr;
    // The text is written before the fade begins, so the caption of an earlier level does not fade
    // in.
    if (to == GAME_SCREEN) {
        UpdateLevelCaption();
        PlayTopBarAnimation(levelText, 0, 1);
    } else if (from == GAME_SCREEN) {
        PlayTopBarAnimation(levelText, 1, 0);
    }
}

void UIController::UpdatePlayerSelectingHint() {
    GameController* gc = GameController::Instance();
    // Without a game controller this counts as not selecting: the icon goes back to its normal
    // colour and the overlay is hidden.
    const bool selecting = gc && gc->PlayerSelectingHint();
    if (auto* icon = hintSelectIcon.Get()) icon->color = selecting ? hintSelectIconActiveColor : hintSelectIconNormalColor;
    if (auto* overlay = hintSelectOverlay.Get()) overlay->SetActive(selecting);
    // In target mode the keyboard's stops on the board are its hidden cells.
    if (gc)
        for (Engine::Object* view : {static_cast<Engine::Object*>(gc->wordBoardGrid.Get()), static_cast<Engine::Object*>(gc->wordBoardList.Get())})
            if (auto* board = dynamic_cast<WordBoard*>(view)) board->SetTargetFocus(selecting);
}

void UIController::UpdateHintButtons() {
    GameController* gc = GameController::Instance();
    // Without a game controller all three buttons are disabled.
    const bool available = gc && gc->HintsAvailable();
    for (Engine::Button* b : {hintButton.Get(), multiHintButton.Get(), targetHintButton.Get()})
        if (b) b->interactable = available;
}

// The task's name, the saved stage (from 1) and the task's number of stages; for a daily level,
// its date ("ui_daily_caption"); for a ladder level, its rung ("ui_ladder_caption").
void UIController::UpdateLevelCaption() {
    auto* t = topBarLevelText.Get();
    // A ladder level is tested first, then a daily one, and each returns, so the saved stage is
    // used only when neither applies. The rung counts from 0 and is shown from 1: rung 0 reads as
    // 1.
    if (const auto* gc = GameController::Instance(); t && gc && gc->CurrentLadderLevel()) {
        t->text = Mivaro::StringManager::FormatArgs(Mivaro::StringManager::Find("ui_ladder_caption"),
                                                    {std::to_string(int64_t{*gc->CurrentLadderLevel()} + 1)});
        return;
    }
    if (const auto* gc = GameController::Instance(); t && gc && gc->CurrentDailyDate()) {
        t->text = Mivaro::StringManager::FormatArgs(Mivaro::StringManager::Find("ui_daily_caption"),
                                                    {DailyDateText(*gc->CurrentDailyDate())});
        return;
    }
    // With no task known yet, the caption keeps its previous text.
    if (!t || !selectedCategoryInfo) return;
    const auto& stage = Mivaro::UserData::Instance().stage;
    using Mivaro::StringManager;
    // Stage index 4 of a task with 12 files gives 5 and 12. The index is widened to 64 bits before
    // the 1 is added, so even the largest 32-bit value does not overflow.
    t->text = StringManager::FormatArgs(LEVEL_CAPTION_FORMAT,
                                        {StringManager::GetTaskName(stage.current_area_id, stage.current_task),
                                         std::to_string(int64_t{stage.current_stage_index} + 1),
                                         std::to_string(selectedCategoryInfo->levelFiles.size())});
}

std::string UIController::LevelCaption() const {
    const auto* t = topBarLevelText.Get();
    return t ? t->text : "";
}

void UIController::EnableBackButton(bool enabled) {
    // Both switches are set together: interactable governs the button itself, blocksRaycasts
    // whether its group catches taps that should reach what lies below.
    if (auto* b = _backButton.Get()) {
        b->interactable = enabled;
        if (auto* group = b->GetComponent<Engine::CanvasGroup>()) group->blocksRaycasts = enabled;
    }
}

void UIController::ShowIslandButton(bool shown) {
    if (auto* g = _islandButton.Get()) g->SetActive(shown);
}

PackItemUI* UIController::PackItem() const { return _packItem.Get(); }

std::vector<LevelItemUI*> UIController::LevelItems() const {
    std::vector<LevelItemUI*> items;
    // Items that are gone or inactive are left out, so the result can be shorter than _levelItems
    // and a position in it need not equal the stage index; use StageIndex for that.
    for (const auto& r : _levelItems)
        if (auto* item = r.Get(); item && item->gameObject()->activeSelf()) items.push_back(item);
    return items;
}

}  // namespace Pelloran
