#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdNetworkViews.h"

namespace Platform {

// The creatives of the local network's house ads, a data file of the game ("Ads/house_ads",
// JSON): {"ads": [{"id", "title", "body", "accent": "#RRGGBB", "symbol", "clipWord"}, ...]}, in
// the order the ads rotate.
struct HouseAdFile {
    static constexpr const char* RESOURCE_PATH = "Ads/house_ads";
    static constexpr size_t MAX_BYTES = 64 * 1024;

    // The ads of `text`; nothing, with the reason in `error`, when it is not such a file: not
    // JSON (or over the size or depth of one), no "ads" list, an ad whose id is not lower-case
    // letters, digits and _, one with an empty title or body, a colour that is not #RRGGBB, a
    // symbol or clip word that is not text, two ads of one id.
    static std::optional<std::vector<HouseAd>> Parse(std::string_view text, std::string& error);
    // The ads of the file at `resourcePath`; none, with one log line, when it is missing or bad
    // (the network then fills no ad).
    static std::vector<HouseAd> Load(const std::string& resourcePath = RESOURCE_PATH);
};

}  // namespace Platform
