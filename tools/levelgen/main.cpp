// levelgen: builds the stage catalogue, level files and word list, and checks an asset folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ParseInteger.h"
#include "levelgen/Blocklist.h"
#include "levelgen/DefinitionChecker.h"
#include "levelgen/DefinitionExtractor.h"
#include "levelgen/JapaneseDictionary.h"
#include "levelgen/SenseReview.h"
#include "levelgen/LevelChecker.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/PlainWordRule.h"
#include "levelgen/ScowlLexicon.h"
#include "levelgen/WordFrequency.h"
#include "levelgen/WordNet.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/WordSet.h"

namespace fs = std::filesystem;
using namespace Pelloran;

namespace {
// main returns this for a UsageError only; other exceptions return 1, as do a check that found
// problems and a review that lists candidates. A script can thus tell a mistyped command line from
// a bad asset folder.
constexpr int EXIT_USAGE = 2;
// The share of board words whose card has a Japanese meaning.
constexpr double MIN_JAPANESE = 0.97;
// Generate passes this folder on as it is, while Check first tests that it exists and otherwise
// drops the rule that needs it.
const char* kDefaultScowl = "/usr/share/dict/scowl";

// A raw string is printed exactly as typed here, so indentation and line breaks are part of the
// output, and a closing parenthesis directly followed by a double quote would end it early. The
// defaults it quotes are typed by hand: a default changed in a command below has to be changed
// here too.
const char* kHelp = R"(usage:
  levelgen generate [--seed N] [--out ASSET_DIR] [--config FILE] [--blocklist FILE] [--frequency FILE] [--scowl DIR] [--review FILE]
  levelgen check ASSET_DIR [--config FILE] [--blocklist FILE] [--frequency FILE] [--scowl DIR] [--shape LIST]
                 [--daily N] [--exceptions FILE]
  levelgen definitions ASSET_DIR [--wordnet DIR] [--filter FILE] [--japanese PREFIX] [--review FILE]
  levelgen define ASSET_DIR WORD...
  levelgen senses ASSET_DIR WORD... [--wordnet DIR] [--japanese PREFIX]
  levelgen review ASSET_DIR [--wordnet DIR] [--kept FILE] [--letters N]
  levelgen wordtable ASSET_DIR
  levelgen --help

generate  builds Stage/, Levels/ (the daily levels in Levels/Daily/, the ladder in Levels/Ladder/) and Words/words.txt under
          ASSET_DIR (default: assets) from the SCOWL word lists. The same inputs and seed give the
          same files byte for byte.
            --seed N          random seed (default 20240611)
            --out DIR         asset folder to write (default: assets)
            --config FILE     catalogue layout and difficulty ramp (default: assets-src/levelgen.json)
            --blocklist FILE  words never used, and after its line [boards only] words kept
                              off the boards alone (default: assets-src/blocklist.txt)
            --frequency FILE  frequency ranks that limit board words, as "boardMaxRank" and each
                              area's "maxRank" of the configuration say
                              (default: assets-src/word_frequency.txt; "none" when no limit is set)
            --scowl DIR       SCOWL lists (default: /usr/share/dict/scowl)
            --review FILE     board words come only from the words whose cards were read
                              (default: assets-src/sense_review.txt; "none": any word); those
                              after its line [ladder only] go on the ladder's boards alone
          When WordNet is installed (--wordnet DIR, default /usr/share/wordnet), it then builds
          Words/definitions.bin as the definitions command does (--japanese PREFIX too).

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
            --daily N         daily levels Levels/Daily/daily_000.. expected (default: the
                              configuration's, else 366, the game's); 0 expects none
            --exceptions FILE board words allowed to have no definition
                              (default: ASSET_DIR/../assets-src/definition_exceptions.txt)
          With a "ladder" in the configuration it checks Levels/Ladder/: ladder.json's count (at
          least 1000, the configuration's) and coins, every ladder_NNNN.json and no other file,
          ids, shape, steps (from the last task level on), no board word again and no wheel
          sharing all but one letter within the configuration's windows; it prints the ladder
          per 100 levels and its curve.
          It also checks Words/definitions.bin: readable, a definition for every board word
          that is no allowed exception, none that ASSET_DIR/../assets-src/definition_filter.txt
          blocks, every board word's card reviewed in ASSET_DIR/../assets-src/sense_review.txt,
          and a Japanese meaning for at least 97 % of the board words (the share is printed).
          With WordNet installed, every board word needs a plain sense in it (not only a name,
          a letter or a slang, dialect or archaic usage) unless it is kept in
          ASSET_DIR/../assets-src/short_words_kept.txt or is an allowed exception.

definitions  builds Words/definitions.bin under ASSET_DIR from WordNet 3.0: the senses of every
          board word and of every word of Words/words.txt that WordNet knows, inflected forms
          through their base forms. The same inputs give the same file byte for byte.
            --wordnet DIR     WordNet's database files (default: /usr/share/wordnet, Debian's
                              wordnet-base)
            --filter FILE     senses never shown (default: ASSET_DIR/../assets-src/definition_filter.txt)
            --japanese PREFIX the English-Japanese dictionary, PREFIX.index and PREFIX.dict.dz
                              (default: /usr/share/dictd/freedict-eng-jpn, Debian's
                              dict-freedict-eng-jpn, CC BY-SA 3.0); the cards have no Japanese
                              meaning without it
            --review FILE     the reviewed cards of the board words
                              (default: ASSET_DIR/../assets-src/sense_review.txt)

