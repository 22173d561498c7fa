/*
 * Builds the template of the popup that tells the player they are short of coins: a dim, a centred
 * panel with a fixed title and coin, a message and an OK button. The message starts empty and is
 * reached through the popup's field, as is the button, which has only its click sound here.
 */
#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;

Pelloran::NotEnoughCoinsPopup* BuildNotEnoughCoinsPopup(Transform* parent) {
    GameObject* g = UI::Fill("not_enough_coins", parent);
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::NotEnoughCoinsPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    // Measured from the panel's centre, the title ends at 205, the coin spans 150 to 20, the
    // message 0 to -150, and the button starts at -160. Only 10 units separate message and button,
    // so a taller message needs a taller panel.
    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({840, 700}));
    UI::Panel(panel);
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -100}).Size({760, 90})),
              TextKey{"ui_not_enough_coins_title"}, Style::Type::POPUP_TITLE);
    UI::Coin(UI::Node("Coin", p, Place::Anchor(Anchor::CENTER).At({0, 85}).Size({130, 130})), 10);
    popup->messageText = UI::Label(UI::Node("Message", p, Place::Anchor(Anchor::CENTER).At({0, -75}).Size({760, 150})),
                                   "", Style::Type::BODY, Style::Palette::INK);

    LabelledButton ok = UI::Button("OkButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 120}).Size({440, 140}),
                                   TextKey{"ui_ok"}, {.fill = Style::Palette::GO});
    UI::ClickSound(ok.button);
    popup->okButton = ok.button;
    return popup;
}

}  // namespace Content
