/*
 * Builds the settings popup: title and help button, two switches, the accessibility button, an
 * optional review button, a grid of links, the version line and the close button. Which links
 * appear depends on the addresses in the settings, so the rows are placed by a running cursor that
 * moves down as each row is made, and the panel's height is set from it at the end. Rows must
 * therefore be created in the order they appear. Help and record open from listeners added here,
 * while the other buttons are stored in the popup's fields. The switch row is a separate function
 * that other popups can use too.
 */
#include <vector>

#include "content/UIFactory.h"
#include "puzzle/GameController.h"
#include "screens/PopupManager.h"
#include "content/popups/Popups.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "engine/ui/Toggle.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

namespace {

constexpr float PANEL_WIDTH = 860;
// A switch row's height, the space between two rows, and the panel's margin under the last.
constexpr float SWITCH_ROW = 120;
constexpr float ROW_GAP = 20;
constexpr float BOTTOM_MARGIN = 50;

// A quiet pill for a link.
Engine::Button* LinkButton(const std::string& name, Transform* panel, Vector2 at, const char* labelKey) {
    // The key is looked up here, so the button receives the finished text and not the key.
    LabelledButton b = UI::Button(name, panel, Place::Anchor(Anchor::TOP).At(at).Size({350, Style::Space::TOUCH_TARGET}), StringManager::Find(labelKey),
                                  {Style::Rgb(0xECF0F1), Style::Palette::INK, Style::Type::SMALL});
    b.button->gameObject()->GetComponent<Image>()->shadow.enabled = false;
    UI::ClickSound(b.button);
    return b.button;
}

}  // namespace

// The y is the row's centre, measured from the panel's top, and is negative going down. The caller
// stores the returned switch; no state is set and no listener added here.
ToggleSlider* SettingsSwitchRow(const std::string& name, Transform* panel, float y, const char* labelKey) {
    GameObject* row = UI::Node(name + "Row", panel, Place::Anchor(Anchor::TOP).At({0, y}).Size({PANEL_WIDTH - 140, SWITCH_ROW}));
    // Stretched over the row but 240 narrower: of the 720 wide row the label takes 480, and the
    // switch the last 190, which leaves 50 between them.
    UI::Label(UI::Node("Label", row->transform(), Place::Span(Anchor::BOTTOM_LEFT, Anchor::TOP_RIGHT).Size({-240, 0}).Pivot(Anchor::LEFT)),
              StringManager::Find(labelKey), Style::Type::SUBTITLE, Style::Palette::INK, TextAnchor::MiddleLeft);
    GameObject* track = UI::Node(name, row->transform(), Place::Anchor(Anchor::RIGHT).Pivot(Anchor::RIGHT).Size({190, 100}));
    // Half of the track's 100 height, so the track is a pill.
    track->AddComponent<Image>()->SetRounded(50);
    GameObject* knob = UI::Node("Knob", track->transform(), Place::Anchor(Anchor::CENTER).Size({84, 84}));
    auto* k = knob->AddComponent<Image>();
    k->shape = Image::Shape::Circle;
    k->color = Style::Palette::WHITE;
    k->shadow.enabled = true;
    // The knob lets touches through to the track beneath it, which is the object that carries the
    // ToggleSlider.
    k->raycastTarget = false;
    auto* toggle = track->AddComponent<ToggleSlider>();
    toggle->knob = knob->rectTransform();
    // Matches the space above and below the knob, (100 - 84) / 2 = 8, so the margin is even on all
    // sides at either end.
    toggle->knobInset = 8;
    toggle->onColor = Style::Palette::GO;
    return toggle;
}