define    prints what Words/definitions.bin under ASSET_DIR holds for each WORD: its Japanese
          meaning and its English senses.

senses    prints, for reviewing a card, every sense WordNet gives each WORD (in the order a card
          takes them, each as the review file names it: n:bed:1) and the dictionary's Japanese
          senses of its base words.

review    lists the words of 3 to N letters of Words/words.txt under ASSET_DIR that WordNet has no
          plain sense for (it does not know them, or only as a name or acronym, a letter of an
          alphabet, a form of a word under 3 letters, or with a slang, dialect, abbreviation,
          archaic or regional usage), each with its reason and frequency rank: the candidates for
          the blocklist, to be read by eye. Exit status 0 when there are none, 1 otherwise.
            --wordnet DIR     default: /usr/share/wordnet
            --kept FILE       words looked at and kept (default:
                              ASSET_DIR/../assets-src/short_words_kept.txt); the board words
                              allowed no definition (definition_exceptions.txt) are kept too
            --letters N       the longest words looked at (default 6)

wordtable writes Words/words.table under ASSET_DIR: the hash table of Words/words.txt the game
          loads in one read instead of hashing the list at every start. Run it after every change
          of words.txt (make test fails while the table is not the list's).

Exit status 2 on a usage error.
)";

// Thrown for mistakes in the command line, so that main can add the hint about --help and return
// EXIT_USAGE. Since it derives from std::runtime_error, main has to catch it before
// std::exception, or usage errors would end with status 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads "--name value" pairs after the command; positional arguments go to `positional`.
std::vector<std::pair<std::string, std::string>> ParseOptions(int argc, char** argv, int from, const std::set<std::string>& known,
                                                              std::vector<std::string>& positional) {
    // Pairs stay in the order given and repeats are kept. The callers assign them one after the
    // other, so the last one wins: "--seed 1 --seed 2" runs with seed 2.
    std::vector<std::pair<std::string, std::string>> out;
    // The callers pass from = 2, because argv[0] is the program and argv[1] the command.
    for (int i = from; i < argc; ++i) {
        std::string arg = argv[i];
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // "starts with" test. An argument with a single dash, such as "-x", does not match and
        // counts as positional.
        if (arg.rfind("--", 0) == 0) {
            if (!known.count(arg)) throw UsageError("unknown option " + arg);
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            // The increment consumes the value, so the loop does not look at it again. The value
            // is taken whatever it looks like, even when it starts with two dashes.
            out.emplace_back(arg, argv[++i]);
        } else {
            positional.push_back(arg);
        }
    }
    return out;
}

// Text that ParseInteger refuses becomes a usage error instead of falling back to the default
// seed, since a run with another seed than the one asked for would write other levels.
uint64_t ParseSeed(const std::string& s) {
    auto seed = Engine::ParseInteger<uint64_t>(s);
    if (!seed) throw UsageError("--seed needs a whole number, not \"" + s + "\"");
    return *seed;
}

// Turns "6,7,7,8" into {6, 7, 7, 8}, one task count from 0 to 9999 per area. The empty vector is
// kept for "any", by which Check passes on that no shape is demanded.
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
    // An empty argument gives the loop no part to read, so it ends up here. Without this test it
    // would return the same empty vector as "any" and switch the rule off.
    if (out.empty()) throw UsageError("--shape needs numbers separated by commas, or \"any\"");
    return out;
}

// A prefix and not a file name: LoadJapanese appends ".index" and ".dict.dz" to it.
const char* kDefaultJapanese = "/usr/share/dictd/freedict-eng-jpn";

// A missing dictionary is no error: the caller gets nullopt after a notice and carries on with
// English cards alone. Only the index file is looked for; once it is there, both files go to the
// loader. The error_code form of fs::exists answers false instead of throwing when the path cannot
// be examined.
std::optional<JapaneseDictionary> LoadJapanese(const std::string& prefix) {
    std::error_code ec;
    if (!fs::exists(prefix + ".index", ec)) {
        std::cout << "levelgen: no English-Japanese dictionary at " << prefix << ".index (apt-get install dict-freedict-eng-jpn): "
                  << "the cards get no Japanese meaning\n";
        return std::nullopt;
    }
    return JapaneseDictionary::Load(prefix + ".index", prefix + ".dict.dz");
}

