#include "platform/DesktopPlugin.h"

#include <system_error>

#include "platform/OsBridge.h"

namespace Platform {
namespace {

// Must run before a method indexes its arguments, which are otherwise unchecked.
void ExpectArgs(const char* method, const std::vector<std::string>& args, size_t count) {
    if (args.size() != count)
        throw PluginError(std::string(method) + " takes " + std::to_string(count) + " argument(s), not " +
                          std::to_string(args.size()));
}

std::string GetWritablePath(const std::vector<std::string>& args) {
    ExpectArgs("GetWritablePath", args, 0);
    auto dir = OsBridge::WritablePath();
    std::error_code ec;
    // WritablePath returns its path even when the directory could not be created, so the directory
    // is checked again here.
    if (dir.empty() || !std::filesystem::is_directory(dir, ec))
        throw PluginError("the writable directory is unavailable");
    return dir.string();
}

std::string GotoReview(const std::vector<std::string>& args) {
    ExpectArgs("GotoReview", args, 0);
    if (!OsBridge::OpenStorePage()) throw PluginError("the store page could not be opened");
    return {};
}

void ToClipboard(const std::string& text) {
    if (!OsBridge::SetClipboardText(text)) throw PluginError("there is no clipboard to share through");
}

std::string ShareText(const std::vector<std::string>& args) {
    ExpectArgs("ShareText", args, 1);
    ToClipboard(args[0]);
    return {};
}

std::string ShareImage(const std::vector<std::string>& args) {
    ExpectArgs("ShareImage", args, 2);
    // Arguments "Hi" and "/tmp/a.png" become two clipboard lines; the image itself is not read.
    ToClipboard(args[0] + "\n" + args[1]);
    return {};
}

}  // namespace

std::vector<PluginClass> DesktopPlugin::Classes() {
    PluginClass util;
    util.name = PLATFORM_UTIL;
    // Callers look methods up by these exact strings.
    util.methods = {
        {"GetWritablePath", GetWritablePath},
        {"GotoReview", GotoReview},
        {"ShareText", ShareText},
        {"ShareImage", ShareImage},
    };
    return {std::move(util)};
}

}  // namespace Platform
