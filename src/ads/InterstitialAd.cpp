/*
 * Keeps an interstitial loaded ahead and shows it on request. Show displays a ready ad, or loads
 * one with _autoDisplay set so that OnLoaded displays it. Closing an ad loads the next one, and
 * failed loads are retried on a growing delay. The handlers run through _events, which OnDestroy
 * clears.
 */
#include "ads/InterstitialAd.h"

#include <algorithm>
#include <cmath>

#include "ads/AdId.h"
#include "ads/AdMusic.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace Mivaro {

using Platform::AdEvent;
using Platform::AdEventKind;
using Platform::AdFormat;
using Platform::AdNetwork;

void InterstitialAd::Initialize() {
    // A second Initialize must not subscribe again, or each event would run its handler twice; the
    // load below still happens.
    if (_events.Empty()) {
        _events.Add(this, AdFormat::Interstitial, AdEventKind::Loaded, &InterstitialAd::OnLoaded);
        _events.Add(this, AdFormat::Interstitial, AdEventKind::LoadFailed, &InterstitialAd::OnLoadFailed);
        _events.Add(this, AdFormat::Interstitial, AdEventKind::Displayed, &InterstitialAd::OnDisplayed);
        _events.Add(this, AdFormat::Interstitial, AdEventKind::Clicked, &InterstitialAd::OnAdClicked);
        _events.Add(this, AdFormat::Interstitial, AdEventKind::Hidden, &InterstitialAd::OnClosed);
        _events.Add(this, AdFormat::Interstitial, AdEventKind::DisplayFailed, &InterstitialAd::OnFailedToDisplay);
    }
    Load(false);
}

void InterstitialAd::OnDestroy() { _events.Clear(); }

void InterstitialAd::Load(bool autoDisplay) {
    _autoDisplay = autoDisplay;
    AdNetwork::Load(AdFormat::Interstitial, AdId::INTERSTITIAL_ID);
}

void InterstitialAd::Show() {
    if (Valid && !ShowIfPossible()) Load(true);
}

bool InterstitialAd::ShowIfPossible() {
    if (!Valid || !AdNetwork::IsReady(AdFormat::Interstitial, AdId::INTERSTITIAL_ID)) return false;
    AdNetwork::Show(AdFormat::Interstitial, AdId::INTERSTITIAL_ID);
    return true;
}

void InterstitialAd::OnLoaded(const AdEvent&) {
    // A successful load ends the run of failures, so the next failure waits 2 s again.
    _retryCount = 0;
    if (_autoDisplay) ShowIfPossible();
}

void InterstitialAd::OnLoadFailed(const AdEvent& e) {
    _retryCount += 1;
    if (_retryCount > MAX_RETRY) {
        Engine::Log::Info("ads: interstitial load failed (" + std::to_string(e.errorCode) + "); no more retries");
        return;
    }
    // The third failure gives pow(2, 3) = 8 s. The cap at 6, or 64 s, is out of reach while
    // MAX_RETRY is 4.
    const float delay = float(std::pow(2.0, std::min(6, _retryCount)));
    const bool autoDisplay = _autoDisplay;
    Engine::Ref<InterstitialAd> self(this);
    Engine::Tween::DelayedCall(this, delay, [self, autoDisplay] {
        if (auto* ad = self.Get()) ad->Load(autoDisplay);
    });
}

void InterstitialAd::OnDisplayed(const AdEvent&) { AdMusic::Pause(); }

void InterstitialAd::OnClosed(const AdEvent&) {
    AdMusic::Resume();
    // Clears the auto-display flag too, so the next ad waits for a Show.
    Load(false);
}

void InterstitialAd::OnFailedToDisplay(const AdEvent&) { Load(_autoDisplay); }

void InterstitialAd::OnAdClicked(const AdEvent&) {}

}  // namespace Mivaro