// The shared last step of the definitions and generate commands. The filter and WordNet go to
// their loaders without a test, whereas the Japanese dictionary and the review are optional and
// reach the extractor as null pointers when absent.
int WriteDefinitions(const fs::path& root, const fs::path& wordnetDir, const fs::path& filterFile, const std::string& japanesePrefix,
                     const fs::path& reviewFile) {
    const auto filter = SenseFilter::Load(filterFile);
    const auto wordnet = WordNet::Load(wordnetDir);
    const auto japanese = LoadJapanese(japanesePrefix);
    std::optional<SenseReview> review;
    std::error_code ec;
    if (fs::exists(reviewFile, ec)) review = SenseReview::Load(reviewFile);
    // The pointers refer to the values inside the optionals above, so those have to live until
    // Write returns.
    const auto result = DefinitionExtractor::Write(root, wordnet, filter, japanese ? &*japanese : nullptr, review ? &*review : nullptr);
    std::cout << "levelgen: wrote " << DefinitionExtractor::ASSET << ": " << result.defined << " of " << result.words
              << " words defined (" << result.japanese << " with a Japanese meaning), " << result.bytes << " bytes\n";
    return 0;
}

// Prints the WordNet senses of each word and then the dictionary's entries for the word and the
// base words those senses belong to. It writes no file, so it can be run at any time while cards
// are being reviewed.
int Senses(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--wordnet", "--japanese", "--filter"}, positional);
    // The first positional argument is the asset folder and the words start at index 1, hence at
    // least two.
    if (positional.size() < 2) throw UsageError("senses needs an ASSET_DIR and words");
    const fs::path root = positional[0];
    // The asset folder serves here only to find the default filter file in its sibling folder
    // assets-src; the senses themselves come from WordNet.
    fs::path wordnetDir = WordNet::DEFAULT_DIR, filterFile = root / ".." / "assets-src" / "definition_filter.txt";
    std::string japanesePrefix = kDefaultJapanese;
    for (const auto& [k, v] : opts) {
        if (k == "--wordnet") wordnetDir = v;
        else if (k == "--japanese") japanesePrefix = v;
        else if (k == "--filter") filterFile = v;
    }
    const auto filter = SenseFilter::Load(filterFile);
    const auto wordnet = WordNet::Load(wordnetDir);
    const auto japanese = LoadJapanese(japanesePrefix);
    // Indexed by the numeric value of the part of speech below, so the order of these letters has
    // to follow the order of that enum. A new enumerator needs a letter here, or the lookup would
    // read past the array.
    const char letters[] = {'n', 'v', 'a', 'r'};
    for (size_t i = 1; i < positional.size(); ++i) {
        const std::string& word = positional[i];
        std::cout << word << "\n";
        // Starting with the word itself gets it looked up in the dictionary even when WordNet
        // offers no sense for it. Being a set, it asks for a lemma once although several senses
        // share it.
        std::set<std::string> lemmas{word};
        for (const auto& c : DefinitionExtractor::Candidates(wordnet, filter, word)) {
            // The first field is the name the review file uses for a sense, letter:lemma:number,
            // so it can be copied from this output, as in n:bed:1.
            std::cout << "  " << letters[int(c.sense.pos)] << ":" << c.sense.lemma << ":" << c.senseNumber << "  " << c.sense.definition << "\n";
            lemmas.insert(c.sense.lemma);
        }
        // Without a dictionary the English senses are still listed, and only the Japanese part of
        // this word is left out.
        if (!japanese) continue;
        for (const auto& lemma : lemmas)
            for (const auto& e : japanese->Entries(lemma))
                for (const auto& s : e.senses) {
                    std::string terms;
                    // The separator goes in front of each term but the first, so none is left
                    // hanging at the end.
                    for (const auto& t : s.terms) terms += (terms.empty() ? "" : "・") + t;
                    std::cout << "  ja " << lemma << " <" << e.pos << "> " << terms << "  (" << s.gloss << ")\n";
                }
    }
    return 0;
}

// Shows the cards as they are stored in the built file, without consulting WordNet or the
// dictionary, which makes it the way to see the result of a definitions run.
int Define(int argc, char** argv) {
    // This command has no options and reads argv directly: argv[2] is the asset folder and argv[3]
    // the first word, so at least four entries are needed.
    if (argc < 4) throw UsageError("define needs an ASSET_DIR and words");
    const fs::path file = fs::path(argv[2]) / DefinitionExtractor::ASSET;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named bytes instead of reading the file.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // The buffer is moved into the parser and must not be used afterwards. When the result is
    // empty, the reason is taken from error.
    const auto book = DefinitionBook::Parse(std::move(bytes), &error);
    if (!book) throw std::runtime_error(file.string() + ": " + error);
    for (int i = 3; i < argc; ++i) {
        const auto card = book->Card(argv[i]);
        // A word without a card is marked as unknown and the loop goes on, so the exit status
        // stays 0 for it.
        std::cout << argv[i] << (card.Empty() ? ": unknown" : "") << "\n";
        if (!card.japanese.empty()) std::cout << "  japanese: " << card.japanese << "\n";
        for (const auto& s : card.senses) std::cout << "  " << PartOfSpeechName(s.pos) << " (" << s.lemma << "): " << s.definition << "\n";
    }
    return 0;
}

