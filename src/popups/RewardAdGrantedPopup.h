#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/Popup.h"

namespace Pelloran {

// The popup "reward_ad_granted": confirms the coins a watched rewarded video granted. Its input
// is [coins rewarded, balance before, balance after] (ints); the claim button closes it and the
// coins fly from its marker to the balance.
class RewardAdGrantedPopup : public Quarnell::Popup {
public:
    // Template authoring.
    Engine::Ref<Engine::Text> coinsRewardedText;
    Engine::Ref<Engine::RectTransform> coinMarker;
    Engine::Ref<Engine::Button> claimButton;

    int coinsRewarded = 0;
    int animateFromCoins = 0;
    int animateToCoins = 0;

    // How many coins fly to the balance on closing.
    static constexpr int FLYING_COINS = 5;

    void OnShowing(const Quarnell::PopupData& inData) override;
    void OnClaimButtonClicked();
    void OnHiding() override;

protected:
    void Awake() override;
};

}  // namespace Pelloran
