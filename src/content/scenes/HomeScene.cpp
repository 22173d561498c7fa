#include "content/scenes/HomeScene.h"

#include "ads/MobileAdsManager.h"
#include "content/UIFactory.h"
#include "content/dialogs/QuitQuestion.h"
#include "content/scenes/SceneRoot.h"
#include "island/ClearedAreaListWindow.h"
#include "puzzle/GameController.h"
#include "menus/UIController.h"
#include "popups/LevelCompletePopup.h"
#include "popups/SettingsPopup.h"
#include "content/island/Island.h"
#include "content/popups/PopupTable.h"
#include "content/popups/Popups.h"
#include "content/prefabs/AudioPrefabs.h"
#include "content/prefabs/MenuPrefabs.h"
#include "content/scenes/SceneMusicChoice.h"
#include "content/screens/Screens.h"
#include "core/ResourcePath.h"
#include "dialogs/CanvasScaleFitter.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/KeyShortcut.h"
#include "screens/PopupManager.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;
using Quarnell::Screen;
using Quarnell::UIAnimation;

namespace {

// The menus' list items, built by the menu controller's pools.
const Prefab PACK_ITEM{"Prefab/PackItemUI", &BuildPackItemUI};
const Prefab CATEGORY_ITEM{"Prefab/CategoryItemUI", &BuildCategoryItemUI};
const Prefab LEVEL_ITEM{"Prefab/LevelItemUI", &BuildLevelItemUI};

void SetTransition(Screen::TransitionInfo& t, Screen::TransitionInfo::Type type, float duration,
                   UIAnimation::Style style) {
    t.animate = true;
    t.animationType = type;
    t.animationDuration = duration;
    t.animationStyle = style;
}

// A screen over the whole canvas that fades (the home screen) or swipes (the others) in and out.
Screen* AddScreen(Transform* parent, const std::string& id, bool fade) {
    GameObject* g = UI::Fill(id, parent);
    auto* screen = g->AddComponent<Screen>();
    screen->id = id;
    using Type = Screen::TransitionInfo::Type;
    const Type type = fade ? Type::Fade : Type::Swipe;
    const float duration = fade ? 0.3f : 0.35f;
    SetTransition(screen->showTransition, type, duration, UIAnimation::Style::EaseOut);
    SetTransition(screen->hideTransition, type, duration, UIAnimation::Style::EaseIn);
    return screen;
}

}  // namespace