Pelloran::SettingsPopup* BuildSettingsPopup(Transform* parent) {
    GameObject* g = UI::Fill("settings", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::SettingsPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    // The height of 1320 is only a starting value, replaced once the last row is placed.
    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({PANEL_WIDTH, 1320}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -100}).Size({760, 90})),
              TextKey{"ui_settings_title"}, Style::Type::POPUP_TITLE)
        ->fontStyle = FontStyle::Bold;
    // How to play, over the settings, from the panel's top-right corner.
    LabelledButton help = UI::Button("HelpButton", p, Place::Anchor(Anchor::TOP_RIGHT).At({-140, -100}).Size({200, 120}),
                                     TextKey{"ui_help_button"}, {Style::Rgb(0xECF0F1), Style::Palette::INK, Style::Type::SMALL});
    help.button->gameObject()->GetComponent<Image>()->shadow.enabled = false;
    UI::ClickSound(help.button);
    help.button->onClick.AddListener(help.button, [] {
        // The manager is looked up at the moment of the tap, not while building; if there is none,
        // the tap does nothing.
        if (auto* m = Quarnell::PopupManager::Instance()) m->Show(Mivaro::PopupId::Help);
    });

    // The rows from the switches down stand ROW_GAP apart whichever links the settings file sets;
    // the panel ends under the last of them.
    float top = -170;  // the first row's top edge, under the title's row
    // Returns the centre of the next row and moves the cursor past it and one gap. Starting at
    // -170, the first switch gets -170 - 60 = -230 and the cursor goes to -310; the second gets
    // -370 and leaves it at -450. Each call uses up space, so call it exactly once for a row that
    // is really built.
    auto row = [&top](float height) {
        const float centre = top - height / 2;
        top -= height + ROW_GAP;
        return centre;
    };
    popup->musicToggle = SettingsSwitchRow("MusicToggle", p, row(SWITCH_ROW), "ui_settings_music");
    popup->soundToggle = SettingsSwitchRow("SoundToggle", p, row(SWITCH_ROW), "ui_settings_sound");

    LabelledButton comforts = UI::Button("AccessibilityButton", p, Place::Anchor(Anchor::TOP).At({0, row(Style::Space::TOUCH_TARGET)}).Size({720, Style::Space::TOUCH_TARGET}),
                                         TextKey{"ui_settings_accessibility"}, {Style::Rgb(0xECF0F1), Style::Palette::INK, Style::Type::BUTTON});
    comforts.button->gameObject()->GetComponent<Image>()->shadow.enabled = false;
    UI::ClickSound(comforts.button);
    popup->accessibilityButton = comforts.button;

    // A button only for a link the settings file sets: the review needs the store link, support
    // and other apps theirs; the privacy policy and the licence are shipped documents.
    if (!Mivaro::Settings::StoreUrl().empty()) {
        LabelledButton review = UI::Button("ReviewButton", p, Place::Anchor(Anchor::TOP).At({0, row(130)}).Size({720, 130}),
                                           TextKey{"ui_settings_review"}, {.fill = Style::Palette::GO});
        UI::ClickSound(review.button);
        popup->reviewButton = review.button;
    }
    struct Link {
        const char* name;
        const char* labelKey;
        // A pointer to the popup's member, so that one loop can store each button in its own
        // field.
        Engine::Ref<Engine::Button> Pelloran::SettingsPopup::*field;
        bool shown;
    };
    // The first two are always shown; the others depend on their address being set. The list of
    // shown links points into this array, which is fine as both live until the function returns.
    const Link links[] = {
        {"PrivacyPolicyButton", "ui_settings_privacy", &Pelloran::SettingsPopup::privacyPolicyButton, true},
        {"LicenceButton", "ui_settings_licence", &Pelloran::SettingsPopup::licenceButton, true},
        {"SupportButton", "ui_settings_support", &Pelloran::SettingsPopup::supportButton,
         !Mivaro::Settings::SupportUrl().empty()},
        {"OurAppsButton", "ui_settings_our_apps", &Pelloran::SettingsPopup::ourAppsButton,
         !Mivaro::Settings::OurAppsUrl().empty()},
    };
    // The player's record first, then the links, two to a row in the order above; one left alone
    // on the last row is centred.
    std::vector<const Link*> shown;
    for (const Link& link : links)
        if (link.shown) shown.push_back(&link);
    // The extra one is the record button, which takes slot 0.
    const size_t count = 1 + shown.size();
    float rowY = 0;
    for (size_t slot = 0; slot < count; ++slot) {
        // Only an even slot starts a new row; the odd slot after it reuses rowY and lands beside
        // it.
        if (slot % 2 == 0) rowY = row(Style::Space::TOUCH_TARGET);
        // The last slot, if even, has no partner and is centred. With neither optional link there
        // are 3 slots, so slot 2 stands alone; with one there are 4, in two full rows; with both
        // there are 5, and slot 4 stands alone. Pairs sit at -185 and 185, and being 350 wide they
        // leave a gap of 20 and fill the same 720 as the wide buttons.
        const float x = slot + 1 == count && slot % 2 == 0 ? 0.0f : slot % 2 == 0 ? -185.0f : 185.0f;
        if (slot == 0) {
            Engine::Button* record = LinkButton("SettingsRecordButton", p, {x, rowY}, "ui_record_button");
            record->onClick.AddListener(record, [] {
                if (auto* gc = Pelloran::GameController::Instance()) gc->ShowRecord();
            });
        } else {
            // Slot 0 is the record, so the links begin at slot 1 and the index is one less. Fields
            // of links that are not shown are left untouched.
            const Link& link = *shown[slot - 1];
            popup->*link.field = LinkButton(link.name, p, {x, rowY}, link.labelKey);
        }
    }

    popup->SetAppVersionText(UI::Label(UI::Node("Version", p, Place::Anchor(Anchor::TOP).At({0, row(60)}).Size({720, 60})), "",
                                       Style::Type::SMALL, Style::Palette::SECONDARY));
    // This has to stay the last call of row(), because the panel's height is taken from where the
    // cursor stands after it. A row added below must use row() as well and come before the height
    // is set.
    LabelledButton close = UI::Button("CloseButton", p, Place::Anchor(Anchor::TOP).At({0, row(120)}).Size({420, 120}),
                                      TextKey{"ui_close"}, ButtonLook::OnWhite(Style::Type::BUTTON));
    UI::ClickSound(close.button);
    popup->closeButton = close.button;
    // The panel ends BOTTOM_MARGIN under the close button.
    panel->rectTransform()->sizeDelta.y = -(top + ROW_GAP) + BOTTOM_MARGIN;
    // Resizing after placing is harmless to the layout, since the children hang from the panel's
    // top edge and keep their distance to it. The cursor had already moved one gap past the close
    // button, so the gap is added back: a button ending 1000 down leaves the cursor at -1020,
    // giving 1000 + 50 = 1050.
    return popup;
}

}  // namespace Content