// Collects the words to leave alone, the frequency ranks and the word list, lets PlainWordRule
// pick out the doubtful words and prints those with their reasons. The result also sets the exit
// status, so the command can serve as a test in a script.
int Review(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--wordnet", "--kept", "--letters"}, positional);
    if (positional.size() != 1) throw UsageError("review needs one ASSET_DIR");
    const fs::path root = positional[0];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw UsageError("no such folder: " + root.string());
    const fs::path src = root / ".." / "assets-src";
    fs::path wordnetDir = WordNet::DEFAULT_DIR, kept = src / "short_words_kept.txt";
    // The longest length looked at; the shortest is fixed at 3 in the call to Candidates below.
    int32_t letters = 6;
    for (const auto& [k, v] : opts) {
        if (k == "--wordnet") wordnetDir = v;
        else if (k == "--kept") kept = v;
        else if (k == "--letters") {
            // The lower bound of 3 matches the fixed shortest length, so the range from 3 to N
            // always holds at least one length.
            const auto n = Engine::ParseInteger<int32_t>(v, 3, 99);
            if (!n) throw UsageError("--letters needs a whole number from 3 to 99, not \"" + v + "\"");
            letters = *n;
        }
    }
    // The list of kept words goes to its loader without a look at whether it exists, unlike the
    // exceptions and the frequency ranks that follow, which are passed over when their files are
    // absent.
    std::set<std::string> keep = DefinitionChecker::LoadWordList(kept);
    // merge moves in the words that keep does not hold yet, so a word found in both lists counts
    // once in the total printed at the end.
    if (const fs::path e = src / "definition_exceptions.txt"; fs::exists(e, ec)) keep.merge(DefinitionChecker::LoadWordList(e));
    std::optional<WordFrequency> ranks;
    if (const fs::path f = src / "word_frequency.txt"; fs::exists(f, ec)) ranks = WordFrequency::Load(f);
    const fs::path listFile = root / "Words" / "words.txt";
    std::ifstream in(listFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + listFile.string());
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        // The file is opened in binary mode, so a list with Windows line ends keeps its carriage
        // returns, and a word would not match with one attached. It is removed before the test for
        // an empty line, so a line holding nothing else is skipped too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) words.push_back(line);
    }
    const auto wordnet = WordNet::Load(wordnetDir);
    const PlainWordRule rule(wordnet);
    const auto candidates = rule.Candidates(words, keep, 3, size_t(letters));
    for (const auto& [word, why] : candidates) {
        // Rank 0 stands for "no rank to show": it is used when there is no frequency list, and the
        // line below then leaves out the rank.
        const int32_t rank = ranks ? ranks->RankOf(word) : 0;
        std::cout << word << "  " << why << (rank ? "  (rank " + std::to_string(rank) + ")" : "") << "\n";
    }
    std::cout << "levelgen review: " << candidates.size() << " words of 3 to " << letters << " letters with no plain sense in WordNet, "
              << keep.size() << " kept\n";
    // Status 1 says that there are words to be read by eye, not that the command failed to run,
    // although main returns the same number for an exception.
    return candidates.empty() ? 0 : 1;
}

// Settles the options and paths only; WriteDefinitions does the work, so that generate builds the
// file in the same way.
int Definitions(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--wordnet", "--filter", "--japanese", "--review"}, positional);
    if (positional.size() != 1) throw UsageError("definitions needs one ASSET_DIR");
    const fs::path root = positional[0];
    std::error_code ec;
    // Tested before the defaults below are used, since a path through root / ".." can be resolved
    // only when root exists.
    if (!fs::is_directory(root, ec)) throw UsageError("no such folder: " + root.string());
    // The sources are expected beside the asset folder: for "assets" this is
    // assets/../assets-src/definition_filter.txt. A relative path given as an option is taken from
    // the working directory instead.
    fs::path wordnet = WordNet::DEFAULT_DIR, filter = root / ".." / "assets-src" / "definition_filter.txt";
    fs::path review = root / ".." / "assets-src" / "sense_review.txt";
    std::string japanese = kDefaultJapanese;
    for (const auto& [k, v] : opts) {
        if (k == "--wordnet") wordnet = v;
        else if (k == "--filter") filter = v;
        else if (k == "--japanese") japanese = v;
        else if (k == "--review") review = v;
    }
    return WriteDefinitions(root, wordnet, filter, japanese, review);
}

