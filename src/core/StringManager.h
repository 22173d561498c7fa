#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Mivaro {

// The string table: every text the player reads, by key. Loaded once at start-up from the
// encrypted resource of the player's language; a missing key shows the key itself.
class StringManager {
public:
    static std::unordered_map<std::string, std::string> stringTable;

    // Loads the table of the player's language ("Master/string_ja").
    static void LoadFromResource();
    // Fills the table from a decrypted JSON text: emptied first, left empty when the text is not an
    // object; members whose value is not a string are skipped. False when the text is not an object.
    static bool LoadFromText(std::string_view json);

    // The text of `key`; "" for a null or empty key; the key itself when the table lacks it.
    static std::string Find(std::string_view key);
    static std::string Find(const char* key);
    // Find(key) with "{0}" filled by `param` ("{{" and "}}" stand for braces).
    static std::string FindAndReplace(std::string_view key, std::string_view param);
    static std::string GetAreaName(int areaId);
    static std::string GetTaskName(int areaId, int taskId);

    // Composite formatting with one argument: "{0}" becomes `param`, "{{"/"}}" single braces;
    // other placeholders are left as written.
    static std::string Format(std::string_view format, std::string_view param);
    // The same with several arguments: "{0}" to "{9}" become `params[0]` to `params[9]` where given.
    static std::string FormatArgs(std::string_view format, const std::vector<std::string>& params);
};

}  // namespace Mivaro
