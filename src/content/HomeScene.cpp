/*
 * Builds the home scene: a canvas with four screens, the popup layer, the sound manager and the
 * puzzle screen. Helpers make the screens and the level-complete popup, and BuildHomeScene
 * registers them with the screen and popup managers by id. Play starts a level on the game
 * controller and then shows the "game" screen. The whole tree hangs under one inactive root that
 * is switched on last, so new objects and wiring belong before that step.
 */
#include "content/HomeScene.h"

#include <nlohmann/json.hpp>

#include "audio/ButtonSound.h"
#include "audio/SoundManager.h"
#include "content/AudioPrefabs.h"
#include "content/GameScreen.h"
#include "content/UIFactory.h"
#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "puzzle/GameController.h"
#include "puzzle_ui/LevelCompletePopup.h"
#include "screens/PopupManager.h"
#include "screens/Screen.h"
#include "screens/ScreenBackButton.h"
#include "screens/ScreenManager.h"

namespace Content {

using namespace Engine;
using Quarnell::Popup;
using Quarnell::PopupManager;
using Quarnell::Screen;
using Quarnell::ScreenManager;
using Quarnell::UIAnimation;

namespace {

// Also turns animate on, so a transition set through here is an animated one.
void SetTransition(Screen::TransitionInfo& t, Screen::TransitionInfo::Type type, float duration,
                   UIAnimation::Style style) {
    t.animate = true;
    t.animationType = type;
    t.animationDuration = duration;
    t.animationStyle = style;
}

// The id serves as both the object's name and the key the screen manager is asked for, so it must
// match the strings passed to Show and homeScreenId. Showing and hiding use the same type and
// duration, 0.3 s for a fade and 0.35 s for a swipe; only the easing differs.
Screen* AddScreen(Transform* parent, const std::string& id, bool fade) {
    GameObject* g = UI::Fill(id, parent);
    auto* screen = g->AddComponent<Screen>();
    screen->id = id;
    using Type = Screen::TransitionInfo::Type;
    SetTransition(screen->showTransition, fade ? Type::Fade : Type::Swipe, fade ? 0.3f : 0.35f,
                  UIAnimation::Style::EaseOut);
    SetTransition(screen->hideTransition, fade ? Type::Fade : Type::Swipe, fade ? 0.3f : 0.35f,
                  UIAnimation::Style::EaseIn);
    return screen;
}

// The home screen: the title, where the player is on the island, and Play.
void BuildMainScreen(Screen* screen) {
    Transform* t = screen->transform();
    UI::Label(UI::Node("Title", t, {0.5f, 1}, {0.5f, 1}, {0, -330}, {1000, 180}), "ワードアイランド", 110, Color::White());
    UI::Label(UI::Node("Subtitle", t, {0.5f, 1}, {0.5f, 1}, {0, -470}, {1000, 80}), "ことばで島をよみがえらせよう", 48,
              Color(1, 1, 1, 0.9f));

    GameObject* panel = UI::Node("Panel", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {860, 560});
    UI::Panel(panel);
    Text* area = UI::Label(UI::Node("AreaName", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {780, 90}), "",
                           64);
    Text* task = UI::Label(UI::Node("TaskName", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -210}, {780, 70}), "",
                           44, Palette::Secondary());
    Button* play = UI::Button("PlayButton", panel->transform(), {0.5f, 0}, {0, 150}, {560, 150},
                              Mivaro::StringManager::Find("ui_play"));
    play->gameObject()->AddComponent<Quarnell::ButtonSound>()->soundId = BUTTON_CLICK_SOUND;
    // The level is started before the screen is shown, so the game screen does not come up ahead
    // of its level. Each singleton is checked on its own, so a missing one skips only its own
    // step.
    play->onClick.AddListener(play, [] {
        if (auto* gc = Pelloran::GameController::Instance()) gc->StartLevel();
        if (auto* m = ScreenManager::Instance()) m->Show("game");
    });
    // The position shown follows the saved one each time the screen shows.
    Ref<Text> areaRef(area), taskRef(task);
    // Holds checked references to the labels, because the listener below can run long after this
    // function returns. The saved stage index counts from 0, so a stored 0 is shown as "ステージ 1".
    auto refresh = [areaRef, taskRef] {
        const auto& stage = Mivaro::UserData::Instance().stage;
        if (auto* a = areaRef.Get()) a->text = Mivaro::StringManager::GetAreaName(stage.current_area_id);
        if (auto* k = taskRef.Get())
            k->text = Mivaro::StringManager::GetTaskName(stage.current_area_id, stage.current_task) + "  ステージ " +
                      std::to_string(stage.current_stage_index + 1);
    };
    // Fills the labels once now, so they have text before the first show transition; later shows
    // go through the listener.
    refresh();
    screen->showTransition.onTransition.AddListener(screen, refresh);
}

// The screens whose menus come later: a titled panel and the back button.
void BuildPlainScreen(Screen* screen, const std::string& title) {
    Transform* t = screen->transform();
    GameObject* panel = UI::Node("Panel", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 600});
    UI::Panel(panel);
    UI::Label(UI::Node("Title", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {780, 120}), title, 72);
    Button* back = UI::Button("BackButton", t, {0, 1}, {100, -70}, {130, 120}, "←", Color::White(), Palette::Ink(), 64);
    back->gameObject()->AddComponent<Quarnell::ScreenBackButton>()->fadeDuration = 0.3f;
}

