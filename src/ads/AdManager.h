#pragma once
#include <string>

#include "ads/BannerAd.h"
#include "ads/InterstitialAd.h"
#include "ads/VideoAd.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Mivaro {

// The ad facade, made from "Prefab/AdManager" and kept for the whole process. Before its first
// frame it starts the ad SDK with SDK_KEY (from the settings); once the SDK reports that it has
// initialized, it loads a video and an interstitial and shows the banner.
class AdManager : public Engine::Component {
public:
    static constexpr const char* PREFAB_PATH = "Prefab/AdManager";

    // The SDK key of the ad service (86 letters, digits, '-' or '_'); from the settings.
    std::string SDK_KEY;

    // The manager, made from the template and kept across scene loads when there is none.
    static AdManager* Instance();
    static AdManager* Existing();

    // Template authoring.
    void Setup(BannerAd* banner, InterstitialAd* interstitial, Mivaro::VideoAd* video);

    Mivaro::VideoAd* VideoAd() const { return _video.Get(); }
    Mivaro::InterstitialAd* InterstitialAd() const { return _interstitial.Get(); }
    BannerAd* Banner() const { return _banner.Get(); }

    // An interstitial, when the remote switch allows it and the SDK has initialized.
    void ShowInterstitial();
    // An interstitial when the tutorial is finished, at least 120 whole seconds of game time have
    // passed since the last one shown this way, and a draw from 0 to 99 is at most `rate` (no draw
    // at 100). True when it asked for one.
    bool ShowInterstitialIfNeeded(int rate);
    void ShowBanner();
    void HideBanner();
    // Once initialized, loads a video (without showing it) unless one is ready.
    void PreLoadVideoIfNeeded();

    bool IsInitialized() const { return _isInitialized; }
    double LastShownAt() const { return _lastShownAt; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized();

    Engine::Ref<BannerAd> _banner;
    Engine::Ref<Mivaro::InterstitialAd> _interstitial;
    Engine::Ref<Mivaro::VideoAd> _video;
    bool _isInitialized = false;
    double _lastShownAt = 0;
    uint64_t _initSubscription = 0;
};

}  // namespace Mivaro
