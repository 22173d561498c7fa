#pragma once
#include "ads/AdSubscriptions.h"
#include "engine/Component.h"

namespace Mivaro {

// The full-screen ad after some level completions. Loads ahead, retries a failed load after 2, 4,
// 8 and 16 s of unscaled time, and pauses the music while it covers the screen.
class InterstitialAd : public Engine::Component {
public:
    static constexpr int MAX_RETRY = 4;

    // When false, nothing is shown.
    bool Valid = true;

    // Subscribes to the network's events and loads once without auto-display.
    void Initialize();
    void Load(bool autoDisplay);
    // Shows the ad now if one is ready, else loads one and shows it as soon as it has loaded.
    void Show();
    bool ShowIfPossible();

    // Network events (on the main thread).
    void OnLoaded(const Platform::AdEvent& e);
    void OnLoadFailed(const Platform::AdEvent& e);
    void OnDisplayed(const Platform::AdEvent& e);
    void OnClosed(const Platform::AdEvent& e);
    void OnFailedToDisplay(const Platform::AdEvent& e);
    void OnAdClicked(const Platform::AdEvent& e);

    int RetryCount() const { return _retryCount; }
    bool AutoDisplay() const { return _autoDisplay; }

protected:
    void OnDestroy() override;

private:
    int _retryCount = 0;
    bool _autoDisplay = false;
    AdSubscriptions<InterstitialAd> _events;
};

}  // namespace Mivaro
