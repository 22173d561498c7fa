/*
 * Builds the template of the popup that presents the coins granted for a watched video: a dim, a
 * centred panel with a title, a coin beside its count, and a claim button. The popup receives the
 * count's label, the coin's rectangle and the button; the amount is empty and the button has no
 * action yet.
 */
#include "content/UIFactory.h"
#include "content/popups/Popups.h"
#include "core/StringManager.h"

namespace Content {

using namespace Engine;

Pelloran::RewardAdGrantedPopup* BuildRewardAdGrantedPopup(Transform* parent) {
    GameObject* g = UI::Fill("reward_ad_granted", parent);
    // Off from the start, so that nothing shows before the amount has been filled in.
    g->SetActive(false);
    auto* popup = g->AddComponent<Pelloran::RewardAdGrantedPopup>();
    popup->animDuration = 0.25f;
    popup->animType = Quarnell::Popup::AnimType::Zoom;
    popup->animCurve = AnimationCurve{Keyframe(0, 0, 0, 2.8f), Keyframe(0.7f, 1.06f, 0, 0), Keyframe(1, 1, 0, 0)};
    UI::Fill("Dim", g->transform())->AddComponent<Image>()->color = Style::Palette::DIM;

    GameObject* panel = UI::Node("Panel", g->transform(), Place::Anchor(Anchor::CENTER).Size({760, 640}));
    UI::Panel(panel);
    // The panel alone is named as the animated part, so the dim, its sibling, is not scaled with
    // it.
    popup->animContainer = panel->rectTransform();
    Transform* p = panel->transform();
    UI::Label(UI::Node("Title", p, Place::Anchor(Anchor::TOP).At({0, -100}).Size({680, 90})),
              TextKey{"ui_reward_ad_granted_title"}, Style::Type::POPUP_TITLE);
    // The coin and its count side by side; the coins fly from this coin on claiming.
    GameObject* coin = UI::Node("RewardCoin", p, Place::Anchor(Anchor::CENTER).At({-110, 30}).Size({130, 130}));
    UI::Coin(coin, 10)->raycastTarget = false;
    popup->coinMarker = coin->rectTransform();
    // The coin spans -175 to -45 and this box -40 to 180. Aligning the text left keeps the number
    // 5 units from the coin however many digits it has; centred, a short number would drift away.
    popup->coinsRewardedText = UI::Label(UI::Node("CoinsRewarded", p, Place::Anchor(Anchor::CENTER).At({70, 30}).Size({220, 120})),
                                         "", Style::Type::SCORE, Style::Palette::INK, TextAnchor::MiddleLeft);

    LabelledButton claim = UI::Button("ClaimButton", p, Place::Anchor(Anchor::BOTTOM).At({0, 120}).Size({440, 140}),
                                      TextKey{"ui_reward_ad_granted_claim"}, {.fill = Style::Palette::GO});
    UI::ClickSound(claim.button);
    // Stored so that the popup can reach the button; the claim itself is not wired up in this
    // builder.
    popup->claimButton = claim.button;
    return popup;
}

}  // namespace Content
