/*
 * Builds resource paths from a fixed folder and a name; language prefixes pass through SafePrefix
 * first.
 */
#include "core/ResourcePath.h"

#include "core/Language.h"

namespace Mivaro {

std::string ResourcePath::StringMaster(std::string_view languagePrefix) {
    return "Master/string_" + Language::SafePrefix(languagePrefix);
}

std::string ResourcePath::BgmPath(std::string_view bgmName) { return "BGM/" + std::string(bgmName); }

}  // namespace Mivaro
