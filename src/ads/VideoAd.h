#pragma once
#include <functional>

#include "ads/AdSubscriptions.h"
#include "engine/Component.h"

namespace Mivaro {

// The rewarded video behind the single hint. The caller sets OnVideoAdCompleted and
// OnVideoAdFailed, shows the connecting indicator and calls ShowVideo; exactly one of the two
// follows each request. The reward reaches the player only through OnVideoAdCompleted: a video
// closed before its end counts as failed.
//
// Failed loads and failed displays share one counter and are retried after 2, 4, 8 and 16 s of
// unscaled time; the fifth failure in a row gives up. A display failure while a request is pending
// reloads with auto-display (the reload keeps the count), so the request still ends in one of the
// two actions. Giving up reports
// OnVideoAdFailed only when a request is pending; a background load that gives up is only logged.
class VideoAd : public Engine::Component {
public:
    static constexpr int MAX_RETRY = 4;

    // When false, nothing is shown.
    bool Valid = true;
    std::function<void()> OnVideoAdCompleted;
    std::function<void()> OnVideoAdFailed;
    // The player closed the video before its end: this runs instead of OnVideoAdFailed when it
    // is set (the video was played; the player chose to stop it).
    std::function<void()> OnVideoAdClosedEarly;

    // Subscribes to the network's events.
    void Initialize();
    // Loads a video unless one is ready.
    void PreLoadIfNeeded(bool autoShow);
    void PreLoad(bool autoDisplay);
    // PreLoad with the remembered auto-display flag.
    void Retry();
    // Shows a ready video, or loads one and shows it once it has loaded.
    void ShowVideo();
    // The player stopped waiting: the pending request ends without an action, and a video
    // still loading for it is not shown when it arrives (it is kept ready for the next request).
    void CancelRequest();

    // Network events (on the main thread).
    void OnAdLoaded(const Platform::AdEvent& e);
    void OnAdLoadFailed(const Platform::AdEvent& e);
    void OnAdDisplayed(const Platform::AdEvent& e);
    void OnAdFailedToDisplay(const Platform::AdEvent& e);
    void OnAdReceivedReward(const Platform::AdEvent& e);
    void OnAdClosed(const Platform::AdEvent& e);

    bool IsReady() const;
    // A ShowVideo that has not ended in OnVideoAdCompleted or OnVideoAdFailed yet.
    bool RequestPending() const { return _requestPending; }
    int RetryCount() const { return _retryCount; }
    bool AutoDisplay() const { return _autoDisplay; }
    bool Earned() const { return _earned; }

protected:
    void OnDestroy() override;

private:
    void Failed(int errorCode);
    void Complete();
    void Fail();
    int _retryCount = 0;
    bool _autoDisplay = false;
    bool _earned = false;
    bool _requestPending = false;
    bool _displayFailing = false;  // the pending request's video failed to display
    AdSubscriptions<VideoAd> _events;
};

}  // namespace Mivaro
