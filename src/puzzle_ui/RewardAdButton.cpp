/*
 * Shows or hides its own object as ads come and go, and turns a granted reward into coins and a
 * popup. Awake subscribes to the ad manager, a click starts the ad, and the two callbacks passed
 * along hide the button and pay out.
 */
#include "puzzle_ui/RewardAdButton.h"

#include <any>

#include "ads/MobileAdsManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "puzzle/GameController.h"
#include "screens/PopupManager.h"

namespace Pelloran {

using Quarnell::MobileAdsManager;

// The manager is found in the scene even before its own Awake has run.
void RewardAdButton::Awake() {
    if (auto* b = GetComponent<Engine::Button>()) b->onClick.AddListener(this, [this] { OnClick(); });
    SetShown(false);
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) {
        _loadedListener = ads->OnRewardAdLoaded.AddListener(this, [this] { OnRewardAdLoaded(); });
        ads->OnAdsRemoved.AddListener(this, [this] { OnAdsRemoved(); });
    }
    if (testMode) SetShown(true);
}

void RewardAdButton::SetShown(bool shown) { gameObject()->SetActive(shown); }

void RewardAdButton::OnRewardAdLoaded() { SetShown(true); }
void RewardAdButton::OnRewardAdClosed() { SetShown(false); }

void RewardAdButton::OnAdsRemoved() {
    // Dropping the load listener keeps a later load from showing the button again.
    if (MobileAdsManager* ads = MobileAdsManager::Instance()) ads->OnRewardAdLoaded.RemoveListener(_loadedListener);
    SetShown(false);
}

void RewardAdButton::OnClick() {
    if (testMode) {
        OnRewardAdGranted("", coinsToReward);
        return;
    }
    MobileAdsManager* ads = MobileAdsManager::Instance();
    // The state is checked again at the click, since being visible doesn't prove an ad is still
    // loaded.
    if (!ads || ads->RewardAdState() != MobileAdsManager::AdState::Loaded) {
        SetShown(false);
        return;
    }
    // The callbacks hold a Ref instead of this, and do nothing if it comes back empty.
    Engine::Ref<RewardAdButton> self(this);
    ads->ShowRewardAd(
        [self] {
            if (auto* b = self.Get()) b->OnRewardAdClosed();
        },
        [self](const std::string& id, double amount) {
            if (auto* b = self.Get()) b->OnRewardAdGranted(id, amount);
        });
}

// Both arguments are ignored: the payout is coinsToReward, so a reported amount of 10 still gives
// the default 25. Without a game controller nothing is paid or shown.
void RewardAdButton::OnRewardAdGranted(const std::string&, double) {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const int32_t before = gc->Coins();
    gc->GiveCoins(coinsToReward, false);
    // Read back after the grant, so the popup gets actual balances, such as 25, 100, 125. The
    // coins are already given if no popup manager exists.
    const int32_t after = gc->Coins();
    if (auto* popups = Quarnell::PopupManager::Instance())
        popups->Show(Mivaro::PopupId::RewardAdGranted, {std::any(coinsToReward), std::any(before), std::any(after)}, nullptr);
}

}  // namespace Pelloran
