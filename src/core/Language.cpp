/*
 * Resolves language prefixes; both functions end up at the Japanese one.
 */
#include "core/Language.h"

namespace Mivaro {

std::string Language::SafePrefix(std::string_view prefix) {
    return prefix == Prefix::JA ? std::string(prefix) : DEFAULT;
}

std::string Language::FromSystemSetting() { return Prefix::JA; }

}  // namespace Mivaro
