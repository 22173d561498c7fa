/*
 * Turns the program's arguments into an Options record or into one line that says what is wrong
 * with them. Parse walks the arguments once, looks each long name up in kOptions and passes values
 * to Apply, stopping at the first problem. It touches no file: CheckPaths is a separate step
 * afterwards, so options that parsed well can still name a folder that cannot be used. HasGameData
 * is the test of an asset folder that CheckPaths and FindAssets share.
 */
#include "app/CommandLine.h"

#include <system_error>

#include "engine/ParseInteger.h"

namespace fs = std::filesystem;

namespace App {
namespace {

// This text, the rows of kOptions and the branches in Parse and Apply are kept in step by hand: a
// new option needs its place in all three.
const char* kHelp =
    "Usage: wordisland [OPTION]...\n"
    "Word Island, a calm word-puzzle game: drag across the letters of a wheel (or type them)\n"
    "to spell the words of a crossword grid, and rebuild an island task by task.\n"
    "\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "      --size=WxH         window size in pixels, each from 64 to 8192 (default: the size\n"
    "                         the window had when the game last closed, else a size fitted\n"
    "                         to the screen; 540x960 headless)\n"
    "      --renderer=KIND    gpu, software or auto (default: gpu when OpenGL runs on\n"
    "                         hardware, else software)\n"
    "      --no-services      no remote configuration, analytics or crash reports\n"
    "      --data-dir=DIR     keep every file of the game in DIR instead of the places below\n"
    "      --assets=DIR       read the game's data from DIR (default: assets beside the\n"
    "                         program, else the installed data)\n"
    "      --verbose          log what the engine does on the terminal\n"
    "\n"
    "Testing and scripting:\n"
    "      --headless         no window: an offscreen canvas on a virtual clock\n"
    "      --frames=N         run N frames, then exit\n"
    "      --fps=N            frames per second, from 1 to 1000 (default 60)\n"
    "      --screenshot=FILE  write the last frame to FILE as PNG\n"
    "      --script=FILE      with --headless: play the commands of FILE, then exit\n"
    "      --seed=N           fix the random generator (0 to 2147483647)\n"
    "      --date=YYYY-MM-DD  play as if today were that local date\n"
    "      --ads=MODE         the local ad network: normal, off, fail or instant\n"
    "\n"
    "Keys:\n"
    "  letters, Backspace, Enter   type a word, take its last letter off, try it\n"
    "  Space                       shuffle the wheel\n"
    "  Escape                      clear the word, close a popup, go back; at home, quit\n"
    "  Tab, arrow keys             move between a popup's buttons; Enter presses one\n"
    "  F11, Alt+Enter              full screen on and off\n"
    "  Q, E                        turn the view of a finished island area\n"
    "\n"
    "Files (each in a wordisland folder):\n"
    "  $XDG_DATA_HOME (~/.local/share)   the save file, its backup, the level in progress\n"
    "  $XDG_STATE_HOME (~/.local/state)  wordisland.log, analytics, crash reports\n"
    "  $XDG_CONFIG_HOME (~/.config)      settings.json (window), remote_config.json\n"
    "  $XDG_CACHE_HOME (~/.cache)        remote_config.cache.json\n"
    "\n"
    "Exit status: 0 when the game ends normally, 1 when it cannot run, 2 for a wrong option\n"
    "or a file given that cannot be used.\n";

// A long option's name without its dashes, and whether it must have a value.
struct OptionInfo {
    const char* name;
    bool takesValue;
};

// takesValue decides whether Parse uses up the following argument: "--fps 30" takes the 30, while
// in "--headless 30" the 30 is left over and refused as an unexpected argument.
constexpr OptionInfo kOptions[] = {
    {"help", false},     {"version", false},    {"assets", true}, {"data-dir", true}, {"headless", false},
    {"no-services", false}, {"ads", true},      {"frames", true}, {"fps", true},      {"size", true},
    {"screenshot", true}, {"seed", true},       {"date", true},   {"script", true},   {"renderer", true},
    {"verbose", false},
};

// Names match whole, so a shortened "--head" is unknown. The pointer leads into the constant
// table; null means no such option.
const OptionInfo* Find(const std::string& name) {
    for (const OptionInfo& s : kOptions)
        if (name == s.name) return &s;
    return nullptr;
}

// Keeps a message to one readable line: a text of 100 bytes shows its first 40, three dots and its
// last 30.
std::string Quoted(const std::string& text) {
    return "'" + (text.size() > 80 ? text.substr(0, 40) + "..." + text.substr(text.size() - 30) : text) + "'";
}

// One option's value into the options; "" when it is right, else what is wrong with it.
std::string Apply(const std::string& name, const std::string& v, Options& o) {
    // Writes `out` only when the number is in range. The callers rely on this: a refused --frames
    // leaves its default of -1, and a local `n` is read only after success.
    auto count = [&](long lo, long hi, long& out) {
        auto n = Engine::ParseInteger<long>(v, lo, hi);
        if (n) out = *n;
        return n.has_value();
    };
    if (name == "assets" || name == "data-dir") {
        // "--assets=" gets here with an empty value. It has to be refused, since an empty path in
        // Options means the option was not given.
        if (v.empty()) return "--" + name + " needs a directory";
        (name == "assets" ? o.assets : o.dataDir) = v;
    } else if (name == "screenshot" || name == "script") {
        if (v.empty()) return "--" + name + " needs a file name";
        (name == "script" ? o.script : o.screenshot) = v;
    } else if (name == "ads") {
        auto mode = Platform::ParseAdMode(v);
        if (!mode) return "--ads needs normal, off, fail or instant";
        o.ads = *mode;
    } else if (name == "frames") {
        if (!count(0, 100000000, o.frames)) return "--frames needs a whole number from 0 to 100000000";
    } else if (name == "fps") {
        long n;
        if (!count(1, 1000, n)) return "--fps needs a whole number from 1 to 1000";
        o.fps = double(n);
    } else if (name == "size") {
        // "540x960" splits into 540 and 960. Without a small "x" both halves become nullopt, so
        // the one test below covers a missing separator, a bad number and a size out of range.
        const size_t x = v.find('x');
        const auto w = x == std::string::npos ? std::nullopt : Engine::ParseInteger<int>(v.substr(0, x), 64, 8192);
        const auto h = x == std::string::npos ? std::nullopt : Engine::ParseInteger<int>(v.substr(x + 1), 64, 8192);
        if (!w || !h) return "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192";
        // Set only after both halves passed, so width and height are never half filled. The flag
        // tells a given size from the zero defaults.
        o.sizeGiven = true;
        o.width = *w;
        o.height = *h;
    } else if (name == "seed") {
        long n;
        if (!count(0, 2147483647L, n)) return "--seed needs a whole number from 0 to 2147483647";
        // 0 is a valid seed, so a flag of its own records that one was given.
        o.seeded = true;
        o.seed = (unsigned long long)n;
    } else if (name == "date") {
        auto date = Mivaro::DateUti::ParseDate(v);
        if (!date) return "--date needs a real day written YYYY-MM-DD, e.g. 2027-03-14";
        o.date = *date;
    } else if (name == "renderer") {
        if (v == "software") o.renderer = Engine::RendererChoice::Software;
        else if (v == "gpu") o.renderer = Engine::RendererChoice::Gpu;
        else if (v == "auto") o.renderer = Engine::RendererChoice::Auto;
        else return "--renderer needs software, gpu or auto";
    }
    // A name without a branch above would end here as accepted, so each new option with a value
    // needs its branch.
    return {};
}

// The error_code form does not throw on a file system error: a path that cannot be examined counts
// as no regular file.
bool IsRegular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

// `args` must not include the program's own name, which would be refused as an unexpected
// argument. Reading goes from left to right and ends at the first help, version or problem:
// "--help --bogus" shows the help, "--bogus --help" reports the unknown option. When an option is
// repeated, the later value replaces the earlier one.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    // Options read before the problem stay in the result, so a caller has to look at `action`
    // first.
    auto wrong = [&](std::string problem) {
        r.action = Action::Wrong;
        r.problem = std::move(problem);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "-V") {
            r.action = a == "-h" ? Action::Help : Action::Version;
            return r;
        }
        // What passes here starts with two dashes and has a name after them. "-x5" is reported as
        // the invalid option 'x'; "-", "--" and plain words are unexpected arguments.
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            if (a.size() > 1 && a[0] == '-' && a != "--") return wrong("invalid option -- " + Quoted(a.substr(1, 1)));
            return wrong("unexpected argument " + Quoted(a));
        }
        // In "--size=540x960" the sign is at 6, so the name is the 4 characters from 2 on. The
        // first "=" splits, so a value may contain more of them.
        const size_t eq = a.find('=');
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionInfo* option = Find(name);
        if (!option) return wrong("unrecognized option " + Quoted(eq == std::string::npos ? a : a.substr(0, eq)));
        std::string value;
        if (!option->takesValue) {
            if (eq != std::string::npos) return wrong("option '--" + name + "' doesn't allow an argument");
        } else if (eq != std::string::npos) {
            value = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes; moving
            // `i` on keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            return wrong("option '--" + name + "' requires an argument");
        }
        // Tested only after the value rules above, so "--help=x" is an error and not a request for
        // help.
        if (name == "help" || name == "version") {
            r.action = name == "help" ? Action::Help : Action::Version;
            return r;
        }
        // The flags without a value are set here; what remains has its value by now and goes to
        // Apply, which checks it.
        if (name == "headless") r.options.headless = true;
        else if (name == "no-services") r.options.noServices = true;
        else if (name == "verbose") r.options.verbose = true;
        else if (std::string problem = Apply(name, value, r.options); !problem.empty()) return wrong(problem);
    }
    return r;
}

