#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/AdNetwork.h"

namespace Mivaro {

// The deployment settings of the game, read once from the resource "settings" (assets/settings.json):
// the save-file password, the links (settings popup, store page), the services switch, and the ad
// SDK key and unit ids. Loading them hands the links to the OS bridge, which opens no others.
// The password is never logged or shown; errors name the key, never its value.
class Settings {
public:
    static constexpr const char* RESOURCE_PATH = "settings";

    // Whether the settings could be read; loads them on first use.
    static bool IsLoaded();
    // Why the settings could not be read ("" when they could).
    static const std::string& LastError();

    // Each accessor loads the settings on first use. Missing values read as "".
    static const std::string& SavePassword();
    static const std::string& SupportUrl();
    static const std::string& LicenseUrl();
    static const std::string& OurAppsUrl();
    // The game's page in the store ("url_store"), opened by the review request.
    static const std::string& StoreUrl();
    // The privacy policy ("url_privacy"), linked from the settings popup.
    static const std::string& PrivacyUrl();
    // "services_enabled": false runs without remote configuration, analytics and crash reports.
    // True when missing, or when the settings could not be read.
    static bool ServicesEnabled();
    static const std::string& AdSdkKey();
    static const std::string& AdInterstitialId();
    static const std::string& AdBannerId();
    static const std::string& AdRewardId();
    // The local ad network's behaviour, the "ads" object: "fill_rate", "load_failure_rate" and
    // "display_failure_rate" from 0 to 1, "latency_seconds", "video_seconds", "close_delay_seconds"
    // and "banner_refresh_seconds" from 0 to 600. A value out of range or of the wrong type is logged
    // and the network's default kept for it; the other settings are unaffected.
    static const Platform::AdNetworkSettings& AdNetwork();

    // Reads the settings from a JSON text instead of the resource. Returns false (and keeps nothing)
    // when the text is not a valid settings document; LastError() says why.
    static bool LoadFromText(std::string_view json);
    // Forgets what was read (the password is wiped), so the next use reads the resource again.
    static void Reset();
};

}  // namespace Mivaro
