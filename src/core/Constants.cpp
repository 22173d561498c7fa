/*
 * Forwards each link to Settings on every call, so no copy is held here.
 */
#include "core/Constants.h"

#include "core/Settings.h"

namespace Mivaro {

const std::string& Constants::Url::SUPPORT() { return Settings::SupportUrl(); }
const std::string& Constants::Url::LICENSE() { return Settings::LicenseUrl(); }
const std::string& Constants::Url::OUR_APPS() { return Settings::OurAppsUrl(); }

}  // namespace Mivaro