// Loads the configuration and the word limits, has LevelGenerator write the stages, levels and
// word list, and then builds the definitions from that same folder. The order matters, because the
// definitions cover the board words and the list just written.
int Generate(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--seed", "--out", "--config", "--blocklist", "--frequency", "--scowl", "--wordnet", "--japanese", "--review"},
                             positional);
    // An asset folder given without --out is refused here. Ignoring it would write to the default
    // folder instead of the one the user named.
    if (!positional.empty()) throw UsageError("unexpected argument " + positional[0]);
    uint64_t seed = LevelGenerator::DEFAULT_SEED;
    // These defaults are relative to the working directory, not to --out, so a run without options
    // has to start in the folder that holds assets and assets-src.
    fs::path out = "assets", config = "assets-src/levelgen.json", blocklist = "assets-src/blocklist.txt", scowl = kDefaultScowl;
    // Kept as strings rather than paths because the word "none" is a valid value for both and is
    // compared below.
    std::string frequency = "assets-src/word_frequency.txt", review = "assets-src/sense_review.txt";
    fs::path wordnet = WordNet::DEFAULT_DIR;
    std::string japanese = kDefaultJapanese;
    for (const auto& [k, v] : opts) {
        if (k == "--japanese") japanese = v;
        else if (k == "--seed") seed = ParseSeed(v);
        else if (k == "--out") out = v;
        else if (k == "--config") config = v;
        else if (k == "--blocklist") blocklist = v;
        else if (k == "--scowl") scowl = v;
        else if (k == "--frequency") frequency = v;
        else if (k == "--wordnet") wordnet = v;
        else if (k == "--review") review = v;
    }
    const auto cfg = GeneratorConfig::Load(config);
    const auto blocked = Blocklist::Load(blocklist);
    // Left empty for "none", which reaches the generator as a null pointer. A configuration that
    // sets a rank limit needs the list.
    std::optional<WordFrequency> ranks;
    if (frequency != "none") ranks = WordFrequency::Load(frequency);
    // Only words whose cards were read go on the boards.
    std::optional<std::set<std::string>> reviewed, ladderOnly;
    // One file gives two sets: the words whose cards were read, and those among its entries meant
    // for the ladder alone. With "none" both stay empty and the generator gets null for each, so
    // neither rule applies.
    if (review != "none") {
        const auto cards = SenseReview::Load(review);
        reviewed = cards.Words();
        ladderOnly = cards.LadderOnlyWords();
    }
    const auto result = LevelGenerator::Generate(cfg, seed, scowl, blocked, ranks ? &*ranks : nullptr, out, reviewed ? &*reviewed : nullptr,
                                                 ladderOnly ? &*ladderOnly : nullptr);
    std::cout << "levelgen: wrote " << result.levels << " levels (" << result.gridLevels << " grid, " << result.listLevels
              << " list) in " << cfg.areas.size() << " areas, " << result.dailyLevels << " daily levels, " << result.ladderLevels
              << " ladder levels and " << result.wordListSize
              << " words to " << out.string() << "\n";
    std::error_code ec;
    // WordNet is optional here: without it the levels and the word list are still written, the
    // notice below is printed and the status is 0.
    if (fs::is_directory(wordnet, ec))
        return WriteDefinitions(out, wordnet, "assets-src/definition_filter.txt", japanese, "assets-src/sense_review.txt");
    // An existing definitions file stays untouched, so it may belong to an earlier set of boards
    // until the definitions command is run.
    std::cout << "levelgen: no WordNet in " << wordnet.string() << ", " << DefinitionExtractor::ASSET << " left as it is\n";
    return 0;
}

