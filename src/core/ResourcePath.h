#pragma once
#include <string>
#include <string_view>

namespace Mivaro {

// Resource paths of master data and music.
class ResourcePath {
public:
    static std::string StringMaster(std::string_view languagePrefix);
    static std::string BgmPath(std::string_view bgmName);
};

}  // namespace Mivaro