void BuildHomeScene(Scene&) {
    GameObject* root = BuildSceneRoot();
    BuildIslandView(root->transform());

    // The menu controller: the island's dim behind play is its background.
    auto* ui = GameObject::CreateUI("UIController", root->transform())->AddComponent<Pelloran::UIController>();
    ui->packItemUIPrefab = PACK_ITEM;
    ui->categoryItemUI = CATEGORY_ITEM;
    ui->levelItemUIPrefab = LEVEL_ITEM;
    if (Transform* dim = root->transform()->Find("Island")->Find("IslandDim"))
        ui->backgroundImage = dim->gameObject()->GetComponent<Image>();

    GameObject* screensRoot = UI::Fill("Screens", root->transform());
    auto* screens = screensRoot->AddComponent<Quarnell::ScreenManager>();
    screens->homeScreenId = "main";
    Screen* mainScreen = AddScreen(screensRoot->transform(), "main", true);
    Screen* packScreen = AddScreen(screensRoot->transform(), "pack", false);
    Screen* gameScreen = AddScreen(screensRoot->transform(), "game", false);
    Screen* levelScreen = AddScreen(screensRoot->transform(), "level", false);
    BuildMainScreen(mainScreen, ui);
    BuildPackScreen(packScreen, ui);
    BuildLevelScreen(levelScreen, ui);
    for (Screen* s : {mainScreen, packScreen, gameScreen, levelScreen}) screens->screens.emplace_back(s);
    BuildMenuTopBar(root->transform(), ui);
    // Each screen's keyboard focus has the dialogs' ring; the lists' Tab order ends on the top
    // bar's back button.
    for (Screen* s : {mainScreen, packScreen, gameScreen, levelScreen}) {
        Engine::FocusGroup* focus = s->Focus();
        focus->ringColor = Style::Palette::FOCUS;
        focus->ringWidth = Style::Space::FOCUS_RING_WIDTH;
    }
    // The home screen's buttons sit in rows round the island: Tab reads them as a page is read,
    // from Play, the screen's own action.
    mainScreen->Focus()->readingOrder = true;
    if (GameObject* play = ui->playButton.Get()) mainScreen->Focus()->defaultButton = play->GetComponent<Engine::Button>();
    if (GameObject* back = ui->topBarBackButton.Get())
        for (Screen* s : {packScreen, levelScreen}) s->Focus()->extraRoots.emplace_back(back->transform());
    // F1 opens how to play on every screen (a popup or dialog open has the keys).
    screensRoot->AddComponent<Engine::KeyShortcut>()->key = Engine::Key::F1;
    screensRoot->GetComponent<Engine::KeyShortcut>()->action = [] {
        if (auto* p = Quarnell::PopupManager::Instance()) p->Show(Mivaro::PopupId::Help);
    };
    // On the desktop the back key at home asks before quitting.
    screens->OnBackKeyAtHome = [] { AskToQuit(); };

    GameObject* popupsRoot = UI::Fill("Popups", root->transform());
    auto* popups = popupsRoot->AddComponent<Quarnell::PopupManager>();
    for (const PopupDeclaration& popup : DeclaredPopups())
        popups->popupInfos.push_back({Mivaro::PopupIdString(popup.id), popup.build(popupsRoot->transform())});
    // The island follow-up outlives the popup's fade: it runs on the popups' own object.
    if (auto* levelComplete = popups->Get<Pelloran::LevelCompletePopup>(Mivaro::PopupId::LevelComplete))
        levelComplete->followUp = AddStageClearFollowUp(popupsRoot);
    // A tapped extra word opens its definition card over the list.
    if (auto* extraWords = popups->Get<Pelloran::ExtraWordsPopup>(Mivaro::PopupId::ExtraWords))
        extraWords->onWordTapped = [](const std::string& word) {
            if (auto* gc = Pelloran::GameController::Instance()) gc->ShowDefinition(word);
        };

    AddHomeSoundManager(GameObject::Create("SoundManager", root->transform()));
    AddHomeMusic(root->transform());
    // The framework's own ad manager: connected to no network, it never shows anything.
    GameObject::Create("MobileAdsManager", root->transform())->AddComponent<Quarnell::MobileAdsManager>();

    BuildGameScreen(gameScreen, root->transform(), ui);
    if (auto* gc = root->GetComponentInChildren<Pelloran::GameController>(true))
        gc->islandButtonAction = [] { Mivaro::ClearedAreaListWindow::Open(); };
    // Every popup shows its keyboard focus with the palette's ring; Enter on level_complete is Next.
    for (const auto& info : popups->popupInfos)
        if (Quarnell::Popup* p = info.popup.Get()) {
            Engine::FocusGroup* focus = p->Focus();
            focus->ringColor = Style::Palette::FOCUS;
            focus->ringWidth = Style::Space::FOCUS_RING_WIDTH;
        }
    if (auto* complete = popups->Get<Pelloran::LevelCompletePopup>(Mivaro::PopupId::LevelComplete))
        complete->Focus()->defaultButton = complete->nextButton;
    if (auto* ladder = popups->Get<Pelloran::LadderCompletePopup>(Mivaro::PopupId::LadderComplete))
        ladder->Focus()->defaultButton = ladder->nextButton;
    if (auto* settings = dynamic_cast<Pelloran::SettingsPopup*>(popups->GetPopup("settings")))
        settings->Focus()->defaultButton = settings->closeButton;
    // The global blockers, over the screens and popups.
    Instantiate(Resources::LoadPrefab(Mivaro::ResourcePath::PREFAB_GLOBAL_UI), root->transform());
    root->SetActive(true);
}

}  // namespace Content