// The ramp as a table: per area (and the daily levels) the wheels, the boards, the word ranks and
// the difficulty, with how difficulty and rarity move level by level inside it.
void PrintFigures(const CheckReport& report, const CheckOptions& options) {
    // One buffer shared by the row lambda and the later lines, printed each time before it is
    // filled again. snprintf cuts text at 511 characters plus the terminating zero instead of
    // writing past the end.
    char line[512];
    // Spells out the measure behind the figures. By this formula a word of five letters counts 5 x
    // (1 + 0) = 5 at rank 0 and 5 x (1 + 1) = 10 at the cap, and no more than 10 beyond it.
    std::cout << "levelgen check: difficulty = sum over board words of letters x (1 + rank / " << Difficulty::RANK_CAP
              << "), rank capped at " << Difficulty::RANK_CAP << "\n";
    // The column titles are spaced by hand to fit the widths in the format string of row; a change
    // to one needs the same change in the other.
    std::cout << "levelgen check: run       levels letters words(min-mean-max) medianRank hardestRank short% difficulty(min-mean-max) "
                 "trend(difficulty,rank)\n";
    // Prints one line of the table for a run of levels, whether an area, the daily levels, a
    // weekday or a ladder segment. Runs without levels print nothing, which also keeps front()
    // from an empty list and the mean from a division by zero. It relies on difficulty holding a
    // value for the levels counted.
    auto row = [&](const std::string& name, const LevelFigures& f) {
        if (f.levels == 0) return;
        double lo = f.difficulty.front(), hi = lo, sum = 0;
        for (double d : f.difficulty) { lo = std::min(lo, d); hi = std::max(hi, d); sum += d; }
        // The share of short words is a percentage of the words in the run, so 10 of 40 show as
        // 25%, and a run without words shows 0. The trends are printed with their sign, so a rise
        // and a fall are told apart at a glance.
        std::snprintf(line, sizeof line, "levelgen check: %-9s %6d %3d-%d   %3d-%4.1f-%-3d          %6d %11.0f %5.0f%% %8.1f-%4.1f-%-5.1f %+.2f %+.2f\n",
                      name.c_str(), f.levels, f.minLetters, f.maxLetters, f.minWords, f.MeanWords(), f.maxWords, f.MedianRank(),
                      f.MeanHardestRank(), f.words ? 100.0 * f.shortWords / f.words : 0.0, lo, sum / f.levels, hi,
                      f.DifficultyTrend(), f.RankTrend());
        std::cout << line;
    };
    // Areas are stored from index 0 but named from 1 in the output.
    for (size_t a = 0; a < report.areaFigures.size(); ++a) row("area " + std::to_string(a + 1), report.areaFigures[a]);
    row("daily", report.dailyFigures);
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Index 0 is Monday. The bound of 7 keeps the lookup inside kDays, and the leading space sets
    // the weekdays in under the daily row.
    for (size_t d = 0; d < report.weekdayFigures.size() && d < 7; ++d) row(std::string(" ") + kDays[d], report.weekdayFigures[d]);
    // The ladder by segments of its levels, and its curve.
    for (size_t k = 0; k < report.ladderSegments.size(); ++k) {
        // Level numbers start at 0, and the end of the label comes from the segment's own count,
        // because the last one may be shorter. With segments of 100, the third one holding 50
        // levels is labelled L200-249.
        const int32_t from = int32_t(k) * CheckReport::LADDER_SEGMENT;
        row("L" + std::to_string(from) + "-" + std::to_string(from + report.ladderSegments[k].levels - 1), report.ladderSegments[k]);
    }
    if (report.ladderFigures.levels > 0) {
        const auto& f = report.ladderFigures;
        // largestStep is a fraction of the permitted step and is multiplied by 100 here, so 0.8
        // prints as 80 %. The deviation is a percentage already and is printed unchanged.
        std::snprintf(line, sizeof line,
                      "levelgen check: ladder: %d levels, %zu wheels told apart by their letters; largest step %.0f %% of the bound, "
                      "largest distance from the aim %.0f %%; difficulty at levels 0, 100, 500, 999:",
                      f.levels, report.ladderWheels, 100.0 * report.ladderLargestStep, report.ladderLargestDeviationPercent);
        std::cout << line;
        // A ladder shorter than a listed level just leaves that figure out: with 600 levels only
        // those for 0, 100 and 500 follow the text.
        for (size_t i : {size_t(0), size_t(100), size_t(500), size_t(999)})
            if (i < f.difficulty.size()) {
                std::snprintf(line, sizeof line, " %.1f", f.difficulty[i]);
                std::cout << line;
            }
        std::cout << "\nlevelgen check: ladder curve (level: difficulty / aim, every 50th):";
        // Prints the measured difficulty beside the aim of the ladder's curve at the same index. A
        // ladder of 1000 levels gives twenty pairs, from level 0 to level 950.
        for (size_t i = 0; i < f.difficulty.size(); i += 50) {
            std::snprintf(line, sizeof line, " %zu:%.0f/%.0f", i, f.difficulty[i], options.ladderCurve.At(int32_t(i)));
            std::cout << line;
        }
        std::cout << "\n";
    }
    // Without a curve in the options there is no aim to compare the stage levels with, so the
    // report ends here.
    if (options.curve.Empty()) return;
    // The bound grows with the level before the step. With 10 percent and 2 points, for example, a
    // step up from difficulty 40 may be 4 + 2 = 6, and a step of 3 would then show as 50 %.
    std::snprintf(line, sizeof line,
                  "levelgen check: curve: largest step %.0f %% of the bound (%.0f %% of the easier level + %.1f), largest distance "
                  "from the aim %.0f %%\n",
                  100.0 * report.largestStep, options.step.percent, options.step.points, report.largestDeviationPercent);
    std::cout << line;
    std::cout << "levelgen check: curve (level: difficulty / aim, every 6th):";
    const auto& d = report.allFigures.difficulty;
    // The index runs through allFigures as one sequence and does not restart for an area, so it is
    // the position along the whole curve.
    for (size_t g = 0; g < d.size(); g += 6) {
        std::snprintf(line, sizeof line, " %zu:%.0f/%.0f", g, d[g], options.curve.At(int32_t(g)));
        std::cout << line;
    }
    std::cout << "\n";
}

