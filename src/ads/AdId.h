#pragma once
#include <string>

namespace Mivaro {

// The three ad unit ids, 16 lowercase hexadecimal digits each, supplied with the build in the
// settings ("ad_interstitial_id", "ad_banner_id", "ad_reward_id").
struct AdId {
    static inline std::string INTERSTITIAL_ID;
    static inline std::string BANNER_ID;
    static inline std::string REWARD_ID;

    // Takes the ids from the settings; an id of the wrong form is logged (its ads never load).
    static void LoadFromSettings();
    static bool IsValidUnitId(const std::string& id);
};

}  // namespace Mivaro
