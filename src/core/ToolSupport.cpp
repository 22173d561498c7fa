/*
 * Handles the start-up of a command-line tool: the asset directory parsed from the arguments feeds
 * the search for an asset root, and the root found is then made current and its settings loaded.
 * Failures come back as return values and message texts, leaving output and exit codes to the
 * caller.
 */
#include "core/ToolSupport.h"

#include <system_error>

#include "core/FileUtil.h"
#include "core/Settings.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace Mivaro {

std::optional<fs::path> ToolSupport::FindAssetRoot(const char* argv0, const std::string& given) {
    // An explicit directory is returned unchecked; UseAssets tests that it exists.
    if (!given.empty()) return fs::path(given);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc, a bare program name resolves against the current directory.
    if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : ".", ec);
    // For /opt/game/bin/tool this tries /opt/game/bin/assets, then /opt/game/assets.
    const fs::path candidates[] = {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                   fs::current_path(ec) / "assets"};
    for (const auto& c : candidates)
        if (fs::is_regular_file(c / "settings.json", ec)) return c;
    return std::nullopt;
}

bool ToolSupport::UseAssets(const fs::path& root, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "the asset directory " + root.string() + " does not exist";
        return false;
    }
    Engine::Resources::SetRoot(root);
    // Settings are cached after their first read, so without this reset IsLoaded() could answer
    // for the previous root.
    Settings::Reset();
    if (!Settings::IsLoaded()) {
        error = Settings::LastError();
        return false;
    }
    return true;
}

bool ToolSupport::ReadTextFile(const fs::path& path, std::string& out, std::string& error) {
    try {
        // If reading throws, `out` keeps its old content.
        auto bytes = FileUtil::ReadAll(path, 64u * 1024u * 1024u);
        out.assign(bytes.begin(), bytes.end());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

ToolSupport::Arguments ToolSupport::ParseArguments(int argc, char** argv) {
    Arguments out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            out.help = true;
        } else if (a == "--assets") {
            if (i + 1 >= argc) {
                out.error = "--assets needs a directory";
                return out;
            }
            // The next argument is taken as it stands, even when it begins with a dash.
            out.assets = argv[++i];
        } else if (a.rfind("--assets=", 0) == 0) {
            // 9 is the length of "--assets="; an empty remainder counts as no directory given.
            out.assets = a.substr(9);
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is not an option and falls through to the plain arguments.
            out.error = "unknown option " + a;
            return out;
        } else {
            out.args.push_back(a);
        }
    }
    return out;
}

}  // namespace Mivaro
