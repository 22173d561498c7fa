/*
 * Turns moments of the game into named analytics events. The public senders build a name and pass
 * it to SendEvent(), which lets it through only while the flag from the dependency check is true.
 */
#include "services/AnalyticsManager.h"

#include "platform/Analytics.h"
#include "platform/Services.h"

namespace Mivaro {

void AnalyticsManager::Initialize() {
    // The answer arrives through the callback and overwrites the flag either way, so any status
    // but Available turns sending off again.
    Platform::Services::CheckDependencies(
        [](Platform::DependencyStatus status) { _isInitialized = status == Platform::DependencyStatus::Available; });
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
    if (!_isInitialized) return;
    Platform::Analytics::LogEvent(eventName);
}

void AnalyticsManager::SendStageClear(int areaId, int taskId, int stage) {
    // Set directly, without the readiness test in SendEvent(), and before the event; area 2, task
    // 5, stage 1 gives "2_5_1".
    Platform::Analytics::SetUserProperty(USER_PROPERTY_PROGRESS, std::to_string(areaId) + "_" + std::to_string(taskId) +
                                                                     "_" + std::to_string(stage));
    SendEvent("ev_stage_clear");
}

void AnalyticsManager::SendOpenReviewConfirmEvent() { SendEvent("ev_review_confirm_open"); }
void AnalyticsManager::SendReviewConfirmToOkEvent() { SendEvent("ev_review_confirm_ok"); }
void AnalyticsManager::SendInterstitialAd(const std::string& place) { SendEvent("ev_ad_interstitial_" + place); }
void AnalyticsManager::SendRewardVideoAd(const std::string& place) { SendEvent("ev_ad_video_" + place); }
void AnalyticsManager::SendAppTrackingStatus(int status) { SendEvent("ev_app_track_status_" + std::to_string(status)); }

}  // namespace Mivaro
