/*
 * Builds the template of the player's record: a dim, a centred panel with a title, a list of named
 * figures and an OK button. The popup class decides how many rows there are, what each one stands
 * for and which text key names it, and this code only lays them out. The figures start empty, and
 * their labels go into the popup's array under the row's index.
 */
#include <string>

#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;
using Mivaro::StringManager;

Pelloran::RecordPopup* BuildRecordPopup(Transform* parent) {
    GameObject* g = UI::Fill("record", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::RecordPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    // ROW is both a row's height and the step between rows, so rows touch. FIRST_ROW is the first
    // row's centre, which puts its top edge 170 under the panel's top.
    constexpr float ROW = 110, FIRST_ROW = -225;
    // The height is fixed and does not follow ROW_COUNT. Ten rows end at 170 + 10 * 110 = 1270,
    // above the button's top edge at 1480 - 175 = 1305; an eleventh would end at 1380, so it would
    // need a taller panel.
    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({900, 1480}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -100}).Size({780, 90})),
              TextKey{"ui_record_title"}, Style::Type::POPUP_TITLE)
        ->fontStyle = FontStyle::Bold;
    // One row a figure: its name on the left, the figure on the right, a rule between rows.
    for (int i = 0; i < Pelloran::RecordPopup::ROW_COUNT; ++i) {
        const auto row = Pelloran::RecordPopup::Row(i);
        const float y = FIRST_ROW - ROW * float(i);
        GameObject* node = UI::Node("Row_" + std::to_string(i), p, Place::Anchor(Anchor::TOP).At({0, y}).Size({800, ROW}));
        Transform* r = node->transform();
        // Label and value are pinned to opposite edges, and their widths, 360 and 440, add up to
        // the row's 800, so they meet without overlapping.
        UI::Label(UI::Node("Label", r, Place::Anchor(Anchor::LEFT).Pivot(Anchor::LEFT).At({0, 0}).Size({360, ROW})),
                  TextKey{Pelloran::RecordPopup::LabelKey(row)}, Style::Type::CAPTION, Style::Palette::SECONDARY,
                  TextAnchor::MiddleLeft);
        // Index i has to be the one given to Row(i) above, or a figure would appear beside another
        // row's name.
        popup->valueTexts[size_t(i)] =
            UI::Label(UI::Node("Value", r, Place::Anchor(Anchor::RIGHT).Pivot(Anchor::RIGHT).At({0, 0}).Size({440, ROW})), "",
                      Style::Type::BODY, Style::Palette::INK, TextAnchor::MiddleRight);
        // The rule lies on the row's bottom edge; the last row has none, as no row follows it.
        if (i + 1 < Pelloran::RecordPopup::ROW_COUNT)
            UI::Node("Rule", r, Place::Anchor(Anchor::BOTTOM).Size({800, 2}))->AddComponent<Image>()->color = Style::Palette::WORD_ROW;
    }
    LabelledButton ok = UI::Button("OkButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 110}).Size({420, 130}),
                                   TextKey{"ui_ok"}, {.fill = Style::Palette::GO});
    UI::ClickSound(ok.button);
    popup->okButton = ok.button;
    return popup;
}

}  // namespace Content
