// levelgen: builds the stage catalogue, level files and word list, and checks an asset folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ParseInteger.h"
#include "levelgen/Blocklist.h"
#include "levelgen/LevelChecker.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/ScowlLexicon.h"
#include "levelgen/WordFrequency.h"

namespace fs = std::filesystem;
using namespace Pelloran;

namespace {
constexpr int EXIT_USAGE = 2;
const char* kDefaultScowl = "/usr/share/dict/scowl";

const char* kHelp = R"(usage:
  levelgen generate [--seed N] [--out ASSET_DIR] [--config FILE] [--blocklist FILE] [--frequency FILE] [--scowl DIR]
  levelgen check ASSET_DIR [--config FILE] [--blocklist FILE] [--frequency FILE] [--scowl DIR] [--shape LIST]
  levelgen --help

generate  builds Stage/, Levels/ and Words/words.txt under ASSET_DIR (default: assets) from the
          SCOWL word lists. The same inputs and seed give the same files byte for byte.
            --seed N          random seed (default 20240611)
            --out DIR         asset folder to write (default: assets)
            --config FILE     catalogue layout and difficulty ramp (default: assets-src/levelgen.json)
            --blocklist FILE  words never used (default: assets-src/blocklist.txt)
            --frequency FILE  frequency ranks that limit board words, as "boardMaxRank" and each
                              area's "maxRank" of the configuration say
                              (default: assets-src/word_frequency.txt; "none" when no limit is set)
            --scowl DIR       SCOWL lists (default: /usr/share/dict/scowl)

check     validates every stage asset and level file under ASSET_DIR and its word list, and
          prints each problem with its file. Exit status 0 when all is well, 1 otherwise.
          Board words and the words of the word list need 3 or more letters.
            --config FILE     the generator's configuration, for the frequency limits of each area
                              (default: ASSET_DIR/../assets-src/levelgen.json when present)
            --blocklist FILE  default: ASSET_DIR/../assets-src/blocklist.txt when present
            --frequency FILE  board words must rank within the configuration's limits in it
                              (default: ASSET_DIR/../assets-src/word_frequency.txt when present; "none"
                              skips the rule)
            --scowl DIR       board words must be in the SCOWL lists up to size 35 found there
                              (default: /usr/share/dict/scowl when present; "none" skips the rule)
            --shape LIST      tasks per area, e.g. 6,7,7,8 (the default); "any" skips the rule

Exit status 2 on a usage error.
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads "--name value" pairs after the command; positional arguments go to `positional`.
std::vector<std::pair<std::string, std::string>> ParseOptions(int argc, char** argv, int from, const std::set<std::string>& known,
                                                              std::vector<std::string>& positional) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = from; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (!known.count(arg)) throw UsageError("unknown option " + arg);
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            out.emplace_back(arg, argv[++i]);
        } else {
            positional.push_back(arg);
        }
    }
    return out;
}

uint64_t ParseSeed(const std::string& s) {
    auto seed = Engine::ParseInteger<uint64_t>(s);
    if (!seed) throw UsageError("--seed needs a whole number, not \"" + s + "\"");
    return *seed;
}

std::vector<int32_t> ParseShape(const std::string& s) {
    if (s == "any") return {};
    std::vector<int32_t> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        auto count = Engine::ParseInteger<int32_t>(part, 0, 9999);
        if (!count) throw UsageError("--shape needs numbers separated by commas, or \"any\"");
        out.push_back(*count);
    }
    if (out.empty()) throw UsageError("--shape needs numbers separated by commas, or \"any\"");
    return out;
}

int Generate(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--seed", "--out", "--config", "--blocklist", "--frequency", "--scowl"}, positional);
    if (!positional.empty()) throw UsageError("unexpected argument " + positional[0]);
    uint64_t seed = LevelGenerator::DEFAULT_SEED;
    fs::path out = "assets", config = "assets-src/levelgen.json", blocklist = "assets-src/blocklist.txt", scowl = kDefaultScowl;
    std::string frequency = "assets-src/word_frequency.txt";
    for (const auto& [k, v] : opts) {
        if (k == "--seed") seed = ParseSeed(v);
        else if (k == "--out") out = v;
        else if (k == "--config") config = v;
        else if (k == "--blocklist") blocklist = v;
        else if (k == "--scowl") scowl = v;
        else if (k == "--frequency") frequency = v;
    }
    const auto cfg = GeneratorConfig::Load(config);
    const auto blocked = Blocklist::Load(blocklist);
    std::optional<WordFrequency> ranks;
    if (frequency != "none") ranks = WordFrequency::Load(frequency);
    const auto result = LevelGenerator::Generate(cfg, seed, scowl, blocked, ranks ? &*ranks : nullptr, out);
    std::cout << "levelgen: wrote " << result.levels << " levels (" << result.gridLevels << " grid, " << result.listLevels
              << " list) in " << cfg.areas.size() << " areas and " << result.wordListSize << " words to " << out.string() << "\n";
    return 0;
}

