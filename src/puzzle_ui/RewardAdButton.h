#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Pelloran {

// A free-coins button for the framework's own ad manager (Quarnell::MobileAdsManager). It shows
// only while that manager has a rewarded ad loaded — which, with no ad network behind it, is
// never — or always in `testMode`, where a click grants the coins at once.
class RewardAdButton : public Engine::Component {
public:
    int32_t coinsToReward = 25;
    bool testMode = false;

    void OnClick();
    void OnRewardAdLoaded();
    void OnRewardAdClosed();
    void OnRewardAdGranted(const std::string& rewardId, double rewardAmount);
    void OnAdsRemoved();

protected:
    void Awake() override;

private:
    void SetShown(bool shown);
    uint64_t _loadedListener = 0;
};

}  // namespace Pelloran
