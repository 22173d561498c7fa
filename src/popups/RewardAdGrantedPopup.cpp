/*
 * Takes three ints on opening, shows the first as the reward and holds the other two until
 * closing, when they become the start and end of the coin animation.
 */
#include "popups/RewardAdGrantedPopup.h"

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "puzzle_ui/CoinController.h"

namespace Pelloran {

void RewardAdGrantedPopup::Awake() {
    if (auto* b = claimButton.Get()) b->onClick.AddListener(this, [this] { OnClaimButtonClicked(); });
}

void RewardAdGrantedPopup::OnShowing(const Quarnell::PopupData& inData) {
    int32_t values[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        const int32_t* v = i < inData.size() ? std::any_cast<int32_t>(&inData[i]) : nullptr;
        // The first bad value ends the reading, so it and those after it stay 0: an input of just
        // [50] gives 50, 0, 0.
        if (!v) {
            Engine::Log::Error("reward_ad_granted: value " + std::to_string(i) + " is missing or not an int");
            break;
        }
        values[i] = *v;
    }
    coinsRewarded = values[0];
    animateFromCoins = values[1];
    animateToCoins = values[2];
    if (auto* t = coinsRewardedText.Get()) t->text = "x " + std::to_string(coinsRewarded);
    if (auto* m = coinMarker.Get()) m->gameObject()->SetActive(true);
}

void RewardAdGrantedPopup::OnClaimButtonClicked() {
    // A click that arrives when the popup is not showing does nothing.
    if (isShowing) Hide(false);
}

void RewardAdGrantedPopup::OnHiding() {
    Popup::OnHiding();
    Engine::RectTransform* marker = coinMarker.Get();
    if (auto* coins = CoinController::Instance())
        coins->AnimateCoins(animateFromCoins, animateToCoins, std::vector<Engine::RectTransform*>(FLYING_COINS, marker));
    // Hidden only after the animation has been given the marker; OnShowing turns it on again for
    // the next opening.
    if (marker) marker->gameObject()->SetActive(false);
}

}  // namespace Pelloran
