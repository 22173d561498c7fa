#include "services/RemoteConfig.h"

#include <exception>

#include "platform/RemoteConfigService.h"

namespace Mivaro {

using Platform::RemoteConfigService;

void RemoteConfig::Initialize() {
    Platform::RemoteValues defaults{
        {"ENABLE_INTERSTITIAL_AD", ENABLE_INTERSTITIAL_AD},
        {"INTERSTITIAL_AD_INTERVAL", int64_t(INTERSTITIAL_AD_INTERVAL)},
    };
    try {
        // Each step follows the previous one whatever its outcome; only a successful fetch
        // changes the values.
        RemoteConfigService::SetDefaultsAsync(std::move(defaults), [] {
            RemoteConfigService::FetchAsync(CACHE_EXPIRATION_SECONDS, [](bool) {
                RemoteConfigService::ActivateAsync([](bool) {
                    if (RemoteConfigService::LastFetchStatus() == Platform::FetchStatus::Success) UpdateByRemote();
                });
            });
        });
    } catch (const std::exception&) {
        // A request that cannot even start ends the chain; the defaults stay.
    }
}

void RemoteConfig::UpdateByRemote() {
    ENABLE_INTERSTITIAL_AD = RemoteConfigService::GetBoolean("ENABLE_INTERSTITIAL_AD");
    INTERSTITIAL_AD_INTERVAL = static_cast<int32_t>(RemoteConfigService::GetLong("INTERSTITIAL_AD_INTERVAL"));
}

void RemoteConfig::ResetToDefaults() {
    ENABLE_INTERSTITIAL_AD = true;
    INTERSTITIAL_AD_INTERVAL = 3;
}

}  // namespace Mivaro
