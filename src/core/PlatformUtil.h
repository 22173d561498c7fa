#pragma once
#include <functional>
#include <string>

namespace Mivaro {

// The game's one way out to the host platform: the static methods of its own plug-in class
// PLUGIN_PACKAGE_NAME. Each call opens the class, calls the method and releases the class; a
// missing class or method, or a failure inside the plug-in, throws Platform::PluginError (a
// std::runtime_error) to the caller. Main thread only.
class PlatformUtil {
public:
    static constexpr const char* PLUGIN_PACKAGE_NAME = "com.telquin.plugin.PlatformUtil";

    // The directory for the save file ("GetWritablePath").
    static std::string WritablePath();
    // The game's store page, to rate it ("GotoReview").
    static void GotoReview();
    // The same page, for the settings popup's review button.
    static void OpenStore();
    static void ShareText(const std::string& message);
    // Shares a text with an image file; the third argument is not used.
    static void ShareImage(const std::string& message, const std::string& imagePath, const std::string& unused = {});

    // This platform does not ask before tracking: false, and the request answers -1 at once.
    static bool ShouldRequestTrackingAuthorization();
    static void RequestTrackingAuthorization(const std::function<void(int)>& onCompleted);
};

}  // namespace Mivaro