// Gathers the rules from the configuration, the option values and the files beside the asset
// folder, runs the level checker, the definition checker and the WordNet rule in turn, and
// collects what they find in one list. That list is printed before the figures and decides the
// exit status, so a single run shows the problems of all three.
int Check(int argc, char** argv) {
    std::vector<std::string> positional;
    auto opts = ParseOptions(argc, argv, 2, {"--config", "--blocklist", "--frequency", "--scowl", "--shape", "--daily", "--exceptions"},
                             positional);
    if (positional.size() != 1) throw UsageError("check needs one ASSET_DIR");
    const fs::path root = positional[0];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw UsageError("no such folder: " + root.string());

    fs::path blocklist = root / ".." / "assets-src" / "blocklist.txt", config = root / ".." / "assets-src" / "levelgen.json";
    std::string frequency = (root / ".." / "assets-src" / "word_frequency.txt").string();
    // These flags tell a default path from one the user named. A default file that does not exist
    // is passed over, but a named one goes to its loader even so, rather than its rule being
    // dropped without a word.
    bool blocklistGiven = false, configGiven = false, frequencyGiven = false;
    std::optional<std::vector<int32_t>> shape;
    // An optional, because 0 is a real value that expects no daily levels and has to differ from
    // the option not being given.
    std::optional<int32_t> daily;
    fs::path exceptions = root / ".." / "assets-src" / "definition_exceptions.txt";
    bool exceptionsGiven = false;
    // Turns into "none" when the lists are not installed, which skips the rule on board words
    // below. A folder named with --scowl is used without this test.
    std::string scowl = fs::is_directory(kDefaultScowl, ec) ? kDefaultScowl : "none";
    for (const auto& [k, v] : opts) {
        if (k == "--blocklist") { blocklist = v; blocklistGiven = true; }
        else if (k == "--config") { config = v; configGiven = true; }
        else if (k == "--frequency") { frequency = v; frequencyGiven = true; }
        else if (k == "--scowl") scowl = v;
        else if (k == "--shape") shape = ParseShape(v);
        else if (k == "--daily") {
            // ParseInteger's result goes straight into the optional, so a refused value leaves it
            // empty and the next line reports it.
            daily = Engine::ParseInteger<int32_t>(v, 0, 9999);
            if (!daily) throw UsageError("--daily needs a whole number from 0 to 9999, not \"" + v + "\"");
        }
        else if (k == "--exceptions") { exceptions = v; exceptionsGiven = true; }
    }
    CheckOptions options;
    // The order of these steps matters. Loading a configuration replaces the whole options object,
    // so this default lasts only when there is none, and the values from the command line have to
    // be applied afterwards.
    options.dailyLevels = DailyPuzzle::LEVEL_COUNT;
    if (configGiven || fs::exists(config, ec)) options = LevelGenerator::CheckOptionsFor(GeneratorConfig::Load(config));
    if (daily) options.dailyLevels = *daily;
    // The team's catalogue shape, whatever the configuration says.
    options.tasksPerArea = shape ? *shape : std::vector<int32_t>{6, 7, 7, 8};
    if (blocklistGiven || fs::exists(blocklist, ec)) options.blocklist = Blocklist::Load(blocklist);
    // Declared outside the block below because options.frequency points into it and the checker
    // reads it later.
    std::optional<WordFrequency> ranks;
    if (frequency != "none") {
        // A limit of 0 means no limit, so the list is required only when the overall limit or that
        // of at least one area is above 0.
        const bool limited = options.maxRank > 0 || std::any_of(options.maxRankPerArea.begin(), options.maxRankPerArea.end(),
                                                                [](int32_t r) { return r > 0; });
        if (frequencyGiven || fs::exists(frequency, ec)) {
            ranks = WordFrequency::Load(frequency);
            options.frequency = &*ranks;
        } else if (limited) {
            // Stops the run, since checking on would pass boards whose rank limits were not looked
            // at. When the configuration sets no limit, a missing list is simply passed over.
            throw std::runtime_error("the configuration limits board words by frequency rank, but there is no list at " + frequency +
                                     " (--frequency FILE, or --frequency none to skip the rule)");
        }
    }
    // Like ranks, this has to outlive the call to CheckAssets, because options holds only a
    // pointer to it.
    std::set<std::string> common;
    if (scowl != "none") {
        // 35 is the largest list size read, so a board word found only in bigger lists counts as a
        // problem. The set keeps just the words, without what the lexicon stores beside them.
        const auto lexicon = ScowlLexicon::Load(scowl, 35);
        for (const auto& entry : lexicon.Words()) common.insert(entry.first);
        options.boardWords = &common;
    }

    // The checker reports every problem itself; the loader's log would only repeat them.
    Engine::Log::SetEnabled(false);
    // The later checks add their findings to the problems of this report, so the closing line and
    // the exit status cover them as well.
    CheckReport report = LevelChecker::CheckAssets(root, options);
    std::set<std::string> allowedMissing;
    if (exceptionsGiven || fs::exists(exceptions, ec)) allowedMissing = DefinitionChecker::LoadWordList(exceptions);
    // An optional file: without it the definition checker gets null and has no filter to apply.
    std::optional<SenseFilter> filter;
    if (const fs::path f = root / ".." / "assets-src" / "definition_filter.txt"; fs::exists(f, ec)) filter = SenseFilter::Load(f);
    std::optional<SenseReview> review;
    // A missing review file is a problem in its own right, unlike the filter above. The run still
    // goes on with a null review, so that the other problems are listed too.
    if (const fs::path f = root / ".." / "assets-src" / "sense_review.txt"; fs::exists(f, ec)) review = SenseReview::Load(f);
    else report.problems.push_back("assets-src/sense_review.txt: missing: every board word's card is reviewed there");
    const DefinitionReport definitions =
        DefinitionChecker::Check(root, allowedMissing, filter ? &*filter : nullptr, review ? &*review : nullptr, MIN_JAPANESE);
    report.problems.insert(report.problems.end(), definitions.problems.begin(), definitions.problems.end());
    // A board word needs a plain sense in WordNet: not only a name, a letter or a slang, dialect
    // or archaic usage (sally, chi, gob), unless it was read and kept or is a function word.
    if (fs::is_directory(WordNet::DEFAULT_DIR, ec)) {
        // Words allowed to have no definition are kept as well, since a word that WordNet does not
        // know could not have a plain sense there either.
        std::set<std::string> kept = allowedMissing;
        if (const fs::path k = root / ".." / "assets-src" / "short_words_kept.txt"; fs::exists(k, ec))
            kept.merge(DefinitionChecker::LoadWordList(k));
        const auto wordnet = WordNet::Load(WordNet::DEFAULT_DIR);
        const PlainWordRule rule(wordnet);
        // An empty answer from WhyNotPlain means the word has a plain sense; any other text is the
        // reason quoted in the problem.
        for (const auto& w : DefinitionExtractor::BoardWords(root))
            if (!kept.count(w))
                if (const auto why = rule.WhyNotPlain(w); !why.empty())
                    report.problems.push_back("board word \"" + w + "\" has no plain sense in WordNet (" + why +
                                              "): keep it off the boards in assets-src/blocklist.txt");
    }
    for (const auto& p : report.problems) std::cout << p << "\n";
    PrintFigures(report, options);
    // The Japanese share is worked out in tenths of a percent and cut, not rounded: 2909 of 3000
    // gives 969 and prints as 96.9, so a share just under the required 97 does not look as if it
    // had reached it. With no board words it prints 0 instead of dividing by zero.
    std::cout << "levelgen check: " << DefinitionExtractor::ASSET << ": " << definitions.words << " words, " << definitions.bytes
              << " bytes; " << definitions.boardWords << " board words, " << definitions.undefined << " of them allowed without a definition, "
              << definitions.japanese << " (" << (definitions.boardWords ? (1000 * definitions.japanese / definitions.boardWords) / 10.0 : 0.0)
              << " %) with a Japanese meaning\n";
    std::cout << "levelgen check: " << report.areas << " areas, " << report.tasks << " tasks, " << report.levels << " levels ("
              << report.gridLevels << " grid, " << report.listLevels << " list, " << report.levelsWithFullWord
              << " with a word of all letters), " << report.dailyLevels << " daily levels, " << report.ladderLevels << " ladder levels, "
              << report.wordListSize
              << " words in the word list: "
              << (report.Ok() ? "OK" : std::to_string(report.problems.size()) + " problems") << "\n";
    return report.Ok() ? 0 : 1;
}
}  // namespace

