#pragma once
#include <string>

namespace Mivaro {

// The game's analytics events and its one user property. Events sent before the analytics
// service has reported ready are dropped, not queued; the user property is always set.
class AnalyticsManager {
public:
    // The player's progress after a cleared level, "{area}_{task}_{stage}".
    static constexpr const char* USER_PROPERTY_PROGRESS = "orkfnlelw";

    // Runs the services' dependency check; ready once it answers "available".
    static void Initialize();
    static bool IsInitialized() { return _isInitialized; }

    // Sets the progress property, then sends "ev_stage_clear".
    static void SendStageClear(int areaId, int taskId, int stage);
    static void SendOpenReviewConfirmEvent();  // "ev_review_confirm_open"
    static void SendReviewConfirmToOkEvent();  // "ev_review_confirm_ok"
    static void SendInterstitialAd(const std::string& place);  // "ev_ad_interstitial_" + place
    static void SendRewardVideoAd(const std::string& place);   // "ev_ad_video_" + place
    static void SendAppTrackingStatus(int status);             // "ev_app_track_status_" + status

    // Not ready again (tests).
    static void Reset() { _isInitialized = false; }

private:
    static void SendEvent(const std::string& eventName);
    static inline bool _isInitialized = false;
};

}  // namespace Mivaro