// Builds the popup shown after a level and stores its labels, button and panel in the popup's
// fields. Labels created with empty text have no content until something writes to those fields.
Pelloran::LevelCompletePopup* BuildLevelCompletePopup(Transform* parent) {
    GameObject* g = UI::Fill("level_complete", parent);
    // Switched off on its own, so that activating the root at the end of the scene build does not
    // bring the popup up with it.
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::LevelCompletePopup>();
    // The Android back key must not dismiss this popup, so the player leaves it through the Next
    // button.
    popup->canAndroidBackClosePopup = false;
    popup->animDuration = 0.35f;
    popup->animType = Popup::AnimType::Zoom;
    // The curve goes from 0 up to 1.06 at time 0.7 and back to 1 at time 1, so the zoom overshoots
    // by 6 % before it settles.
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    // The dimming layer is a sibling of the panel. Only the panel is set as animContainer, so the
    // dimmer is not part of the animated container.
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Color(0, 0, 0, 0.45f);

    GameObject* panel = UI::Node("Panel", g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 900});
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    popup->packNameText = UI::Label(UI::Node("PackName", p, {0.5f, 1}, {0.5f, 1}, {0, -90}, {780, 70}), "", 44,
                                    Palette::Secondary());
    popup->levelText = UI::Label(UI::Node("LevelText", p, {0.5f, 1}, {0.5f, 1}, {0, -215}, {800, 150}), "", 56);
    popup->categoryText = UI::Label(UI::Node("Category", p, {0.5f, 1}, {0.5f, 1}, {0, -300}, {780, 70}), "", 44,
                                    Palette::Secondary());
    UI::Label(UI::Node("PointsCaption", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {780, 60}), "スコア", 44,
              Palette::Secondary());
    popup->gamePointsText = UI::Label(UI::Node("Points", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {780, 110}), "0",
                                      96, Palette::Accent());
    popup->extraWordsText = UI::Label(UI::Node("Extra", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {780, 70}), "", 44);
    Button* next = UI::Button("NextButton", p, {0.5f, 0}, {0, 130}, {520, 150}, "", Color::Hex("#27AE60"));
    next->gameObject()->AddComponent<Quarnell::ButtonSound>()->soundId = BUTTON_CLICK_SOUND;
    popup->nextButton = next;
    // Relies on UI::Button making a child called "Label" that carries a Text. Nothing in this
    // chain is checked, so renaming that child breaks the build of the scene here.
    popup->nextLevelButtonText = next->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    return popup;
}

}  // namespace

// Builds in the order screens, popups, sound, puzzle screen. The puzzle screen's object is created
// with the other screens but filled near the end, once the managers' objects are in place.
void BuildHomeScene(Scene&) {
    // Everything is built under an inactive root and woken at the end, so every component's
    // fields are set before its creation hook runs.
    GameObject* root = GameObject::CreateUI("RootCanvas", nullptr, false);
    root->AddComponent<Canvas>();
    // 0.5 weighs width and height equally when the canvas is scaled, so neither side alone decides
    // the size on screens of another shape.
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    // The background is not a raycast target, so it does not take touches itself.
    UI::Fill("Background", root->transform())->AddComponent<Gradient>()->raycastTarget = false;

    GameObject* screensRoot = UI::Fill("Screens", root->transform());
    auto* screens = screensRoot->AddComponent<ScreenManager>();
    screens->homeScreenId = "main";
    Screen* mainScreen = AddScreen(screensRoot->transform(), "main", true);
    Screen* packScreen = AddScreen(screensRoot->transform(), "pack", false);
    Screen* gameScreen = AddScreen(screensRoot->transform(), "game", false);
    Screen* levelScreen = AddScreen(screensRoot->transform(), "level", false);
    BuildMainScreen(mainScreen);
    BuildPlainScreen(packScreen, "タスク");
    BuildPlainScreen(levelScreen, "ステージ");
    // Only screens in this list are registered with the manager; a new screen needs an entry here
    // as well as an AddScreen call.
    for (Screen* s : {mainScreen, packScreen, gameScreen, levelScreen}) screens->screens.emplace_back(s);

    GameObject* popupsRoot = UI::Fill("Popups", root->transform());
    auto* popups = popupsRoot->AddComponent<PopupManager>();
    // The id is what callers pass to the popup manager and what DescribeGameState reports while
    // the popup is active.
    popups->popupInfos.push_back({"level_complete", BuildLevelCompletePopup(popupsRoot->transform())});

    GameObject* sound = GameObject::Create("SoundManager", root->transform());
    AddHomeSoundManager(sound);

    // Passes the root as well as the screen, because the game controller is attached to the root
    // and not to the screen.
    BuildGameScreen(gameScreen, root->transform());
    // Wakes the whole tree at once; a component field set after this line would come too late for
    // its creation hook.
    root->SetActive(true);
}

std::string DescribeHomeState() { return DescribeGameState(); }

}  // namespace Content
