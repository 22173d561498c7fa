/*
 * Builds a chain of four full-size screens and one popup, and fills the lists of the two managers
 * that show them. The whole tree hangs under one inactive object that is activated as the last
 * step. After that, control runs through button listeners: the navigation listeners look up their
 * manager at the moment of the click and ask for a screen or popup by id, so the screens hold no
 * pointers to one another. The ids in the table, the home id and the popup's id have to agree as
 * strings.
 */
#include "content/ScreensDemo.h"

#include <string>

#include "content/UIFactory.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "screens/Popup.h"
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

// The back button is offset by half of this from the top edge: 140 / 2 puts it at y = -70.
constexpr float TOP_BAR_HEIGHT = 140;

// Fills one side of a screen's change and switches its animation on. Show and hide are separate
// settings, so BuildScreen calls this once for each.
void SetTransition(Screen::TransitionInfo& t, Screen::TransitionInfo::Type type, float duration, UIAnimation::Style style) {
    t.animate = true;
    t.animationType = type;
    t.animationDuration = duration;
    t.animationStyle = style;
}

// One row of the table in BuildFrameworkScreens. The pointers own nothing; they refer to the
// string literals written there.
struct ScreenSpec {
    const char* id;
    const char* title;
    const char* nextLabel;
    const char* nextScreen;  // empty: home
    Color accent;
};

// Creates the screen object, its panel and its buttons under `parent` and leaves the registration
// to the caller. `isHome` decides two things: fade instead of swipe, and a settings button instead
// of a back button.
Screen* BuildScreen(Transform* parent, const ScreenSpec& spec, bool isHome) {
    GameObject* g = UI::Fill(spec.id, parent);
    auto* screen = g->AddComponent<Screen>();
    screen->id = spec.id;
    using Type = Screen::TransitionInfo::Type;
    if (isHome) {
        // Home fades; the screens behind it slide in from the right and out to the left.
        SetTransition(screen->showTransition, Type::Fade, 0.3f, UIAnimation::Style::EaseOut);
        SetTransition(screen->hideTransition, Type::Fade, 0.3f, UIAnimation::Style::EaseIn);
    } else {
        // Show and hide last equally long, so a screen coming in and one going out finish together
        // when they start together.
        SetTransition(screen->showTransition, Type::Swipe, 0.35f, UIAnimation::Style::EaseOut);
        SetTransition(screen->hideTransition, Type::Swipe, 0.35f, UIAnimation::Style::EaseIn);
    }

    // The panel's children are placed from its edges with y up, so -120 from the top edge and 200
    // from the bottom edge both lead inwards.
    GameObject* panel = UI::Node("Panel", g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {860, 900});
    UI::Panel(panel);
    GameObject* title = UI::Node("Title", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -120}, {780, 120});
    UI::Label(title, spec.title, 72);
    GameObject* bar = UI::Node("Accent", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -210}, {240, 12});
    // A radius of 6 is half the bar's height of 12, which rounds its ends fully. UI::Panel turns
    // the shadow on, so it has to be switched off afterwards.
    UI::Panel(bar, 6, spec.accent)->shadow.enabled = false;

    Button* next = UI::Button("Next", panel->transform(), {0.5f, 0}, {0, 200}, {520, 140}, spec.nextLabel, spec.accent);
    // Copied into a string of its own because the listener lives on after `spec` and the table it
    // came from are gone.
    const std::string target = spec.nextScreen;
    next->onClick.AddListener(next, [target] {
        ScreenManager* m = ScreenManager::Instance();
        if (!m) return;
        if (target.empty()) m->Home();
        else m->Show(target);
    });

    if (isHome) {
        // Sits 180 above the next button; with both 140 high, a gap of 40 remains between them.
        Button* settings = UI::Button("Settings", panel->transform(), {0.5f, 0}, {0, 380}, {520, 140}, "設定",
                                      Color::White(), Palette::Ink());
        settings->onClick.AddListener(settings, [] {
            // The id must match the entry pushed into popupInfos below. Without a popup manager
            // the click does nothing.
            if (PopupManager* p = PopupManager::Instance()) p->Show("settings");
        });
    } else {
        // Top bar: the back button on the left.
        Button* back = UI::Button("BackButton", g->transform(), {0, 1}, {110, -TOP_BAR_HEIGHT / 2}, {140, 120}, "戻る",
                                  Color::White(), Palette::Ink(), 44);
        back->gameObject()->AddComponent<Quarnell::ScreenBackButton>()->fadeDuration = 0.3f;
    }
    return screen;
}

Popup* BuildSettingsPopup(Transform* parent) {
    GameObject* g = UI::Fill("settings", parent);
    // The popup has its own inactive flag, so waking the framework later does not bring it up with
    // the screens.
    g->SetActive(false);
    auto* popup = g->AddComponent<Popup>();
    popup->canAndroidBackClosePopup = true;
    popup->animDuration = 0.3f;
    popup->animType = Popup::AnimType::Zoom;
    // Grows a little past full size, then settles.
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};

    // The dim backdrop takes the taps meant for the screen below.
    auto* dim = UI::Fill("Dim", g->transform())->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.4f);

    GameObject* panel = UI::Node("Panel", g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 620});
    UI::Panel(panel);
    // Only the panel is handed over as the animated container; the dim backdrop is its sibling and
    // stays outside it.
    popup->animContainer = panel->rectTransform();
    UI::Label(UI::Node("Title", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {700, 100}), "設定", 64);
    UI::Label(UI::Node("Body", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {680, 160}),
              "サウンドと音楽", 44, Palette::Secondary());
    Button* close = UI::Button("Close", panel->transform(), {0.5f, 0}, {0, 120}, {420, 130}, "閉じる");
    // The listener holds a Ref and tests it at the click, so a popup that no longer exists is
    // simply skipped.
    Ref<Popup> self(popup);
    close->onClick.AddListener(close, [self] {
        if (Popup* p = self.Get()) p->Hide(true);
    });
    return popup;
}

}  // namespace

void BuildFrameworkScreens(Transform* canvasRoot) {
    // Built asleep so every field is set before the managers' creation hooks run.
    GameObject* framework = UI::Fill("Framework", canvasRoot);
    framework->SetActive(false);

    GameObject* screensRoot = UI::Fill("Screens", framework->transform());
    auto* screens = screensRoot->AddComponent<ScreenManager>();
    // Must equal the id of one table row; the loop below compares with the same text to pick the
    // home screen.
    screens->homeScreenId = "main";
    const ScreenSpec specs[] = {
        {"main", "ワードアイランド", "プレイ", "pack", Palette::Accent()},
        {"pack", "パック", "ゲームへ", "game", Color::Hex("#27AE60")},
        {"game", "ゲーム", "レベルへ", "level", Color::Hex("#8E44AD")},
        {"level", "レベル", "ホームへ", "", Color::Hex("#2980B9")},
    };
    // The rows form a ring: main, pack, game, level, then the empty target that leads home. The id
    // is wrapped in a std::string so that the text is compared and not the pointers.
    for (const ScreenSpec& spec : specs)
        screens->screens.emplace_back(BuildScreen(screensRoot->transform(), spec, std::string(spec.id) == "main"));

    GameObject* popupsRoot = UI::Fill("Popups", framework->transform());
    auto* popups = popupsRoot->AddComponent<PopupManager>();
    popups->popupInfos.push_back({"settings", BuildSettingsPopup(popupsRoot->transform())});

    framework->SetActive(true);
}

}  // namespace Content