std::string CommandLine::Help() { return kHelp; }

std::string CommandLine::WrongUsage(const std::string& problem) {
    return "wordisland: " + problem + "\nTry 'wordisland --help' for more information.\n";
}

// A path of 300 bytes shows its first 80, three dots, its last 60 and "(300 characters)", so both
// the root and the file name stay readable.
std::string CommandLine::Shown(const fs::path& path) {
    const std::string text = path.string();
    if (text.size() <= 160) return text;
    return text.substr(0, 80) + "..." + text.substr(text.size() - 60) + " (" + std::to_string(text.size()) + " characters)";
}

// `missing` is written only when the answer is false.
bool CommandLine::HasGameData(const fs::path& assets, std::string& missing) {
    std::error_code ec;
    // One known file stands for the whole catalogue, while for the levels it is enough that the
    // folder exists, even empty.
    const bool stages = IsRegular(assets / "Stage/area_1/task_0.json");
    const bool levels = fs::is_directory(assets / "Levels", ec);
    if (stages && levels) return true;
    missing = !stages && !levels ? "no stage catalogue (Stage/) and no levels (Levels/)"
              : !stages          ? "no stage catalogue (Stage/area_1/task_0.json)"
                                 : "no levels (Levels/)";
    return false;
}

// An empty path means the option was not given and passes. The data folder comes second because
// its check may create it: a wrong --assets then leaves no new folder behind.
bool CommandLine::CheckPaths(const Options& o, std::string& problem) {
    std::error_code ec;
    if (!o.assets.empty()) {
        const bool dir = fs::is_directory(o.assets, ec);
        if (!dir) {
            // A plain file is no system error and leaves `ec` clear, hence the fixed words for
            // that case.
            problem = "--assets: " + Shown(o.assets) + ": " + (ec ? ec.message() : std::string("not a directory"));
            return false;
        }
        std::string missing;
        if (!HasGameData(o.assets, missing)) {
            problem = "--assets: " + Shown(o.assets) + " holds no game data: " + missing;
            return false;
        }
    }
    if (!o.dataDir.empty()) {
        const auto st = fs::status(o.dataDir, ec);
        // A folder that does not exist yet may be reported as an error too; it is let through
        // because it is created below. Other errors, such as a parent that may not be searched,
        // end the check.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            problem = "--data-dir: " + Shown(o.dataDir) + ": " + ec.message();
            return false;
        }
        if (fs::exists(st) && !fs::is_directory(st)) {
            problem = "--data-dir: " + Shown(o.dataDir) + " is not a directory";
            return false;
        }
        if (!fs::exists(st)) {
            // Missing parents are made as well, so DIR may be several new levels deep.
            fs::create_directories(o.dataDir, ec);
            if (ec) {
                problem = "--data-dir: cannot create " + Shown(o.dataDir) + ": " + ec.message();
                return false;
            }
        }
    }
    return true;
}

// The folder beside the program wins when both hold data. It is also the answer when neither does,
// so a returned path is no proof that the data is there.
fs::path CommandLine::FindAssets(const fs::path& programDir, const std::string& installedFromProgram) {
    std::string missing;
    const fs::path beside = programDir / "assets";
    if (HasGameData(beside, missing)) return beside;
    if (!installedFromProgram.empty()) {
        // "/usr/bin" with "../share/games/wordisland" becomes "/usr/share/games/wordisland". This
        // works on the text alone and follows no symbolic links.
        const fs::path installed = (programDir / installedFromProgram).lexically_normal();
        if (HasGameData(installed, missing)) return installed;
    }
    return beside;
}

}  // namespace App
