#pragma once
#include <string>

namespace Mivaro {

// The program's version ("0.1.0"), as the build gives it; the settings popup shows it.
const std::string& AppVersion();

}  // namespace Mivaro
