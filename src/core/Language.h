#pragma once
#include <string>
#include <string_view>

namespace Mivaro {

// Language prefixes. Japanese is the only language: every value resolves to it.
class Language {
public:
    struct Prefix {
        static constexpr const char* JA = "ja";
    };
    static inline const std::string DEFAULT = Prefix::JA;

    static std::string SafePrefix(std::string_view prefix);
    // The device's language is not consulted.
    static std::string FromSystemSetting();
};

}  // namespace Mivaro
