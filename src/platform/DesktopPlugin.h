#pragma once
#include <vector>

#include "platform/PluginRegistry.h"

namespace Platform {

// The desktop's version of the game's own phone plug-in, "com.telquin.plugin.PlatformUtil":
// "GetWritablePath" (the per-user data directory), "GotoReview" (the store page of the settings),
// "ShareText" (the text on the clipboard) and "ShareImage" (the text and, on the next line, the
// image path on the clipboard).
class DesktopPlugin {
public:
    static constexpr const char* PLATFORM_UTIL = "com.telquin.plugin.PlatformUtil";
    static std::vector<PluginClass> Classes();
};

}  // namespace Platform
