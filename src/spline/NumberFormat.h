#pragma once
#include <string>
#include <string_view>

namespace Pelloran {

// Formats a number the way a composite format item "{0<item>}" does, for debugging dumps.
// `item` is what follows the index: empty, an alignment ",8", a format ":F3" / ":E2" / ":G5" /
// ":N1" / ":0.00" / ":#,##0.#", or both (",8:F2"). A malformed item throws std::invalid_argument.
std::string FormatNumber(double value, std::string_view item);

}  // namespace Pelloran
