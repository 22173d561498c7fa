#include "platform/OsBridge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {
fs::path g_override;

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "wordisland";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/wordisland";
    return fs::temp_directory_path() / "wordisland";
}
}  // namespace

fs::path OsBridge::WritablePath() {
    fs::path dir = g_override.empty() ? DefaultDataDir() : g_override;
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            Engine::Log::Error("cannot create the data directory " + dir.string() + ": " + ec.message());
        } else {
            ::chmod(dir.c_str(), 0700);
        }
    }
    return dir;
}

void OsBridge::SetWritablePath(const fs::path& dir) { g_override = dir; }

bool OsBridge::OpenUrl(const std::string& url) {
    // Only web links, handed over as one argument: nothing in the text reaches a shell.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    if (url.find_first_of("\"'`$\\ \n\r\t;|&<>") != std::string::npos) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

bool OsBridge::SetClipboardText(const std::string&) { return false; }

}  // namespace Platform
