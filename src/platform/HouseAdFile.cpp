/*
 * Turns the JSON text of the house ads into HouseAd records, all or nothing: the first bad entry
 * rejects the whole file. Load fetches the text and hands it to Parse, which checks each entry
 * before adding it and explains a refusal through `error`; Load turns that reason into its log
 * line and an empty list.
 */
#include "platform/HouseAdFile.h"

#include <set>

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Platform {
namespace {

// Plain ASCII ranges, so the result does not depend on the locale.
bool IsId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool IsHexColour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<HouseAd>> HouseAdFile::Parse(std::string_view text, std::string& error) {
    const nlohmann::json doc = Engine::ParseJson(text, {MAX_BYTES, 3}, &error);
    // ParseJson has been given `error` to fill in, so it is passed on as it is.
    if (doc.is_discarded()) return std::nullopt;
    // The checks run in this order because [] on a const JSON object requires the key to exist.
    if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) {
        error = "no \"ads\" list";
        return std::nullopt;
    }
    std::vector<HouseAd> ads;
    std::set<std::string> ids;
    for (size_t i = 0; i < doc["ads"].size(); ++i) {
        const nlohmann::json& entry = doc["ads"][i];
        // Counted from 1 for the reader of the log: the entry at index 0 is "ad 1".
        const std::string where = "ad " + std::to_string(i + 1);
        // Also catches an entry that is no object, so the later checks can rely on strings.
        auto text = [&](const char* key, std::string& out) {
            if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) {
                error = where + ": \"" + key + "\" is not text";
                return false;
            }
            out = entry[key].get<std::string>();
            return true;
        };
        HouseAd ad;
        std::string accent;
        // The || chain stops at the first failure, so `error` names the first bad key. Symbol and
        // clip word may be empty; title and body are checked for that below.
        if (!text("id", ad.id) || !text("title", ad.title) || !text("body", ad.body) || !text("accent", accent) ||
            !text("symbol", ad.symbol) || !text("clipWord", ad.clipWord))
            return std::nullopt;
        if (!IsId(ad.id)) {
            error = where + ": the id \"" + ad.id + "\" is not lower-case letters, digits and _";
            return std::nullopt;
        }
        if (ad.title.empty() || ad.body.empty()) {
            error = where + " (" + ad.id + "): an empty title or body";
            return std::nullopt;
        }
        if (!IsHexColour(accent)) {
            error = where + " (" + ad.id + "): the accent \"" + accent + "\" is not #RRGGBB";
            return std::nullopt;
        }
        // insert reports false in `second` when the id is already there, so the later of two equal
        // ids is the one named.
        if (!ids.insert(ad.id).second) {
            error = where + ": the id \"" + ad.id + "\" comes twice";
            return std::nullopt;
        }
        ad.accent = Engine::Color::Hex(accent.c_str());
        ads.push_back(std::move(ad));
    }
    // An empty "ads" list is valid and gives an empty vector, not nullopt.
    return ads;
}

std::vector<HouseAd> HouseAdFile::Load(const std::string& resourcePath) {
    // Stays as the reason when there is no text, since Parse, which would replace it, is then not
    // called.
    std::string error = "it is missing";
    const std::optional<std::string> text = Engine::Resources::LoadText(resourcePath);
    std::optional<std::vector<HouseAd>> ads = text ? Parse(*text, error) : std::nullopt;
    if (!ads) {
        Engine::Log::Error("house ads \"" + resourcePath + "\" cannot be used (" + error + "): no house ads are shown");
        return {};
    }
    return std::move(*ads);
}

}  // namespace Platform
