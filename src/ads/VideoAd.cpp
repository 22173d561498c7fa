/*
 * Runs a rewarded video from request to outcome as a small state machine driven by network events.
 * ShowVideo marks a request pending and shows a ready video, or loads one with _autoDisplay set so
 * that OnAdLoaded shows it. Load and display failures meet in Failed, which schedules a retry or
 * ends the request, while OnAdClosed picks the outcome from _earned and loads the next video.
 * Initialize must come first, since without its subscriptions no event arrives.
 */
#include "ads/VideoAd.h"

#include <algorithm>
#include <cmath>

#include "ads/AdId.h"
#include "ads/AdMusic.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace Mivaro {

using Platform::AdEvent;
using Platform::AdEventKind;
using Platform::AdFormat;
using Platform::AdNetwork;

void VideoAd::Initialize() {
    // A second call would subscribe every handler twice, and each failure would then count as two.
    if (!_events.Empty()) return;
    _events.Add(this, AdFormat::Rewarded, AdEventKind::Loaded, &VideoAd::OnAdLoaded);
    _events.Add(this, AdFormat::Rewarded, AdEventKind::LoadFailed, &VideoAd::OnAdLoadFailed);
    _events.Add(this, AdFormat::Rewarded, AdEventKind::DisplayFailed, &VideoAd::OnAdFailedToDisplay);
    _events.Add(this, AdFormat::Rewarded, AdEventKind::Displayed, &VideoAd::OnAdDisplayed);
    _events.Add(this, AdFormat::Rewarded, AdEventKind::Hidden, &VideoAd::OnAdClosed);
    _events.Add(this, AdFormat::Rewarded, AdEventKind::RewardReceived, &VideoAd::OnAdReceivedReward);
}

void VideoAd::OnDestroy() { _events.Clear(); }

bool VideoAd::IsReady() const { return AdNetwork::IsReady(AdFormat::Rewarded, AdId::REWARD_ID); }

void VideoAd::PreLoadIfNeeded(bool autoShow) {
    if (!IsReady()) PreLoad(autoShow);
}

void VideoAd::PreLoad(bool autoDisplay) {
    _autoDisplay = autoDisplay;
    AdNetwork::Load(AdFormat::Rewarded, AdId::REWARD_ID);
}

// Reads the flag when the delay ends, not when the retry was scheduled, so a CancelRequest in
// between turns the retry into a silent load.
void VideoAd::Retry() { PreLoad(_autoDisplay); }

void VideoAd::ShowVideo() {
    if (!Valid) return;
    if (!AdNetwork::IsInitialized()) {
        // Nothing reaches the network: the failure comes a moment later, as from the network.
        Engine::Ref<VideoAd> self(this);
        Engine::Tween::DelayedCall(this, 0.01f, [self] {
            if (auto* v = self.Get()) Engine::Invoke(v->OnVideoAdFailed);
        });
        return;
    }
    _requestPending = true;
    if (IsReady()) {
        // Cleared before each show so that a reward from an earlier video cannot count for this
        // one.
        _earned = false;
        AdNetwork::Show(AdFormat::Rewarded, AdId::REWARD_ID);
    } else {
        PreLoad(true);
    }
}

void VideoAd::OnAdLoaded(const AdEvent& e) {
    // While a requested video keeps failing to display, its reloads do not start the count again,
    // so the request still ends.
    if (!_displayFailing) _retryCount = 0;
    if (_autoDisplay) {
        _earned = false;
        AdNetwork::Show(AdFormat::Rewarded, e.unitId);
    }
}

void VideoAd::OnAdLoadFailed(const AdEvent& e) { Failed(e.errorCode); }

void VideoAd::OnAdFailedToDisplay(const AdEvent& e) {
    // The player is waiting for this video: the reload shows it.
    if (_requestPending) {
        _autoDisplay = true;
        _displayFailing = true;
    }
    Failed(e.errorCode);
}

void VideoAd::Failed(int errorCode) {
    _retryCount += 1;
    if (_retryCount <= MAX_RETRY) {
        // The count is already raised, so failures 1 to 4 wait 2, 4, 8 and 16 s; the cap of 6 has
        // no effect while MAX_RETRY is 4.
        const float delay = float(std::pow(2.0, std::min(6, _retryCount)));
        Engine::Ref<VideoAd> self(this);
        Engine::Tween::DelayedCall(this, delay, [self] {
            if (auto* v = self.Get()) v->Retry();
        });
        return;
    }
    // The counter stays above the limit after giving up, so further failures skip the retries
    // until a load or a display resets it.
    if (_requestPending) {
        Fail();
        return;
    }
    Engine::Log::Info("ads: rewarded video failed (" + std::to_string(errorCode) + ") with no request; no more retries");
}

void VideoAd::OnAdDisplayed(const AdEvent&) {
    _displayFailing = false;
    _retryCount = 0;
    AdMusic::Pause();
}

void VideoAd::OnAdReceivedReward(const AdEvent&) { _earned = true; }

void VideoAd::CancelRequest() {
    _requestPending = false;
    _displayFailing = false;
    _autoDisplay = false;
}

void VideoAd::OnAdClosed(const AdEvent&) {
    AdMusic::Resume();
    // Relies on the reward event having been handled before this one; otherwise the video counts
    // as closed early.
    if (_earned) {
        Complete();
    } else if (OnVideoAdClosedEarly) {
        _requestPending = false;
        _displayFailing = false;
        Engine::Invoke(OnVideoAdClosedEarly);
    } else {
        Fail();
    }
    // The next video loads in the background, unless an action just asked for one.
    PreLoad(_requestPending);
}

void VideoAd::Complete() {
    // State is cleared before the callback runs, because the callback may call ShowVideo again and
    // its new pending flag must survive for OnAdClosed to read.
    _requestPending = false;
    _displayFailing = false;
    _earned = false;
    Engine::Invoke(OnVideoAdCompleted);
}

void VideoAd::Fail() {
    _requestPending = false;
    _displayFailing = false;
    Engine::Invoke(OnVideoAdFailed);
}

}  // namespace Mivaro
