/*
 * Builds the template of the popup shown for a solved ladder level: a dim across the parent and,
 * in its middle, a panel of labels, a coin row and two buttons. The layout is done once, and the
 * popup component is handed pointers to the parts it works with. Texts that vary with the result
 * start empty, and the buttons get a click sound but no action here.
 */
#include "content/UIFactory.h"
#include "content/popups/Popups.h"

namespace Content {

using namespace Engine;

Pelloran::LadderCompletePopup* BuildLadderCompletePopup(Transform* parent) {
    GameObject* g = UI::Fill("ladder_complete", parent);
    // Switched off before the component and the children are added, so the template is not active
    // while its fields are still being filled.
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::LadderCompletePopup>();
    // Zooms in over a dim with a slight overshoot, as the daily puzzle's result does.
    popup->animDuration = 0.3f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    // Peaks at 1.06 after 0.7 of the time (0.21 s of 0.3 s) and ends at exactly 1, so the panel
    // settles at its laid-out size.
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;
    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({860, 900}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    const Place top = Place::Anchor(Anchor::TOP);
    UI::Label(UI::Node("LadderName", p, top.At({0, -90}).Size({780, 70})), TextKey{"ui_ladder_title"}, Style::Type::BODY,
              Style::Palette::SECONDARY);
    popup->rungText =
        UI::Label(UI::Node("Rung", p, top.At({0, -210}).Size({780, 120})), "", Style::Type::SCORE, Style::Palette::LADDER);
    popup->titleText = UI::Label(UI::Node("Title", p, top.At({0, -330}).Size({800, 110})), "", Style::Type::HEADLINE);
    popup->extraWordsText = UI::Label(UI::Node("ExtraWords", p, top.At({0, -425}).Size({780, 70})), "", Style::Type::BODY,
                                      Style::Palette::SECONDARY);
    // The coins earned: a coin and its count side by side.
    GameObject* row = UI::Node("Reward", p, top.At({0, -540}).Size({400, 120}));
    UI::Coin(UI::Node("Coin", row->transform(), Place::Anchor(Anchor::LEFT).At({70, 0}).Size({100, 100})), 8)
        ->raycastTarget = false;
    popup->rewardText = UI::Label(UI::Node("Coins", row->transform(), Place::Anchor(Anchor::LEFT).At({250, 0}).Size({220, 110})),
                                  "", Style::Type::SCORE, Style::Palette::INK, TextAnchor::MiddleLeft);
    // The row is the parent of coin and count, so switching this one object off hides both.
    popup->rewardRow = row;

    // Two buttons 340 wide, centred 190 either side of the middle: -360 to -20 and 20 to 360,
    // which leaves a gap of 40.
    LabelledButton home = UI::Button("LadderHomeButton", p, Place::Anchor(Anchor::BOTTOM).At({-190, 120}).Size({340, 140}),
                                     TextKey{"ui_ladder_home"}, ButtonLook::OnWhite(Style::Type::BUTTON));
    home.button->GetComponent<Image>()->outline = {true, Style::Palette::LADDER, 4};
    UI::ClickSound(home.button);
    popup->homeButton = home.button;
    LabelledButton next = UI::Button("LadderNextButton", p, Place::Anchor(Anchor::BOTTOM).At({190, 120}).Size({340, 140}),
                                     TextKey{"ui_next"}, {.fill = Style::Palette::GO});
    UI::ClickSound(next.button);
    popup->nextButton = next.button;
    return popup;
}

}  // namespace Content
