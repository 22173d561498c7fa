#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Platform {

// The calls that leave the process. The desktop uses SDL; tests swap in a recording fake.
class OsCalls {
public:
    virtual ~OsCalls() = default;
    // Hands a link to the user's browser; false when that could not be started.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Puts text on the clipboard; false when there is no clipboard.
    virtual bool SetClipboardText(const std::string& text) = 0;
};

// What the phone's OS plug-in gives the game, done the desktop way. Main thread only.
class OsBridge {
public:
    // The per-user data directory for saves (UserDirs::Data(), created owner-only on first use).
    static std::filesystem::path WritablePath();
    // --data-dir: the one directory for every file of the game (UserDirs::SetSingleDir).
    static void SetWritablePath(const std::filesystem::path& dir);

    // The links of the settings file by key ("url_store", "url_support", ...). Only these are opened.
    static void SetLinks(std::map<std::string, std::string> links);
    // The link of a key, "" when the settings have none.
    static std::string Link(const std::string& key);
    static constexpr const char* STORE_LINK = "url_store";

    // Whether a text is an http or https link with a host, of URL characters only.
    static bool IsWebUrl(const std::string& url);
    // Whether a text is an AppStream link ("appstream:" and a component id of letters, digits,
    // '.', '-' and '_'): the desktop's software centre opens it on that app's page.
    static bool IsAppStreamUrl(const std::string& url);
    // A link the game may hand to the desktop: a web link or an AppStream link.
    static bool IsOpenableUrl(const std::string& url) { return IsWebUrl(url) || IsAppStreamUrl(url); }
    // Opens a link of the settings file; anything else, or a link that is not openable, is
    // refused with one log line. False when refused or when the browser could not be started.
    static bool OpenUrl(const std::string& url);
    // Opens the store page of the settings ("url_store").
    static bool OpenStorePage();
    // Puts text on the clipboard; false when there is no clipboard.
    static bool SetClipboardText(const std::string& text);

    // Replaces the calls that leave the process (nullptr restores SDL's).
    static void SetCalls(std::shared_ptr<OsCalls> calls);
};

}  // namespace Platform
