#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Mivaro {

// Shared bits of the command-line tools (masterdata, savetool).
class ToolSupport {
public:
    // The command line common to the tools: --help, --assets DIR (or --assets=DIR) and plain
    // arguments. An unknown option or a missing directory sets `error`.
    struct Arguments {
        bool help = false;
        std::string assets;
        std::vector<std::string> args;
        std::string error;
    };
    static Arguments ParseArguments(int argc, char** argv);
    // The asset directory: `given` when set; otherwise the first of <exe dir>/assets,
    // <exe dir>/../assets and ./assets that holds settings.json.
    static std::optional<std::filesystem::path> FindAssetRoot(const char* argv0, const std::string& given);
    // Points the resources at `root` and reads the settings there; false with a message when that fails.
    static bool UseAssets(const std::filesystem::path& root, std::string& error);
    // The whole file as text; false with a message when it cannot be read.
    static bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error);
};

}  // namespace Mivaro
