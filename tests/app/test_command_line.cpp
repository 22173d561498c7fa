/*
 * Checks the command line from the raw arguments to the folders the game will use. Parsing turns a
 * list of arguments into a result holding an action, the options and, for wrong input, a one-line
 * problem; most tests compare those directly. The help text is then held against its own layout
 * rules and against the man page. The last tests build small folder trees in a temporary
 * directory, because checking and finding paths depends on what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempDir.h"

using App::CommandLine;
namespace fs = std::filesystem;

namespace {

// Takes the arguments without the program's name and lets each test write them as a braced list.
CommandLine::Result Parse(std::vector<std::string> args) { return CommandLine::Parse(args); }

TEST(CommandLine, ValuesGivenEitherWayMeanTheSame) {
    // Both rows carry the same values, one with the value as a separate argument and one joined by
    // '=', so a single set of expectations serves both. The last three options are switches and
    // look alike in either row.
    const std::vector<std::vector<std::string>> forms = {
        {"--assets", "/a", "--data-dir", "/d", "--frames", "5", "--fps", "30", "--size", "300x400", "--seed", "7",
         "--date", "2027-03-14", "--script", "s.txt", "--screenshot", "o.png", "--renderer", "software", "--ads",
         "instant", "--headless", "--no-services", "--verbose"},
        {"--assets=/a", "--data-dir=/d", "--frames=5", "--fps=30", "--size=300x400", "--seed=7", "--date=2027-03-14",
         "--script=s.txt", "--screenshot=o.png", "--renderer=software", "--ads=instant", "--headless", "--no-services",
         "--verbose"},
    };
    for (const auto& args : forms) {
        const auto r = Parse(args);
        // Stops at a refused row and prints its problem, instead of reporting every option as
        // different.
        ASSERT_EQ(r.action, CommandLine::Action::Run) << r.problem;
        const auto& o = r.options;
        EXPECT_EQ(o.assets, "/a");
        EXPECT_EQ(o.dataDir, "/d");
        EXPECT_EQ(o.frames, 5);
        EXPECT_EQ(o.fps, 30.0);
        // Whether a size was given is recorded apart from the numbers, and likewise for the seed
        // below.
        EXPECT_TRUE(o.sizeGiven);
        EXPECT_EQ(o.width, 300);
        EXPECT_EQ(o.height, 400);
        EXPECT_TRUE(o.seeded);
        EXPECT_EQ(o.seed, 7u);
        // The date is optional and is dereferenced on the next line, so its absence has to end the
        // test first.
        ASSERT_TRUE(o.date);
        EXPECT_EQ(unsigned(o.date->day()), 14u);
        EXPECT_EQ(o.script, "s.txt");
        EXPECT_EQ(o.screenshot, "o.png");
        EXPECT_EQ(o.renderer, Engine::RendererChoice::Software);
        EXPECT_EQ(o.ads, Platform::AdMode::Instant);
        EXPECT_TRUE(o.headless && o.noServices && o.verbose);
    }
    // A value may itself start with dashes or hold '=' when it follows its option.
    const auto r = Parse({"--screenshot", "--odd=name.png", "--assets=/with=equals"});
    ASSERT_EQ(r.action, CommandLine::Action::Run) << r.problem;
    // An argument that follows its option is taken whole, even though it looks like an option
    // itself. In the joined form only the first '=' separates, so "--assets=/with=equals" leaves
    // "/with=equals".
    EXPECT_EQ(r.options.screenshot, "--odd=name.png");
    EXPECT_EQ(r.options.assets, "/with=equals");
}

TEST(CommandLine, HelpAndVersionInTheirShortAndLongForms) {
    // The row with --bogus behind --help shows that a help request is answered although an unknown
    // option follows it. No arguments at all means an ordinary run.
    const std::pair<std::vector<std::string>, CommandLine::Action> cases[] = {
        {{"-h"}, CommandLine::Action::Help},
        {{"--help"}, CommandLine::Action::Help},
        {{"-V"}, CommandLine::Action::Version},
        {{"--version"}, CommandLine::Action::Version},
        {{"--headless", "--help", "--bogus"}, CommandLine::Action::Help},
        {{}, CommandLine::Action::Run},
    };
    // The last row has no first argument to print, hence the guard in the message.
    for (const auto& [args, action] : cases) EXPECT_EQ(Parse(args).action, action) << (args.empty() ? "" : args[0]);
}

TEST(CommandLine, AWrongOptionIsOneLineAndWhereToReadMore) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // The texts are compared exactly, so changing a message means changing its row. An unknown
    // option is named without its value. A missing value and an empty one are different mistakes:
    // "--frames" alone requires an argument, while an empty --script needs a file name. The ranges
    // include both ends, so --fps 0 falls just below its lowest value of 1. The 30th of February
    // is well written but is no real day.
    const Case cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--bogus=1"}, "unrecognized option '--bogus'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "option '--frames' requires an argument"},
        {{"--headless=yes"}, "option '--headless' doesn't allow an argument"},
        {{"--frames=-3"}, "--frames needs a whole number from 0 to 100000000"},
        {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--size=10x10"}, "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192"},
        {{"--seed=-1"}, "--seed needs a whole number from 0 to 2147483647"},
        {{"--date=2027-02-30"}, "--date needs a real day written YYYY-MM-DD, e.g. 2027-03-14"},
        {{"--renderer=vulkan"}, "--renderer needs software, gpu or auto"},
        {{"--ads=some"}, "--ads needs normal, off, fail or instant"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--assets="}, "--assets needs a directory"},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.args);
        EXPECT_EQ(r.action, CommandLine::Action::Wrong) << c.problem;
        EXPECT_EQ(r.problem, c.problem);
    }
    // The full output wraps the problem between the program's name and a pointer to --help, two
    // lines that each end in a newline.
    EXPECT_EQ(CommandLine::WrongUsage("unrecognized option '--bogus'"),
              "wordisland: unrecognized option '--bogus'\nTry 'wordisland --help' for more information.\n");
    // A very long wrong option is not printed whole.
    const auto r = Parse({"--" + std::string(100000, 'a')});
    // The argument is 100002 characters long, so the message can stay below 200 only by cutting
    // it.
    EXPECT_LT(r.problem.size(), 200u);
}

TEST(CommandLine, HelpPutsThePlayersOptionsBeforeTheTestingOnesAndNamesKeysAndFiles) {
    const std::string help = CommandLine::Help();
    // Gives the first place a text appears, so a testing option mentioned above its heading would
    // count as out of order. A text that is absent is reported here; the npos returned then would
    // satisfy a "greater than" check, but the failure is already recorded.
    auto at = [&](const char* text) {
        const size_t p = help.find(text);
        EXPECT_NE(p, std::string::npos) << text;
        return p;
    };
    const size_t testing = at("Testing and scripting:");
    for (const char* player : {"--help", "--version", "--size=", "--data-dir=", "--no-services"})
        EXPECT_LT(at(player), testing) << player;
    for (const char* tool : {"--headless", "--frames=", "--screenshot=", "--script=", "--seed=", "--ads="})
        EXPECT_GT(at(tool), testing) << tool;
    EXPECT_GT(at("Keys:"), testing);
    // Only the presence of these names matters, so the position returned by the helper is dropped.
    for (const char* name : {"F11", "Escape", "Backspace", "$XDG_DATA_HOME", "$XDG_STATE_HOME", "$XDG_CONFIG_HOME",
                             "$XDG_CACHE_HOME", "wordisland.log", "Exit status"})
        at(name);
    // Measures each line up to its newline, which is not counted itself; 90 characters is the
    // widest allowed. Text after the last newline would not be measured.
    size_t from = 0;
    for (size_t nl; (nl = help.find('\n', from)) != std::string::npos; from = nl + 1)
        EXPECT_LE(nl - from, 90u) << help.substr(from, nl - from);
}

// The man page documents the options --help lists, and both say what the window's size is when
// --size is left out.
TEST(CommandLine, TheManPageNamesEveryOptionOfTheHelpAndTheSizesDefault) {
    // The page is read from the source tree, so the test needs no installed copy.
    std::ifstream in(fs::path(WI_SOURCE_DIR) / "desktop/wordisland.6");
    ASSERT_TRUE(in) << "no man page";
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string man((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // groff writes a hyphen of an option as "\-"; read the page as the terminal shows it.
    for (size_t p; (p = man.find("\\-")) != std::string::npos;) man.replace(p, 2, "-");
    // Line breaks of either text become single spaces.
    auto flat = [](std::string text) {
        // A newline turns into a space, and a space is dropped when the output already ends in
        // one. A phrase wrapped and indented as "last", newline, four spaces, "closed" thus
        // becomes "last closed" and can be searched for.
        std::string out;
        for (char c : text) {
            if (c == '\n') c = ' ';
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out += c;
        }
        return out;
    };
    const std::string help = CommandLine::Help();
    std::set<std::string> options;
    // The match ends before '=' or a space, so "--size=WIDTHxHEIGHT" yields "--size". The set
    // keeps one copy of an option that is mentioned several times.
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    // Sixteen is the number of valid long options used by the parsing tests above. The bound also
    // catches a pattern that no longer matches the help, which would leave the next loop nothing
    // to check.
    EXPECT_GE(options.size(), 16u);
    for (const std::string& o : options) EXPECT_NE(man.find(o), std::string::npos) << o << " is not in the man page";
    // What the size is without --size, in both texts.
    const std::string size = flat(help.substr(help.find("--size=")));
    const std::string manSize = flat(man.substr(man.find("-size=")));
    for (const char* words : {"when the game last closed", "fitted to the screen", "540x960"}) {
        // The text is cut at the next mention of the renderer, so the words have to stand in the
        // size's own entry. This relies on the renderer's entry following it in both texts.
        EXPECT_NE(size.substr(0, size.find("--renderer")).find(words), std::string::npos) << "--help: " << words;
        EXPECT_NE(manSize.substr(0, manSize.find("-renderer")).find(words), std::string::npos) << "man page: " << words;
    }
}

// Gives each test a temporary directory of its own. Game() creates the smallest folder the path
// check accepts: a stage file and a Levels directory. The stage file holds only an empty object,
// so the check does not depend on its contents.
class CommandLinePaths : public ::testing::Test {
protected:
    Support::TempDir temp{"wi-cli"};
    fs::path Game() {
        const fs::path g = temp.path() / "game";
        Support::WriteFile(g / "Stage/area_1/task_0.json", "{}");
        fs::create_directories(g / "Levels");
        return g;
    }
};

TEST_F(CommandLinePaths, FoldersThatCannotBeUsedAreRefusedBeforeTheGameStarts) {
    const fs::path game = Game();
    Support::WriteFile(temp.path() / "a-file", "x");
    fs::create_directories(temp.path() / "empty");
    // This folder and the next each lack one of the two required parts, so the message can be seen
    // to name just the one that is missing.
    Support::WriteFile(temp.path() / "no-levels/Stage/area_1/task_0.json", "{}");
    fs::create_directories(temp.path() / "no-stages/Levels");
    struct Case {
        fs::path assets, data;
        const char* problem;  // "" when the paths can be used
    };
    const std::string tooLong(100000, 'a');
    // Rows that fail on the assets leave the data path empty; rows about the data use a good
    // assets folder, so the refusal can only come from the data path. "Not a directory" with a
    // capital is the system's error for a path that runs through a file, while "is not a
    // directory" is for a path that ends at one; the search distinguishes the two.
    const Case cases[] = {
        {game, temp.path() / "data", ""},
        {game, temp.path() / "new/nested/data", ""},
        {"/" + tooLong, {}, "File name too long"},
        {temp.path() / "missing", {}, "No such file or directory"},
        {temp.path() / "a-file", {}, "not a directory"},
        {temp.path() / "empty", {}, "no stage catalogue (Stage/) and no levels (Levels/)"},
        {temp.path() / "no-levels", {}, "no levels (Levels/)"},
        {temp.path() / "no-stages", {}, "no stage catalogue"},
        {game, temp.path() / "a-file", "is not a directory"},
        {game, temp.path() / "a-file/below", "Not a directory"},
        {game, "/" + tooLong, "File name too long"},
    };
    for (const auto& c : cases) {
        App::Options o;
        o.assets = c.assets;
        o.dataDir = c.data;
        std::string problem;
        const bool ok = CommandLine::CheckPaths(o, problem);
        EXPECT_EQ(ok, *c.problem == '\0') << c.problem << ": " << problem;
        // Only a part of the message is compared, because the rest may hold a path that differs
        // with each temporary directory.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_LT(problem.size(), 400u) << "a long path is shortened";
    }
    // Nothing in the test creates this folder, so finding it shows that checking a usable data
    // path also makes it, missing parents included.
    EXPECT_TRUE(fs::is_directory(temp.path() / "new/nested/data"));
}

TEST_F(CommandLinePaths, DataBesideTheProgramComesBeforeTheInstalledData) {
    // prefix/games/wordisland finds prefix/share/games/wordisland; a build tree its own assets.
    const fs::path prefix = temp.path() / "usr";
    Support::WriteFile(prefix / "share/games/wordisland/Stage/area_1/task_0.json", "{}");
    fs::create_directories(prefix / "share/games/wordisland/Levels");
    fs::create_directories(prefix / "games");
    // The installed data is given relative to the program's directory. The result is compared
    // element by element, so "games/../share" has to come back with the ".." resolved.
    const std::string rel = "../share/games/wordisland";
    EXPECT_EQ(CommandLine::FindAssets(prefix / "games", rel), prefix / "share/games/wordisland");
    // The installed tree is still there when the second one appears, so the changed answer shows
    // which comes first. The earlier expectation has to run before this folder exists.
    Support::WriteFile(prefix / "games/assets/Stage/area_1/task_0.json", "{}");
    fs::create_directories(prefix / "games/assets/Levels");
    EXPECT_EQ(CommandLine::FindAssets(prefix / "games", rel), prefix / "games/assets");
    // Nowhere: the folder beside the program, which the caller then reports.
    EXPECT_EQ(CommandLine::FindAssets(temp.path() / "elsewhere", rel), temp.path() / "elsewhere/assets");
}

}  // namespace
