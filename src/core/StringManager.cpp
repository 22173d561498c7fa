/*
 * Keeps a static key-to-text table and fills in the placeholders of its texts. LoadFromResource
 * picks the file by the user's language, has MasterDataLoader decrypt it and passes the JSON to
 * LoadFromText, which rebuilds the table. Lookups go through Find and formatting through
 * FormatArgs, so the fallback for missing keys and the brace rules each live in one place.
 */
#include "core/StringManager.h"

#include <nlohmann/json.hpp>

#include "core/MasterDataLoader.h"
#include "core/ResourcePath.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/JsonReader.h"

namespace Mivaro {

std::unordered_map<std::string, std::string> StringManager::stringTable;

void StringManager::LoadFromResource() {
    const std::string& language = UserData::Instance().language.language;
    const std::string path = ResourcePath::StringMaster(language);
    auto text = MasterDataLoader::Load(path);
    if (!text) {
        Engine::Log::Error("the string table " + path + " is missing or cannot be read: texts show their keys");
        return;
    }
    if (!LoadFromText(*text))
        Engine::Log::Error("the string table " + path + " is not a JSON object: texts show their keys");
}

bool StringManager::LoadFromText(std::string_view text) {
    stringTable.clear();
    // The parser keeps the last value of a key that occurs twice.
    nlohmann::json doc = Engine::ParseJson(text, Engine::ASSET_JSON_LIMITS);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (auto& [key, value] : doc.items())
        if (value.is_string()) stringTable[key] = value.get<std::string>();
    return true;
}

// The map is keyed by std::string, so the view is copied for the lookup.
std::string StringManager::Find(std::string_view key) {
    if (key.empty()) return "";
    auto it = stringTable.find(std::string(key));
    return it == stringTable.end() ? std::string(key) : it->second;
}

// The null test comes before the conversion because building a string_view from a null pointer is
// undefined.
std::string StringManager::Find(const char* key) { return key ? Find(std::string_view(key)) : std::string(); }

std::string StringManager::FindAndReplace(std::string_view key, std::string_view param) {
    return Format(Find(key), param);
}

std::string StringManager::GetAreaName(int areaId) { return Find("area_name_" + std::to_string(areaId)); }

// Area 2, task 5 looks up "task_2_5".
std::string StringManager::GetTaskName(int areaId, int taskId) {
    return Find("task_" + std::to_string(areaId) + "_" + std::to_string(taskId));
}

std::string StringManager::Format(std::string_view format, std::string_view param) {
    return FormatArgs(format, {std::string(param)});
}

// One pass from left to right; inserted arguments are not scanned again, so braces inside them
// stay as they are. Doubled braces are tested before placeholders: "{{0}}" yields "{0}", and
// "{{{0}}}" with "7" yields "{7}". With one argument "{1}" is copied unchanged, as is "{10}",
// since only a single digit is recognised.
std::string StringManager::FormatArgs(std::string_view format, const std::vector<std::string>& params) {
    std::string out;
    out.reserve(format.size() + (params.empty() ? 0 : params[0].size()));
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{' && i + 2 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '9' &&
                   format[i + 2] == '}' && size_t(format[i + 1] - '0') < params.size()) {
            out += params[size_t(format[i + 1] - '0')];
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Mivaro
