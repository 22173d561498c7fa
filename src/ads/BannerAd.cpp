/*
 * Passes each banner call to the ad network under the one banner id and keeps no state of its own.
 * Initialize creates the banner, so it comes before the first ShowBanner.
 */
#include "ads/BannerAd.h"

#include "ads/AdId.h"
#include "platform/AdNetwork.h"

namespace Mivaro {

using Platform::AdNetwork;

void BannerAd::Initialize() {
    AdNetwork::CreateBanner(AdId::BANNER_ID, AdNetwork::BannerPosition::BottomCenter);
    AdNetwork::SetBannerBackgroundColor(AdId::BANNER_ID, Engine::Color::Black());
    AdNetwork::StartBannerAutoRefresh(AdId::BANNER_ID);
}

void BannerAd::ShowBanner() { AdNetwork::ShowBanner(AdId::BANNER_ID); }

void BannerAd::Hide() { AdNetwork::HideBanner(AdId::BANNER_ID); }

}  // namespace Mivaro