int Check(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--config", "--blocklist", "--frequency", "--scowl", "--shape"}, positional);
    if (positional.size() != 1) throw UsageError("check needs one ASSET_DIR");
    const fs::path root = positional[0];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw UsageError("no such folder: " + root.string());

    fs::path blocklist = root / ".." / "assets-src" / "blocklist.txt", config = root / ".." / "assets-src" / "levelgen.json";
    std::string frequency = (root / ".." / "assets-src" / "word_frequency.txt").string();
    bool blocklistGiven = false, configGiven = false, frequencyGiven = false;
    std::optional<std::vector<int32_t>> shape;
    std::string scowl = fs::is_directory(kDefaultScowl, ec) ? kDefaultScowl : "none";
    for (const auto& [k, v] : opts) {
        if (k == "--blocklist") { blocklist = v; blocklistGiven = true; }
        else if (k == "--config") { config = v; configGiven = true; }
        else if (k == "--frequency") { frequency = v; frequencyGiven = true; }
        else if (k == "--scowl") scowl = v;
        else if (k == "--shape") shape = ParseShape(v);
    }
    CheckOptions options;
    if (configGiven || fs::exists(config, ec)) options = LevelGenerator::CheckOptionsFor(GeneratorConfig::Load(config));
    // The team's catalogue shape, whatever the configuration says.
    options.tasksPerArea = shape ? *shape : std::vector<int32_t>{6, 7, 7, 8};
    if (blocklistGiven || fs::exists(blocklist, ec)) options.blocklist = Blocklist::Load(blocklist);
    std::optional<WordFrequency> ranks;
    if (frequency != "none") {
        const bool limited = options.maxRank > 0 || std::any_of(options.maxRankPerArea.begin(), options.maxRankPerArea.end(),
                                                                [](int32_t r) { return r > 0; });
        if (frequencyGiven || fs::exists(frequency, ec)) {
            ranks = WordFrequency::Load(frequency);
            options.frequency = &*ranks;
        } else if (limited) {
            throw std::runtime_error("the configuration limits board words by frequency rank, but there is no list at " + frequency +
                                     " (--frequency FILE, or --frequency none to skip the rule)");
        }
    }
    std::set<std::string> common;
    if (scowl != "none") {
        const auto lexicon = ScowlLexicon::Load(scowl, 35);
        for (const auto& entry : lexicon.Words()) common.insert(entry.first);
        options.boardWords = &common;
    }

    // The checker reports every problem itself; the loader's log would only repeat them.
    Engine::Log::SetEnabled(false);
    const CheckReport report = LevelChecker::CheckAssets(root, options);
    for (const auto& p : report.problems) std::cout << p << "\n";
    std::cout << "levelgen check: " << report.areas << " areas, " << report.tasks << " tasks, " << report.levels << " levels ("
              << report.gridLevels << " grid, " << report.listLevels << " list, " << report.levelsWithFullWord
              << " with a word of all letters), " << report.wordListSize << " words in the word list: "
              << (report.Ok() ? "OK" : std::to_string(report.problems.size()) + " problems") << "\n";
    return report.Ok() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) throw UsageError("no command given");
        const std::string command = argv[1];
        if (command == "--help" || command == "-h" || command == "help") {
            std::cout << kHelp;
            return 0;
        }
        for (int i = 2; i < argc; ++i)
            if (std::string(argv[i]) == "--help") {
                std::cout << kHelp;
                return 0;
            }
        if (command == "generate") return Generate(argc, argv);
        if (command == "check") return Check(argc, argv);
        throw UsageError("unknown command " + command);
    } catch (const UsageError& e) {
        std::cerr << "levelgen: " << e.what() << "\n(levelgen --help shows the usage)\n";
        return EXIT_USAGE;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
}