// The word list's hash table, built here once so the game loads it instead of hashing 100k words
// at every start: Words/words.table beside Words/words.txt, made again after every change of it.
int WordTable(int argc, char** argv) {
    if (argc != 3) throw UsageError("wordtable needs ASSET_DIR");
    const fs::path dir = fs::path(argv[2]) / "Words";
    // Binary mode matters here: the checksum has to cover the exact bytes of the list, without any
    // change to its line ends.
    std::ifstream in(dir / "words.txt", std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + (dir / "words.txt").string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Has to come before the next line, which moves the text into the set and leaves nothing
    // dependable to sum up.
    const uint64_t checksum = Pelloran::WordSet::Checksum(text);
    const Pelloran::WordSet set(std::move(text));
    // The checksum goes into the table along with the words, which ties the table to the list it
    // was built from.
    const std::string table = set.ToTable(checksum);
    // The table is written under a temporary name in the same folder and then renamed, so a failed
    // write leaves the previous table in place. Sharing the folder keeps both names on one file
    // system, which rename needs.
    const fs::path out = dir / "words.table", tmp = dir / "words.table.tmp";
    {
        // The surrounding block closes the stream before the rename, so the file is complete and
        // no longer open when it gets its final name.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        // write may only fill the stream's buffer. The flush brings out errors such as a full disk
        // here, before the old table is replaced.
        if (!f.write(table.data(), std::streamsize(table.size())) || !f.flush())
            throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, out);
    std::cout << out.string() << ": " << set.Size() << " words, " << table.size() << " bytes\n";
    return 0;
}

// Picks the command and turns its outcome into the exit status. The commands report failure by
// throwing, so the handlers at the end are the one place where error messages are printed.
int main(int argc, char** argv) {
    try {
        if (argc < 2) throw UsageError("no command given");
        const std::string command = argv[1];
        if (command == "--help" || command == "-h" || command == "help") {
            std::cout << kHelp;
            return 0;
        }
        // Looks for --help behind the command before it is run, so asking for help with other
        // options present reads and writes no assets. It is found in any position, even where an
        // option's value would stand.
        for (int i = 2; i < argc; ++i)
            if (std::string(argv[i]) == "--help") {
                std::cout << kHelp;
                return 0;
            }
        if (command == "generate") return Generate(argc, argv);
        if (command == "check") return Check(argc, argv);
        if (command == "definitions") return Definitions(argc, argv);
        if (command == "define") return Define(argc, argv);
        if (command == "senses") return Senses(argc, argv);
        if (command == "review") return Review(argc, argv);
        if (command == "wordtable") return WordTable(argc, argv);
        throw UsageError("unknown command " + command);
    } catch (const UsageError& e) {
        // Errors go to standard error, apart from the reports on standard output, so redirecting a
        // report to a file still leaves them visible.
        std::cerr << "levelgen: " << e.what() << "\n(levelgen --help shows the usage)\n";
        return EXIT_USAGE;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
}
