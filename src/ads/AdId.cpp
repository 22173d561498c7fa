/*
 * Fills the static ad unit ids from the settings and checks their form. AdManager::Awake runs it
 * before the SDK is started, so the ids are set when the ad components first call the network.
 */
#include "ads/AdId.h"

#include <algorithm>

#include "core/Settings.h"
#include "engine/Log.h"

namespace Mivaro {

bool AdId::IsValidUnitId(const std::string& id) {
    return id.size() == 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void AdId::LoadFromSettings() {
    const std::pair<const char*, std::string*> ids[] = {
        {"ad_interstitial_id", &INTERSTITIAL_ID},
        {"ad_banner_id", &BANNER_ID},
        {"ad_reward_id", &REWARD_ID},
    };
    // Same order as the array above: the loop pairs the two by index.
    const std::string* values[] = {&Settings::AdInterstitialId(), &Settings::AdBannerId(), &Settings::AdRewardId()};
    for (size_t i = 0; i < 3; ++i) {
        *ids[i].second = *values[i];
        // A malformed id is stored all the same; the check only logs.
        if (!IsValidUnitId(*values[i]))
            Engine::Log::Error(std::string("ads: settings \"") + ids[i].first +
                               "\" must be 16 lowercase hexadecimal digits; its ads will not load");
    }
}

}  // namespace Mivaro
