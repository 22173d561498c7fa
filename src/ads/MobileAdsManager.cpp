/*
 * Registers itself as the scene's manager and asks its handler for both ad kinds in Awake. A
 * request reaches the handler only in the Loaded state; otherwise, or when the handler declines,
 * onClosed runs before the method returns.
 */
#include "ads/MobileAdsManager.h"

#include "engine/SceneSingleton.h"

namespace Quarnell {

using Singleton = Engine::SceneSingleton<MobileAdsManager>;

MobileAdsManager* MobileAdsManager::Instance() { return Singleton::Instance(); }

void MobileAdsManager::Awake() {
    Singleton::Register(this);
    _handler.LoadInterstitial();
    _handler.LoadRewardAd();
}

void MobileAdsManager::OnDestroy() { Singleton::Unregister(this); }

bool MobileAdsManager::ShowInterstitialAd(const std::function<void(bool)>& onClosed) {
    const bool shown = InterstitialState() == AdState::Loaded && _handler.ShowInterstitial();
    if (!shown && onClosed) onClosed(false);
    return shown;
}

bool MobileAdsManager::ShowRewardAd(const std::function<void()>& onClosed,
                                    const std::function<void(const std::string&, double)>&) {
    // The unnamed reward callback is called on neither path.
    const bool shown = RewardAdState() == AdState::Loaded && _handler.ShowRewardAd();
    if (!shown && onClosed) onClosed();
    return shown;
}

}  // namespace Quarnell
