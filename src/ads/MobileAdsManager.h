#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace Quarnell {

// The framework's own ad manager with its network handlers. It is connected to no ad network: the
// handlers' load and show do nothing, so no ad ever reaches the loaded state and every request
// through it shows nothing and reports so. The game's ads come from Mivaro::AdManager.
class MobileAdsManager : public Engine::Component {
public:
    enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3 };

    // One ad network as the framework sees it; this one loads and shows nothing.
    class AdNetworkHandler {
    public:
        void LoadInterstitial() {}
        void LoadRewardAd() {}
        bool ShowInterstitial() { return false; }
        bool ShowRewardAd() { return false; }
        AdState InterstitialState() const { return AdState::None; }
        AdState RewardAdState() const { return AdState::None; }
    };

    // The scene's manager, if it holds one.
    static MobileAdsManager* Instance();

    // Raised when a rewarded ad has loaded (never, here) and when ads are removed.
    Engine::Event<> OnRewardAdLoaded;
    Engine::Event<> OnAdsRemoved;

    AdState InterstitialState() const { return _handler.InterstitialState(); }
    AdState RewardAdState() const { return _handler.RewardAdState(); }
    // Shows an interstitial if one is loaded; `onClosed(false)` at once when none was shown.
    bool ShowInterstitialAd(const std::function<void(bool shown)>& onClosed);
    // Shows a rewarded ad if one is loaded; `onClosed` at once, and no reward, when none was shown.
    bool ShowRewardAd(const std::function<void()>& onClosed,
                      const std::function<void(const std::string& rewardId, double amount)>& onGranted);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AdNetworkHandler _handler;
};

}  // namespace Quarnell
