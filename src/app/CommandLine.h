#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/DateUti.h"
#include "engine/backend/SdlBackend.h"
#include "platform/AdNetwork.h"

namespace App {

// What the command line asks for.
struct Options {
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    bool headless = false;
    bool noServices = false;
    Platform::AdMode ads = Platform::AdMode::Normal;
    long frames = -1;
    double fps = 60;
    bool sizeGiven = false;
    int width = 0;
    int height = 0;
    std::string screenshot;
    std::string script;
    bool seeded = false;
    unsigned long long seed = 0;
    Engine::RendererChoice renderer = Engine::RendererChoice::Auto;
    bool verbose = false;
    std::optional<Mivaro::DateUti::Date> date;
};

// The command line read as GNU programs read theirs: "--name value" or "--name=value", -h and -V,
// options in any order. Exit statuses: 0 done (help, version), 1 the game cannot run, 2 a wrong
// option or a file given that cannot be used.
class CommandLine {
public:
    enum class Action { Run, Help, Version, Wrong };
    struct Result {
        Action action = Action::Run;
        Options options;
        std::string problem;  // for Wrong: the one line that says what is wrong
    };
    static Result Parse(const std::vector<std::string>& args);

    // The --help text: the player's options, then the testing options, the keys and the files.
    static std::string Help();
    // A wrong option: its line, then where to read more ("Try 'wordisland --help' ...").
    static std::string WrongUsage(const std::string& problem);

    // The files and folders the options name, checked before anything starts: false with the
    // line to print when one cannot be used (exit status 2).
    static bool CheckPaths(const Options& options, std::string& problem);
    // Whether a folder holds the game's data: the stage catalogue and the levels. False with
    // what is missing.
    static bool HasGameData(const std::filesystem::path& assets, std::string& missing);
    // The asset folder without --assets: beside the program (a build tree), else the installed
    // data folder relative to the program (`installedFromProgram`, e.g. "../share/games/wordisland").
    static std::filesystem::path FindAssets(const std::filesystem::path& programDir, const std::string& installedFromProgram);
    // A path as shown in a message: long ones are cut in the middle.
    static std::string Shown(const std::filesystem::path& path);
};

}  // namespace App
