/*
 * Reads a JSON settings document into one static record and answers the accessors from it. The
 * first accessor call goes through Ensure, which loads the resource text and passes it to Parse;
 * LoadFromText enters Parse directly. Parse empties the record, collects the new values aside and
 * moves them in only after its checks have passed, so a rejected document leaves defaults and an
 * error text. The links reach the OS bridge on success and are withdrawn whenever the record is
 * cleared.
 */
#include "core/Settings.h"

#include <openssl/crypto.h>

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Utf8.h"
#include "platform/OsBridge.h"
#include "engine/JsonReader.h"

namespace Mivaro {
namespace {

constexpr size_t PASSWORD_LENGTH = 16;

// tried is set once an attempt has ended, well or badly, and keeps Ensure from reading the
// resource again; loaded is set only when Parse succeeds. The initial values here are what the
// accessors return after a failure.
struct Values {
    bool tried = false;
    bool loaded = false;
    std::string error;
    std::string savePassword;
    std::string supportUrl, licenseUrl, ourAppsUrl, storeUrl, privacyUrl;
    bool servicesEnabled = true;
    std::string adSdkKey, adInterstitialId, adBannerId, adRewardId;
    Platform::AdNetworkSettings adNetwork;
};

// At namespace scope, so it outlives the save writer, whose last jobs (encryption with the save
// password) run at exit.
Values g_values;
Values& State() { return g_values; }

// clear() alone leaves the characters in memory, and a compiler may drop a plain memset whose
// result is not read again, hence OPENSSL_cleanse. It covers size() bytes, so it has to run before
// clear().
void Wipe(std::string& s) {
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

// The password is overwritten first because the assignment below would drop it without erasing it.
// The empty map takes back links published earlier. tried falls back to false, so the next
// accessor reads the resource again unless the caller sets it, as Fail does.
void Clear(Values& v) {
    Wipe(v.savePassword);
    v = Values{};
    Platform::OsBridge::SetLinks({});
}

// The OS bridge opens these links and no others.
void PublishLinks(const Values& v) {
    std::map<std::string, std::string> links;
    const std::pair<const char*, const std::string*> all[] = {
        {"url_store", &v.storeUrl},
        {"url_support", &v.supportUrl},
        {"url_license", &v.licenseUrl},
        {"url_our_apps", &v.ourAppsUrl},
        {"url_privacy", &v.privacyUrl},
    };
    // A link that was not configured is left out of the map, not passed on as an empty address.
    for (const auto& [key, url] : all)
        if (!url->empty()) links[key] = *url;
    Platform::OsBridge::SetLinks(std::move(links));
}

// Returns false so that Parse can end with it directly. tried and error are set after Clear, which
// resets both; with tried true, a broken file is reported once and not at every accessor call.
bool Fail(Values& v, std::string message) {
    Clear(v);
    v.tried = true;
    v.error = std::move(message);
    Engine::Log::Error("settings: " + v.error);
    return false;
}

// The "ads" object: each good value taken, each bad one named in the log and left at its default.
void ReadAdNetwork(const nlohmann::json& doc, Platform::AdNetworkSettings& out) {
    auto it = doc.find("ads");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        Engine::Log::Error("settings: \"ads\" must be an object; the ad network keeps its defaults");
        return;
    }
    struct Field {
        const char* key;
        double* out;
        double max;
    };
    // Each row pairs a key with the member it fills and the highest value allowed, inclusive; the
    // lowest is 0 for all rows.
    const Field fields[] = {
        {"fill_rate", &out.fillRate, 1},
        {"load_failure_rate", &out.loadFailureRate, 1},
        {"display_failure_rate", &out.displayFailureRate, 1},
        {"latency_seconds", &out.latencySeconds, 600},
        {"init_latency_seconds", &out.initLatencySeconds, 600},
        {"video_seconds", &out.videoSeconds, 600},
        {"close_delay_seconds", &out.closeDelaySeconds, 600},
        {"banner_refresh_seconds", &out.bannerRefreshSeconds, 600},
    };
    for (const auto& f : fields) {
        auto v = it->find(f.key);
        if (v == it->end()) continue;
        // The type test must come first, since get<double>() throws on a string or an object.
        // Integers count as numbers: 1 is accepted for "fill_rate", while 1.5 exceeds its limit of
        // 1 and leaves the member unchanged.
        if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > f.max) {
            Engine::Log::Error(std::string("settings: \"ads\".\"") + f.key + "\" must be a number from 0 to " +
                               std::to_string(int(f.max)) + "; keeping " + std::to_string(*f.out));
            continue;
        }
        *f.out = v->get<double>();
    }
    // An unknown key changes nothing, but the warning makes a misspelt name visible.
    for (auto& [key, value] : it->items()) {
        bool known = false;
        for (const auto& f : fields) known = known || key == f.key;
        if (!known) Engine::Log::Warning("settings: \"ads\" has an unknown key \"" + key + "\"");
    }
}

bool Parse(std::string_view text) {
    Values& v = State();
    Clear(v);
    std::string error;
    nlohmann::json doc = Engine::ParseJson(text, Engine::ASSET_JSON_LIMITS, &error);
    if (doc.is_discarded()) return Fail(v, "the settings file is " + (error == "not valid JSON" ? error : "refused: " + error));
    if (!doc.is_object()) return Fail(v, "the settings file is not a JSON object");

    // A missing key succeeds and leaves `out` as it was; a present value of another type, null
    // included, fails.
    auto readString = [&](const char* key, std::string& out) -> bool {
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    struct Field {
        const char* key;
        std::string* out;
    };
    Values fresh;
    const Field fields[] = {
        {"save_password", &fresh.savePassword},   {"url_support", &fresh.supportUrl},
        {"url_license", &fresh.licenseUrl},       {"url_our_apps", &fresh.ourAppsUrl},
        {"ad_sdk_key", &fresh.adSdkKey},          {"ad_interstitial_id", &fresh.adInterstitialId},
        {"ad_banner_id", &fresh.adBannerId},      {"ad_reward_id", &fresh.adRewardId},
        {"url_store", &fresh.storeUrl},          {"url_privacy", &fresh.privacyUrl},
    };
    // The parsed document holds a copy of the password too: wipe it whatever the outcome.
    auto wipeDocument = [&] {
        auto it = doc.find("save_password");
        if (it != doc.end() && it->is_string()) Wipe(it->get_ref<std::string&>());
    };
    // "save_password" is the first row, so it may already be in `fresh` when a later key fails;
    // that is why both copies are wiped before returning.
    for (const auto& f : fields) {
        if (!readString(f.key, *f.out)) {
            wipeDocument();
            Wipe(fresh.savePassword);
            return Fail(v, std::string("\"") + f.key + "\" must be a string");
        }
    }
    if (auto it = doc.find("services_enabled"); it != doc.end()) {
        if (!it->is_boolean()) {
            wipeDocument();
            Wipe(fresh.savePassword);
            return Fail(v, "\"services_enabled\" must be true or false");
        }
        fresh.servicesEnabled = it->get<bool>();
    }
    ReadAdNetwork(doc, fresh.adNetwork);
    wipeDocument();
    // A missing key and an empty string both end here, because readString leaves the member empty
    // for a missing key.
    if (fresh.savePassword.empty()) {
        Wipe(fresh.savePassword);
        return Fail(v, "\"save_password\" is missing");
    }
    // Characters are counted, not bytes: 16 characters of two bytes each take 32 bytes and pass.
    auto length = Engine::Utf8::Length(fresh.savePassword);
    if (!length || *length != PASSWORD_LENGTH) {
        Wipe(fresh.savePassword);
        return Fail(v, "\"save_password\" must be 16 characters of UTF-8 text");
    }
    // The move also brings over the false flags of `fresh`, so tried and loaded are set after it.
    v = std::move(fresh);
    v.tried = true;
    v.loaded = true;
    PublishLinks(v);
    return true;
}

Values& Ensure() {
    Values& v = State();
    if (!v.tried) {
        auto text = Engine::Resources::LoadText(Settings::RESOURCE_PATH);
        if (!text) {
            Fail(v, "the settings file \"settings.json\" is missing from the assets (" +
                        Engine::Resources::Root().string() + ")");
        } else {
            Parse(*text);
            // The raw text contains the password too. Parse only views it, so it is wiped after
            // Parse has returned.
            Wipe(*text);
        }
    }
    return v;
}

}  // namespace

// The accessors that return references point into the static record: a later LoadFromText or Reset
// changes what they show, so copy a value that must outlast either.
bool Settings::IsLoaded() { return Ensure().loaded; }
const std::string& Settings::LastError() { return Ensure().error; }
const std::string& Settings::SavePassword() { return Ensure().savePassword; }
const std::string& Settings::SupportUrl() { return Ensure().supportUrl; }
const std::string& Settings::LicenseUrl() { return Ensure().licenseUrl; }
const std::string& Settings::OurAppsUrl() { return Ensure().ourAppsUrl; }
const std::string& Settings::StoreUrl() { return Ensure().storeUrl; }
const std::string& Settings::PrivacyUrl() { return Ensure().privacyUrl; }
bool Settings::ServicesEnabled() { return Ensure().servicesEnabled; }
const std::string& Settings::AdSdkKey() { return Ensure().adSdkKey; }
const std::string& Settings::AdInterstitialId() { return Ensure().adInterstitialId; }
const std::string& Settings::AdBannerId() { return Ensure().adBannerId; }
const std::string& Settings::AdRewardId() { return Ensure().adRewardId; }
const Platform::AdNetworkSettings& Settings::AdNetwork() { return Ensure().adNetwork; }

bool Settings::LoadFromText(std::string_view json) { return Parse(json); }
void Settings::Reset() { Clear(State()); }

}  // namespace Mivaro
