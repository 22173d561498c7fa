/*
 * Builds the accessibility popup: a dim, a centred panel with a switch row for each setting, and a
 * close button, all stored in the popup's fields. Nothing here reads or saves a setting. The root
 * is switched off before the component is added and is returned that way.
 */
#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

Pelloran::AccessibilityPopup* BuildAccessibilityPopup(Transform* parent) {
    GameObject* g = UI::Fill("accessibility", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::AccessibilityPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    // Passes full size at 70% of the time, reaching 1.06 after 0.175 s, and settles at 1 after
    // 0.25 s.
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({860, 760}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -100}).Size({760, 90})),
              TextKey{"ui_accessibility_title"}, Style::Type::POPUP_TITLE)
        ->fontStyle = FontStyle::Bold;
    // The rows are 140 apart, and the close button's centre, 110 above the bottom of a 760 high
    // panel, falls at -650, one more step down.
    popup->largeTextToggle = SettingsSwitchRow("LargeTextToggle", p, -230, "ui_accessibility_large_text");
    popup->reducedMotionToggle = SettingsSwitchRow("ReducedMotionToggle", p, -370, "ui_accessibility_reduced_motion");
    popup->musicWhenHiddenToggle = SettingsSwitchRow("MusicWhenHiddenToggle", p, -510, "ui_accessibility_music_hidden");
    LabelledButton close = UI::Button("CloseButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 110}).Size({420, 120}),
                                      TextKey{"ui_close"}, ButtonLook::OnWhite(Style::Type::BUTTON));
    UI::ClickSound(close.button);
    popup->closeButton = close.button;
    return popup;
}

}  // namespace Content
