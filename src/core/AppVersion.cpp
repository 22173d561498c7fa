/*
 * Keeps the build's WI_VERSION as a string, or "dev" without one.
 */
#include "core/AppVersion.h"

#ifndef WI_VERSION
#define WI_VERSION "dev"
#endif

namespace Mivaro {

const std::string& AppVersion() {
    static const std::string version = WI_VERSION;
    return version;
}

}  // namespace Mivaro
