#pragma once
#include <filesystem>
#include <string>

namespace Platform {

// What the phone's OS plug-in gives the game, done the desktop way.
class OsBridge {
public:
    // The per-user data directory (created owner-only on first use), or the one set by --data-dir.
    static std::filesystem::path WritablePath();
    static void SetWritablePath(const std::filesystem::path& dir);
    // Opens a link in the user's browser; false when that could not be started.
    static bool OpenUrl(const std::string& url);
    // Puts text on the clipboard; false when there is no clipboard.
    static bool SetClipboardText(const std::string& text);
};

}  // namespace Platform
