#include "core/PlatformUtil.h"

#include <vector>

#include "core/Settings.h"
#include "platform/PluginRegistry.h"

namespace Mivaro {
namespace {
std::string CallPlugin(const std::string& method, const std::vector<std::string>& args = {}) {
    // The handle is released when it leaves this scope, also when the call throws.
    auto plugin = Platform::PluginRegistry::FindClass(PlatformUtil::PLUGIN_PACKAGE_NAME);
    return plugin.CallStatic(method, args);
}
}  // namespace

std::string PlatformUtil::WritablePath() { return CallPlugin("GetWritablePath"); }

// The store page reaches the OS bridge when the settings are read.
void PlatformUtil::GotoReview() {
    (void)Settings::IsLoaded();
    CallPlugin("GotoReview");
}

void PlatformUtil::OpenStore() {
    (void)Settings::IsLoaded();
    CallPlugin("GotoReview");
}

void PlatformUtil::ShareText(const std::string& message) { CallPlugin("ShareText", {message}); }

void PlatformUtil::ShareImage(const std::string& message, const std::string& imagePath, const std::string&) {
    CallPlugin("ShareImage", {message, imagePath});
}

bool PlatformUtil::ShouldRequestTrackingAuthorization() { return false; }

void PlatformUtil::RequestTrackingAuthorization(const std::function<void(int)>& onCompleted) {
    if (onCompleted) onCompleted(-1);
}

}  // namespace Mivaro
