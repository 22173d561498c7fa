/*
 * Guards the way out of the process: links go to the desktop only if they come from the settings
 * and have an accepted form. SetLinks has to run first, as OpenUrl refuses everything while the
 * table is empty. The links and the replaceable OsCalls object live in one shared state without a
 * lock, and both links and clipboard text leave through Calls.
 */
#include "platform/OsBridge.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "engine/backend/DesktopCalls.h"
#include "platform/UserDirs.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

// The desktop's own opener and clipboard, through the engine's backend.
class DesktopOsCalls : public OsCalls {
public:
    // The reason for a failure ends up in the log here; callers get only the bool.
    bool OpenUrl(const std::string& url) override {
        std::string error;
        if (Engine::DesktopCalls::OpenUrl(url, error)) return true;
        Engine::Log::Error("could not open a link: " + error);
        return false;
    }
    bool SetClipboardText(const std::string& text) override { return Engine::DesktopCalls::SetClipboardText(text); }
};

struct BridgeState {
    std::map<std::string, std::string> links;
    std::shared_ptr<OsCalls> calls;
};

// Built on first use, so it is ready even for calls made during static initialisation.
BridgeState& State() {
    static BridgeState s;
    return s;
}

OsCalls& Calls() {
    auto& s = State();
    // Also runs after SetCalls(nullptr), which is how the desktop's calls come back.
    if (!s.calls) s.calls = std::make_shared<DesktopOsCalls>();
    return *s.calls;
}

bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminator of its list, so without the first test a zero byte would
    // pass as a URL character. Spaces, quotes, control characters and non-ASCII bytes are refused.
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

}  // namespace

fs::path OsBridge::WritablePath() { return UserDirs::Data(); }

void OsBridge::SetWritablePath(const fs::path& dir) { UserDirs::SetSingleDir(dir); }

// Replaces the whole table; links of an earlier call can no longer be opened.
void OsBridge::SetLinks(std::map<std::string, std::string> links) { State().links = std::move(links); }

std::string OsBridge::Link(const std::string& key) {
    const auto& links = State().links;
    auto it = links.find(key);
    return it == links.end() ? std::string() : it->second;
}

bool OsBridge::IsWebUrl(const std::string& url) {
    // Index of the first character after the scheme, where the host must begin. The scheme is
    // matched in lower case only.
    size_t hostStart;
    if (url.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else if (url.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#')
        return false;
    for (char c : url)
        if (!IsUrlCharacter(c)) return false;
    return true;
}

bool OsBridge::IsAppStreamUrl(const std::string& url) {
    constexpr std::string_view scheme = "appstream:";
    // The length test guarantees a non-empty id, which front() and back() below need.
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string id = url.substr(scheme.size());
    if (id.size() > 255 || id.front() == '.' || id.back() == '.' || id.find("..") != std::string::npos) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_'))
            return false;
    // At least one dot is required: "appstream:org.game" passes, "appstream:game" does not, and
    // "appstream:org..game" has failed above.
    return id.find('.') != std::string::npos;
}

bool OsBridge::OpenUrl(const std::string& url) {
    bool fromSettings = false;
    // The whole text must equal a stored link; a longer address that merely starts with one does
    // not count. Empty entries are skipped, so an empty url matches nothing.
    for (const auto& [key, link] : State().links)
        if (!link.empty() && link == url) fromSettings = true;
    if (!fromSettings) {
        Engine::Log::Error("refused to open a link that is not one of the settings file");
        return false;
    }
    // Being in the settings is not enough: this keeps other schemes, such as "file:", from
    // reaching the desktop's opener.
    if (!IsOpenableUrl(url)) {
        Engine::Log::Error("refused to open a link of the settings file that is not an http(s) or appstream: link");
        return false;
    }
    return Calls().OpenUrl(url);
}

bool OsBridge::OpenStorePage() {
    std::string url = Link(STORE_LINK);
    // Tested here so that the log names the missing setting instead of a refused link.
    if (url.empty()) {
        Engine::Log::Error("the settings file has no store page (\"url_store\")");
        return false;
    }
    return OpenUrl(url);
}

bool OsBridge::SetClipboardText(const std::string& text) { return Calls().SetClipboardText(text); }

void OsBridge::SetCalls(std::shared_ptr<OsCalls> calls) { State().calls = std::move(calls); }

}  // namespace Platform
