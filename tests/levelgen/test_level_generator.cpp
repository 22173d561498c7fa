/*
 * Runs the level generator into temporary folders and holds what it writes to what the
 * configuration asked for. A typical test parses a configuration, calls Generate, reads the files
 * back as raw text or as LevelData, and then runs LevelChecker with options derived from the same
 * configuration. The fixture gives its tests a scratch folder and a tiny blocklist, and skips them
 * where the word lists are missing. Two compact configurations serve as starting points, and tests
 * vary them by splicing JSON text in at "areas" or by changing the parsed struct. The plain TEST
 * cases exercise configuration parsing alone and need no word lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "levelgen/Difficulty.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/SenseReview.h"
#include "puzzle/DailyPuzzle.h"
#include "puzzle/LevelData.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;

namespace {
// Doubles as the fixture's skip condition and as the dictionary folder handed to Generate, so the
// check and the runs cannot look at different places.
const char* kScowl = "/usr/share/dict/scowl";

// One area of two tasks, small enough to generate in a moment.
const char* kSmallConfig = R"({
  "boardMaxSize": 35, "commonMaxSize": 20, "wordListMaxSize": 20,
  "maxRows": 9, "maxCols": 8, "listEvery": 4, "listOffset": 2, "coinPercent": 50,
  "ramp": [{"levels": 4, "letters": 3, "minWords": 2, "maxWords": 3},
           {"levels": 4, "letters": 5, "minWords": 4, "maxWords": 6},
           {"letters": 7, "minWords": 10, "maxWords": 12}],
  "areas": [{"coinsAwarded": 10, "tasks": [{"color": "#E67E22", "levels": 6}, {"color": "#27AE60", "levels": 6}]}]
})";

// Turns a folder into a map from relative path to file content, so comparing two maps compares two
// runs: a missing file, an extra file or one changed byte makes them unequal. A root that does not
// exist throws from the directory iterator.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // Folders get no entry of their own, so an empty folder does not show in the map.
        if (!e.is_regular_file()) continue;
        // Binary mode keeps the bytes as they are on disk, with no newline translation to hide a
        // difference.
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // The key is relative to the root, so trees made in different folders can be compared, and
        // generic_string gives forward slashes, which lets the tests look files up by literals
        // such as "Words/words.txt".
        out[fs::relative(e.path(), root).generic_string()] = ss.str();
    }
    return out;
}

// gtest builds a new fixture object for each test, so no test sees the files another one wrote.
class LevelGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns at once and gtest then leaves the test body out, so no test runs
        // with dir and base unset.
        if (!fs::is_directory(kScowl)) GTEST_SKIP() << "SCOWL word lists are not installed";
        // The TempDir object is held by the fixture and not by a local here, so it outlasts the
        // test body, which writes below base.
        dir = std::make_unique<Support::TempDir>("wi_levelgen");
        base = dir->path();
        // One whole word and one prefix pattern: the tests below expect "cat" to be gone, and
        // "rats" too, through rat*.
        blocklist = Blocklist::Parse("# test\ncat\nrat*\n");
    }
    std::unique_ptr<Support::TempDir> dir;
    fs::path base;
    Blocklist blocklist;
};
}  // namespace

TEST_F(LevelGeneratorTest, SameSeedGivesTheSameFilesByteForByte) {
    // The small configuration with a ladder of four levels after it.
    std::string text = kSmallConfig;
    // The new key goes in right before "areas" and ends with a comma, which keeps the text valid
    // JSON. Were "areas" not in the text, find would give npos and insert would throw.
    text.insert(text.find(R"("areas")"), R"("ladder": {"levels": 4, "coinsAwarded": 12, "letters": 6, "minWords": 4, "maxWords": 8, "noRepeatLevels": 3, "wheelWindow": 3},
  )");
    const auto config = GeneratorConfig::Parse(text);
    // Runs a and b differ in nothing but the output folder, so equality also shows that the
    // folder's path does not leak into the files. Run c changes the seed alone.
    LevelGenerator::Generate(config, 7, kScowl, blocklist, nullptr, base / "a");
    LevelGenerator::Generate(config, 7, kScowl, blocklist, nullptr, base / "b");
    LevelGenerator::Generate(config, 8, kScowl, blocklist, nullptr, base / "c");
    const auto a = ReadTree(base / "a"), b = ReadTree(base / "b"), c = ReadTree(base / "c");
    EXPECT_EQ(a.size(), 12u + 2u + 4u + 1u + 1u);  // levels, stage assets, ladder levels and count, word list
    EXPECT_EQ(a.count("Levels/Ladder/ladder_0003.json"), 1u);
    // Compared as plain booleans, so a failure does not print two whole trees into the log.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);  // the seed matters
}

TEST_F(LevelGeneratorTest, OutputPassesTheCheckerAndFollowsTheConfig) {
    const auto config = GeneratorConfig::Parse(kSmallConfig);
    const auto result = LevelGenerator::Generate(config, LevelGenerator::DEFAULT_SEED, kScowl, blocklist, nullptr, base / "out");
    // Two tasks of six levels make twelve. With listEvery 4 and listOffset 2, a level is a word
    // list when its number leaves 2 on division by 4, which happens three times in twelve; the
    // other nine are grids.
    EXPECT_EQ(result.levels, 12);
    EXPECT_EQ(result.listLevels, 3);  // levels 2, 6 and 10 of the game
    EXPECT_EQ(result.gridLevels, 9);

    CheckOptions opt = LevelGenerator::CheckOptionsFor(config);
    // The blocklist is not part of the configuration, so CheckOptionsFor cannot supply it and it
    // is set by hand to the one the generator used.
    opt.blocklist = blocklist;
    const auto report = LevelChecker::CheckAssets(base / "out", opt);
    // The problems are joined into one text so that a failing Ok() prints what the checker found,
    // not just that it found something.
    std::string problems;
    for (const auto& p : report.problems) problems += "\n  " + p;
    EXPECT_TRUE(report.Ok()) << problems;
    EXPECT_EQ(report.levelsWithFullWord, 12);

    // The ramp: three-letter wheels first, seven-letter wheels with ten or more words last.
    LevelData first(ReadTree(base / "out")["Levels/area_1/task_0/level_00.json"]);
    EXPECT_EQ(first.Letters().size(), 3u);
    EXPECT_GE(first.Words().size(), 2u);
    // The sixth level of the second task is number 11 of the game, counting from 0. The first two
    // ramp steps cover levels 0 to 3 and 4 to 7, so this one falls to the last step, which has no
    // level count and takes all the rest: seven letters, ten to twelve words.
    LevelData last(ReadTree(base / "out")["Levels/area_1/task_1/level_05.json"]);
    EXPECT_EQ(last.Letters().size(), 7u);
    EXPECT_GE(last.Words().size(), 10u);

    // The blocklist keeps words off the boards and out of the word list.
    const std::string words = ReadTree(base / "out")["Words/words.txt"];
    // The newlines around the word make this a match on a whole line, so a longer word that
    // contains "cat" does not count. Finding "dog" the same way shows that the list was written
    // and read, without which the two absences would prove nothing.
    EXPECT_EQ(words.find("\ncat\n"), std::string::npos);
    EXPECT_EQ(words.find("\nrats\n"), std::string::npos);
    EXPECT_NE(words.find("\ndog\n"), std::string::npos);
}

TEST_F(LevelGeneratorTest, BoardWordsKeepToTheFrequencyLimitOfTheirArea) {
    const auto ranks = WordFrequency::Load(fs::path(WI_SOURCE_DIR) / "assets-src/word_frequency.txt");
    // The small configuration in two areas: the first held to the commoner words.
    std::string text = kSmallConfig;
    // This must match the line in kSmallConfig character for character, because it is searched for
    // as text. The assertion stops the test if the two drift apart, before replace is called with
    // a position of npos.
    const std::string areas = R"("areas": [{"coinsAwarded": 10, "tasks": [{"color": "#E67E22", "levels": 6}, {"color": "#27AE60", "levels": 6}]}])";
    ASSERT_NE(text.find(areas), std::string::npos);
    // The same twelve levels are now split six and six. Area 1 has its own limit of 5000, while
    // area 2 names none and so falls back to the general boardMaxRank of 9000.
    text.replace(text.find(areas), areas.size(),
                 R"("boardMaxRank": 9000, "areas": [{"coinsAwarded": 10, "maxRank": 5000, "tasks": [{"color": "#E67E22", "levels": 6}]},
                    {"coinsAwarded": 20, "tasks": [{"color": "#27AE60", "levels": 6}]}])");
    const auto config = GeneratorConfig::Parse(text);
    LevelGenerator::Generate(config, LevelGenerator::DEFAULT_SEED, kScowl, blocklist, &ranks, base / "ranked");
    // The control run: both the general limit and those of the areas are cleared, so Generate can
    // be called without a frequency list. Apart from that the configuration and the seed are the
    // same.
    GeneratorConfig unlimited = config;
    unlimited.boardMaxRank = 0;
    for (auto& a : unlimited.areas) a.maxRank = 0;
    LevelGenerator::Generate(unlimited, LevelGenerator::DEFAULT_SEED, kScowl, blocklist, nullptr, base / "free");

    // Tallies one area: how many board words were seen and the highest rank among them. A higher
    // rank means a rarer word.
    struct Seen { int32_t words = 0, rarest = 0; };
    auto scan = [&](const std::string& tree) {
        std::map<int32_t, Seen> byArea;
        for (const auto& [path, file] : ReadTree(base / tree)) {
            if (path.rfind("Levels/", 0) != 0) continue;
            // Whatever is not in area 1 counts as area 2. That holds because this configuration
            // has two areas and neither daily nor ladder levels, which would also lie under
            // Levels/.
            const int32_t area = path.rfind("Levels/area_1/", 0) == 0 ? 1 : 2;
            const LevelData level(file);
            for (const auto& w : level.Words()) {
                std::string word = w.Word;
                // Board words are in capitals while the ranks are looked up in lower case. The
                // cast matters because tolower has undefined behaviour for a negative char.
                for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
                const int32_t rank = ranks.RankOf(word);
                Seen& seen = byArea[area];
                ++seen.words;
                // Rank 0 stands for a word the list does not hold. Counted as 0 it would pass for
                // the commonest word of all, so it is turned into the largest value and breaks any
                // limit.
                seen.rarest = std::max(seen.rarest, rank == 0 ? INT32_MAX : rank);
            }
        }
        return byArea;
    };
    auto ranked = scan("ranked"), free = scan("free");
    // Needed before the limits are tested: an area without words would keep rarest at 0 and pass
    // them without having shown anything.
    ASSERT_GT(ranked[1].words, 0);
    ASSERT_GT(ranked[2].words, 0);
    EXPECT_LE(ranked[1].rarest, 5000);
    EXPECT_LE(ranked[2].rarest, 9000);
    EXPECT_GT(ranked[2].rarest, 5000) << "the second area reaches past the first one's limit";
    EXPECT_GT(free[1].rarest, 9000) << "without the list, rarer words reach the boards: the rule is what keeps them off";

    CheckOptions opt = LevelGenerator::CheckOptionsFor(config);
    opt.blocklist = blocklist;
    // Without the list the checker would have no ranks to judge by. The option is a pointer to the
    // local ranks, which has to live until the last CheckAssets call below.
    opt.frequency = &ranks;
    const auto report = LevelChecker::CheckAssets(base / "ranked", opt);
    std::string problems;
    for (const auto& p : report.problems) problems += "\n  " + p;
    EXPECT_TRUE(report.Ok()) << problems;
    EXPECT_FALSE(LevelChecker::CheckAssets(base / "free", opt).Ok()) << "the checker refuses the boards made without the rule";

    // A configuration with a rank limit cannot run without the list.
    EXPECT_THROW(LevelGenerator::Generate(config, 1, kScowl, blocklist, nullptr, base / "none"), std::runtime_error);
}

TEST_F(LevelGeneratorTest, TheWordListHoldsNoWordUnderThreeLetters) {
    const auto config = GeneratorConfig::Parse(kSmallConfig);
    LevelGenerator::Generate(config, 3, kScowl, blocklist, nullptr, base / "out");
    std::istringstream lines(ReadTree(base / "out")["Words/words.txt"]);
    // "none" marks that no short line was found. The list may well contain the word "none", but
    // with four letters it can never be taken for a short line, so the marker stays unambiguous.
    std::string line, shortest = "none";
    size_t words = 0;
    while (std::getline(lines, line)) {
        ++words;
        if (line.size() < 3 && (shortest == "none" || line.size() < shortest.size())) shortest = line;
    }
    // Guards the check that follows: an empty or missing file would also hold no short words.
    EXPECT_GT(words, 1000u);
    EXPECT_EQ(shortest, "none") << "the SCOWL lists hold single letters and two-letter words; none may count as an extra word";
}

// British spellings and the configuration's extra words are valid words, never board words; the
// blocklist still has its say over them.
TEST_F(LevelGeneratorTest, BritishSpellingsAndExtraWordsAreValidButNeverOnABoard) {
    std::string text = kSmallConfig;
    // "rats" is put in on purpose. The fixture's blocklist has rat*, so this word shows which of
    // the two wins when they disagree.
    text.insert(text.find("\"areas\""), R"("britishMaxSize": 35, "extraWords": ["cafe", "maths", "rats"], )");
    LevelGenerator::Generate(GeneratorConfig::Parse(text), 3, kScowl, blocklist, nullptr, base / "out");
    auto tree = ReadTree(base / "out");
    std::set<std::string> listed;
    std::istringstream lines(tree["Words/words.txt"]);
    for (std::string w; std::getline(lines, w);) listed.insert(w);
    // "color" is among them because the British spellings are added to the American ones and do
    // not replace them.
    for (const char* w : {"colour", "centre", "realise", "grey", "cafe", "maths", "color"}) EXPECT_TRUE(listed.count(w)) << w;
    EXPECT_FALSE(listed.count("rats")) << "the blocklist's rat* blocks rats, an extra word too";
    for (const auto& [file, body] : tree) {
        if (file.rfind("Levels/", 0) != 0) continue;
        LevelData level(body, file);
        // Words on boards are written in capitals, unlike those in the word list, so the forbidden
        // ones are spelled in capitals here. In lower case the comparison could never match and
        // the test would pass whatever the boards held.
        for (const auto& word : level.Words())
            for (const char* w : {"COLOUR", "CENTRE", "GREY", "CAFE", "MATHS"}) EXPECT_NE(word.Word, w) << file;
    }
    // Without the keys the list holds neither.
    LevelGenerator::Generate(GeneratorConfig::Parse(kSmallConfig), 3, kScowl, blocklist, nullptr, base / "plain");
    const std::string plain = ReadTree(base / "plain")["Words/words.txt"];
    EXPECT_EQ(plain.find("\ncolour\n"), std::string::npos);
    EXPECT_EQ(plain.find("\nmaths\n"), std::string::npos);
}

TEST_F(LevelGeneratorTest, DailyLevelsFollowTheTaskLevelsWithTheirOwnLettersAndCoins) {
    // The daily levels keep the word rules of the task levels, the frequency limit included.
    const auto ranks = WordFrequency::Load(fs::path(WI_SOURCE_DIR) / "assets-src/word_frequency.txt");
    std::string plainText = kSmallConfig;
    // The rank limit goes into the common text first, so the configurations with and without daily
    // levels differ in the "daily" key alone.
    plainText.insert(plainText.find("\"areas\""), R"("boardMaxRank": 9000, )");
    std::string text = plainText;
    // insert returns the string it changed, so the longer text is parsed in the same expression.
    const auto withDaily = GeneratorConfig::Parse(
        text.insert(text.find("\"areas\""), R"("daily": {"levels": 5, "letters": 7, "minWords": 6, "maxWords": 9},)"));
    ASSERT_EQ(withDaily.daily.levels, 5);
    const auto result = LevelGenerator::Generate(withDaily, 7, kScowl, blocklist, &ranks, base / "a");
    LevelGenerator::Generate(withDaily, 7, kScowl, blocklist, &ranks, base / "b");
    LevelGenerator::Generate(GeneratorConfig::Parse(plainText), 7, kScowl, blocklist, &ranks, base / "plain");
    EXPECT_EQ(result.dailyLevels, 5);
    EXPECT_EQ(result.levels, 12);
    auto a = ReadTree(base / "a");
    EXPECT_TRUE(a == ReadTree(base / "b"));
    // The task levels are the ones a run without daily levels makes.
    for (const auto& [path, content] : ReadTree(base / "plain")) {
        // The word list is left out, so the comparison covers levels and stage assets. If a file
        // is missing from run a, operator[] yields an empty string and the line fails with the
        // path in its message.
        if (path != "Words/words.txt") {
            EXPECT_EQ(a[path], content) << path;
        }
    }

    CheckOptions opt = LevelGenerator::CheckOptionsFor(withDaily);
    opt.blocklist = blocklist;
    opt.frequency = &ranks;
    EXPECT_EQ(opt.dailyLevels, 5);
    // The one area of this configuration sets no maxRank, so the limit for area 0 is the general
    // one.
    EXPECT_EQ(opt.MaxRankFor(0), 9000);
    const auto report = LevelChecker::CheckAssets(base / "a", opt);
    std::string problems;
    for (const auto& p : report.problems) problems += "\n  " + p;
    EXPECT_TRUE(report.Ok()) << problems;
    EXPECT_EQ(report.dailyLevels, 5);
    for (int i = 0; i < 5; ++i) {
        // LevelPath gives the path without its extension, the form in which the game's assets name
        // a level; the file on disk needs ".json" added.
        const std::string file = DailyPuzzle::LevelPath(i) + ".json";
        ASSERT_TRUE(a.count(file)) << file;
        LevelData level(a[file]);
        EXPECT_EQ(level.Id(), DailyPuzzle::LevelId(i));
        EXPECT_EQ(level.LevelType(), LevelType::Grid) << file;
        EXPECT_EQ(level.Letters().size(), 7u) << file;
        EXPECT_GE(level.Words().size(), 6u) << file;
        // Coins are stored per word, as positions within that word. Turning them into row and
        // column pairs in a set counts a cell once even when two crossing words both list it. A
        // word without CoinIndices adds nothing.
        std::set<std::pair<int32_t, int32_t>> coins;
        for (const auto& w : level.Words())
            for (int32_t k : w.CoinIndices.value_or(std::vector<int32_t>{})) coins.insert({w.RowOf(k), w.ColOf(k)});
        EXPECT_GE(coins.size(), 1u) << file;
        EXPECT_LE(coins.size(), 2u) << file;
    }
}

TEST_F(LevelGeneratorTest, RegeneratingRemovesStaleLevelsButNothingElse) {
    const auto config = GeneratorConfig::Parse(kSmallConfig);
    // Plants leftovers that this configuration, with its single area, would not produce. The
    // folders must be made first because an ofstream does not create them. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before Generate
    // runs.
    fs::create_directories(base / "out/Levels/area_3/task_9");
    std::ofstream(base / "out/Levels/area_3/task_9/level_04.json") << "{}";
    fs::create_directories(base / "out/Levels/Daily");
    std::ofstream(base / "out/Levels/Daily/daily_000.json") << "{}";
    fs::create_directories(base / "out/Levels/Ladder");
    std::ofstream(base / "out/Levels/Ladder/ladder_0000.json") << "{}";
    std::ofstream(base / "out/Levels/Ladder/ladder.json") << "{}";
    std::ofstream(base / "out/settings.json") << "{}";
    LevelGenerator::Generate(config, 1, kScowl, blocklist, nullptr, base / "out");
    // The folder itself must be gone, not just the level in it: an empty area_3 would fail here.
    EXPECT_FALSE(fs::exists(base / "out/Levels/area_3"));
    EXPECT_FALSE(fs::exists(base / "out/Levels/Daily"));  // the configuration has no daily levels
    EXPECT_FALSE(fs::exists(base / "out/Levels/Ladder"));  // ... nor a ladder
    EXPECT_TRUE(fs::exists(base / "out/settings.json"));
}

TEST(GeneratorConfig, BrokenConfigurationsNameTheirKey) {
    // A broken configuration and a fragment that the error message must contain. Matching a
    // fragment leaves the rest of the wording free to change.
    struct Case { const char* text; const char* rule; };
    // The order of checks matters for some of these. The cases with two letters and with minWords
    // above maxWords also have an empty "areas", which is an error of its own, as the case after
    // them shows. They therefore pass only while the ramp is checked before the areas.
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {R"({"areas":[{"tasks":[{"color":"#E67E22","levels":6}]}]})", "\"ramp\""},
        {R"({"ramp":[{"levels":1,"letters":2,"minWords":1,"maxWords":1}],"areas":[]})", "\"letters\" must be 3..8"},
        {R"({"ramp":[{"levels":1,"letters":3,"minWords":3,"maxWords":2}],"areas":[]})", "minWords <= maxWords"},
        {R"({"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[]})", "\"areas\""},
        {R"({"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"orange","levels":6}]}]})", "\"#RRGGBB\""},
        {R"({"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":0}]}]})", "\"levels\""},
        {R"({"listEvery":0,"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "listEvery"},
        {R"({"boardMaxRank":-1,"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "\"boardMaxRank\""},
        {R"({"boardMaxRank":100,"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"maxRank":200,"tasks":[{"color":"#E67E22","levels":1}]}]})", "areas[0]: \"maxRank\""},
        {R"({"daily":[],"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "daily: not an object"},
        {R"({"daily":{"levels":366,"letters":9},"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "daily: \"letters\" must be 3..8"},
        {R"({"daily":{"levels":-1},"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "daily: \"levels\""},
        {R"({"extraWords":"cafe","ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "\"extraWords\""},
        {R"({"extraWords":["Cafe"],"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "\"extraWords\""},
        {R"({"maxRows":"9","ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}]})", "\"maxRows\" is not an integer"},
    };
    // ADD_FAILURE is reached only when Parse returns without throwing. It does not end the test,
    // so one accepted configuration does not hide the results of the cases after it. An exception
    // that is not a std::runtime_error escapes the catch and gtest reports the whole test as
    // failed.
    for (const auto& c : cases) {
        try {
            GeneratorConfig::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << c.text << " -> " << e.what();
        }
    }
    // The ladder's keys, each broken on the smallest catalogue.
    const Case ladder[] = {
        {R"("ladder": [])", "ladder: not an object"},
        {R"("ladder": {"levels": 0})", "ladder: \"levels\" must be at least 1"},
        {R"("ladder": {"levels": 5, "letters": 9})", "ladder: \"letters\" must be 3..8"},
        {R"("ladder": {"levels": 5, "minWords": 9, "maxWords": 8})", "ladder: needs 1 <= minWords <= maxWords"},
        {R"("ladder": {"levels": 5, "coinsAwarded": -1})", "ladder: \"coinsAwarded\""},
        {R"("ladder": {"levels": 5, "noRepeatLevels": -1})", "ladder: \"noRepeatLevels\""},
        {R"("ladder": {"levels": 5, "curve": [[5, 60], [2, 70]]})", "ladder: \"curve\" must be [level, difficulty > 0] pairs with rising levels"},
        {R"("ladder": {"levels": 5, "curve": []})", "ladder: \"curve\" must be a non-empty array"},
        {R"("ladder": {"levels": 5, "hardestFirst": 1})", "ladder: \"hardestFirst\" must be true or false"},
        {R"("ladder": {"levels": 5, "tolerancePercent": -1})", "ladder: \"tolerancePercent\" must be a number, 0 or more"},
        {R"("ladder": {"levels": "5"})", "ladder: \"levels\" is not an integer"},
    };
    for (const auto& c : ladder) {
        // A case holds just the key and its value. The text before it is a complete ramp and areas
        // ending in a comma, and the closing brace comes after it, so the ladder is the one thing
        // the parser can object to.
        const std::string text = std::string(R"({"ramp":[{"letters":3,"minWords":1,"maxWords":2}],"areas":[{"tasks":[{"color":"#E67E22","levels":1}]}],)") +
                                 c.text + "}";
        try {
            GeneratorConfig::Parse(text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << c.text << " -> " << e.what();
        }
    }
}

TEST(GeneratorConfig, ShippedConfigurationHasTheTeamsCatalogueShape) {
    const auto config = GeneratorConfig::Load(fs::path(WI_SOURCE_DIR) / "assets-src/levelgen.json");
    // An assertion and not an expectation, because the loop below indexes four areas and would
    // otherwise read past the end. The checks for seven weekdays and for curves that are not empty
    // have the same role.
    ASSERT_EQ(config.areas.size(), 4u);
    // One daily level for each day of the game's cycle, each weekday harder than the one before,
    // with larger wheels and rarer words; no word back within a week.
    EXPECT_EQ(config.daily.levels, DailyPuzzle::LEVEL_COUNT);
    ASSERT_EQ(config.dailyWeekdays.size(), 7u);
    // Each weekday is compared with the one before it, so the loop starts at 1. Letters may stay
    // equal from one day to the next, while difficulty and rank limit must grow strictly.
    for (size_t d = 1; d < 7; ++d) {
        EXPECT_GE(config.dailyWeekdays[d].step.letters, config.dailyWeekdays[d - 1].step.letters) << d;
        EXPECT_GT(config.dailyWeekdays[d].difficulty, config.dailyWeekdays[d - 1].difficulty) << d;
        EXPECT_GT(config.dailyWeekdays[d].maxRank, config.dailyWeekdays[d - 1].maxRank) << d;
    }
    EXPECT_GE(config.dailyNoRepeatDays, 7);
    // The task levels aim at a curve that rises all the way.
    ASSERT_FALSE(config.curve.Empty());
    // A curve point is a pair of level and difficulty, so second is the difficulty.
    for (size_t i = 1; i < config.curve.points.size(); ++i) EXPECT_GT(config.curve.points[i].second, config.curve.points[i - 1].second);
    const size_t tasks[] = {6, 7, 7, 8};
    for (size_t a = 0; a < 4; ++a) {
        EXPECT_EQ(config.areas[a].tasks.size(), tasks[a]);
        for (const auto& t : config.areas[a].tasks) {
            EXPECT_GE(t.levels, 6);
            EXPECT_LE(t.levels, 12);
        }
        if (a > 0) {
            EXPECT_GT(config.areas[a].coinsAwarded, config.areas[a - 1].coinsAwarded);
        }
    }
    // The four areas have 6 + 7 + 7 + 8 = 28 tasks, so a total between 235 and 265 means around
    // nine levels a task, inside the 6 to 12 checked above.
    EXPECT_NEAR(config.TotalLevels(), 250, 15);
    // The ladder after the island: at least the checker's count, from where the curve ends, rising,
    // paying at least what area 4 pays, with no word back within the last few levels.
    EXPECT_GE(config.ladder.levels, LadderFiles::MIN_LEVELS);
    EXPECT_EQ(config.ladder.shape.letters, 7);
    EXPECT_GE(config.ladder.coinsAwarded, config.areas.back().coinsAwarded);
    ASSERT_FALSE(config.ladder.curve.Empty());
    // Levels count from 0, so the island's last one is TotalLevels() - 1. The ladder's curve has
    // its own count, and its level 0 must lie within five points of that place to make the passage
    // from one to the other smooth.
    EXPECT_NEAR(config.ladder.curve.At(0), config.curve.At(config.TotalLevels() - 1), 5.0);
    EXPECT_GT(config.ladder.curve.points.back().second, config.ladder.curve.At(0));
    EXPECT_GE(config.ladder.noRepeatLevels, 7);
    EXPECT_GT(config.ladder.wheelWindow, 1);
}

namespace {
// Two areas on a difficulty curve, and two weeks of daily levels by weekday.
const char* kCurveConfig = R"({
  "boardMaxSize": 35, "commonMaxSize": 20, "wordListMaxSize": 20, "boardMaxRank": 10000,
  "maxRows": 9, "maxCols": 8, "listEvery": 5, "listOffset": 3, "coinPercent": 30,
  "ramp": [{"levels": 3, "letters": 3, "minWords": 2, "maxWords": 3},
           {"levels": 9, "letters": 4, "minWords": 3, "maxWords": 6},
           {"letters": 6, "minWords": 5, "maxWords": 10}],
  "curve": {"points": [[0, 6.5], [12, 16], [23, 34]], "tolerancePercent": 12, "stepPercent": 25, "stepPoints": 2},
  "daily": {"levels": 14, "noRepeatDays": 7, "weekdays": [
    {"letters": 5, "minWords": 4, "maxWords": 6, "maxRank": 3000, "difficulty": 17},
    {"letters": 5, "minWords": 4, "maxWords": 7, "maxRank": 4000, "difficulty": 21},
    {"letters": 5, "minWords": 5, "maxWords": 8, "maxRank": 5000, "difficulty": 26},
    {"letters": 6, "minWords": 5, "maxWords": 8, "maxRank": 6000, "difficulty": 32},
    {"letters": 6, "minWords": 6, "maxWords": 10, "maxRank": 7000, "difficulty": 38},
    {"letters": 7, "minWords": 6, "maxWords": 11, "maxRank": 8500, "difficulty": 46},
    {"letters": 7, "minWords": 7, "maxWords": 12, "maxRank": 10000, "difficulty": 54}]},
  "areas": [{"coinsAwarded": 10, "maxRank": 4000, "tasks": [{"color": "#E67E22", "levels": 6}, {"color": "#27AE60", "levels": 6}]},
            {"coinsAwarded": 15, "maxRank": 8000, "longWordsPercent": 40,
             "tasks": [{"color": "#D35400", "levels": 6}, {"color": "#F39C12", "levels": 6}]}]
})";

// Gives the task levels in the order the stage assets list them, so the index in the result is the
// level's number in the game. Areas count from 1 and tasks from 0, and each loop stops at the
// first missing path, so a gap in the numbering would end the walk early. Without a Stage folder
// the result is empty.
std::vector<LevelData> TaskLevels(const fs::path& root) {
    std::vector<LevelData> out;
    for (int a = 1; fs::exists(root / ("Stage/area_" + std::to_string(a))); ++a)
        for (int t = 0; fs::exists(root / ("Stage/area_" + std::to_string(a) + "/task_" + std::to_string(t) + ".json")); ++t) {
            std::ifstream in(root / ("Stage/area_" + std::to_string(a) + "/task_" + std::to_string(t) + ".json"));
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string text = ss.str();
            // The level paths are picked out of the stage asset as text, without parsing the JSON:
            // from "Levels/" up to the closing quote. From "Levels/area_1/task_0/level_00" in
            // quotes this takes the path as it stands, and ".json" is added to open the file.
            // Searching on from at + 1 finds the next path and not the same one again.
            for (size_t at = text.find("Levels/"); at != std::string::npos; at = text.find("Levels/", at + 1)) {
                const std::string path = text.substr(at, text.find('"', at) - at);
                std::ifstream level(root / (path + ".json"));
                std::stringstream ls;
                ls << level.rdbuf();
                out.emplace_back(ls.str(), path);
            }
        }
    return out;
}
}  // namespace

TEST_F(LevelGeneratorTest, LevelsFollowTheCurveInSmallStepsAndTheFirstOnesTeach) {
    const auto ranks = WordFrequency::Load(fs::path(WI_SOURCE_DIR) / "assets-src/word_frequency.txt");
    const auto config = GeneratorConfig::Parse(kCurveConfig);
    LevelGenerator::Generate(config, 5, kScowl, blocklist, &ranks, base / "out");
    const auto levels = TaskLevels(base / "out");
    // Two areas of two tasks with six levels each. It is an assertion because levels.front() and
    // levels.back() are used further down.
    ASSERT_EQ(levels.size(), 24u);
    double before = 0;
    for (size_t g = 0; g < levels.size(); ++g) {
        const double d = Difficulty::OfLevel(levels[g], &ranks);
        // The shape comes from the ramp: levels 0 to 2 have three letters, 3 to 11 have four, and
        // 12 to 23 have six.
        const auto& shape = config.StepOfLevel(int32_t(g));
        EXPECT_EQ(int32_t(levels[g].Letters().size()), shape.letters) << g;
        EXPECT_GE(int32_t(levels[g].Words().size()), shape.minWords) << g;
        EXPECT_LE(int32_t(levels[g].Words().size()), shape.maxWords) << g;
        // The first level has nothing before it to step from, and the starting value 0 is no real
        // difficulty.
        if (g > 0) {
            EXPECT_TRUE(config.step.Allows(before, d)) << "level " << g << ": " << before << " -> " << d;
        }
        before = d;
    }
    // The first levels teach with two or three words; the last are far harder than the first.
    for (size_t g = 0; g < 3; ++g) EXPECT_LE(levels[g].Words().size(), 3u) << g;
    // The curve runs from 6.5 to 34, a factor of about 5.2. Even with the first level 12 percent
    // above it and the last 12 percent below, 29.9 against 7.3 is still about 4.1, so a factor of
    // 3 leaves room.
    EXPECT_GT(Difficulty::OfLevel(levels.back(), &ranks), 3 * Difficulty::OfLevel(levels.front(), &ranks));

    CheckOptions opt = LevelGenerator::CheckOptionsFor(config);
    opt.blocklist = blocklist;
    opt.frequency = &ranks;
    auto report = LevelChecker::CheckAssets(base / "out", opt);
    std::string problems;
    for (const auto& p : report.problems) problems += "\n  " + p;
    EXPECT_TRUE(report.Ok()) << problems;
    ASSERT_EQ(report.areaFigures.size(), 2u);
    EXPECT_GT(report.areaFigures[0].DifficultyTrend(), 0.5);
    EXPECT_LE(report.largestStep, 1.0);
    // A tighter rule refuses the same levels, naming the step.
    opt.step = {1, 0};
    report = LevelChecker::CheckAssets(base / "out", opt);
    EXPECT_FALSE(report.Ok());
    bool named = false;
    for (const auto& p : report.problems) named = named || p.find("a step of more than") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(LevelGeneratorTest, DailyLevelsFollowTheirWeekdayAndNoWordComesBackWithinAWeek) {
    const auto ranks = WordFrequency::Load(fs::path(WI_SOURCE_DIR) / "assets-src/word_frequency.txt");
    const auto config = GeneratorConfig::Parse(kCurveConfig);
    ASSERT_EQ(config.dailyWeekdays.size(), 7u);
    LevelGenerator::Generate(config, 5, kScowl, blocklist, &ranks, base / "out");
    std::vector<std::set<std::string>> words;
    // Fourteen levels give two for each weekday. Their difficulties are added up, so the
    // comparison below is between weekday totals and a single board may stray a little.
    std::vector<double> byDay(7, 0);
    for (int i = 0; i < 14; ++i) {
        std::ifstream in(base / "out" / (DailyPuzzle::LevelPath(i) + ".json"));
        std::stringstream ss;
        ss << in.rdbuf();
        LevelData level(ss.str());
        ASSERT_FALSE(level.IsRefused()) << i;
        const auto& day = config.dailyWeekdays[size_t(DailyPuzzle::WeekdayOfLevel(i))];
        EXPECT_EQ(int32_t(level.Letters().size()), day.step.letters) << i;
        std::set<std::string> mine;
        for (const auto& w : level.Words()) {
            std::string lower = w.Word;
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            // The limit is the weekday's own, which is stricter than the general boardMaxRank of
            // 10000 on every day but the last.
            EXPECT_TRUE(ranks.WithinRank(lower, day.maxRank)) << i << " " << lower;
            mine.insert(lower);
        }
        // The index in this list is the day. The loop below compares each day with the six after
        // it, modulo 14, so the end of the cycle meets its start: day 10 with k = 6 gives 16 % 14,
        // which is day 2.
        words.push_back(mine);
        byDay[size_t(i % 7)] += Difficulty::OfLevel(level, &ranks);
    }
    // Round the cycle: day 13 is followed by day 0.
    for (int i = 0; i < 14; ++i)
        for (int k = 1; k < 7; ++k)
            for (const auto& w : words[size_t(i)]) EXPECT_FALSE(words[size_t((i + k) % 14)].count(w)) << w << " on days " << i << ", " << (i + k) % 14;
    for (size_t d = 1; d < 7; ++d) EXPECT_GT(byDay[d], byDay[d - 1]) << "weekday " << d;

    CheckOptions opt = LevelGenerator::CheckOptionsFor(config);
    opt.blocklist = blocklist;
    opt.frequency = &ranks;
    EXPECT_TRUE(LevelChecker::CheckAssets(base / "out", opt).Ok());
    // Monday's board again on Wednesday (under Wednesday's id) is refused for its words.
    std::ifstream in(base / "out" / (DailyPuzzle::LevelPath(0) + ".json"));
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The copy takes over the id that belongs to its new place, so that a wrong id is not what
    // gets it refused. Letters and words stay those of day 0.
    text.replace(text.find(DailyPuzzle::LevelId(0)), DailyPuzzle::LevelId(0).size(), DailyPuzzle::LevelId(2));
    std::ofstream(base / "out" / (DailyPuzzle::LevelPath(2) + ".json"), std::ios::trunc) << text;
    const auto report = LevelChecker::CheckAssets(base / "out", opt);
    bool named = false;
    // One message has to carry all of it: the level, the complaint about a word, and the distance,
    // which is 2 because day 0 was copied to day 2. Messages naming the file daily_002.json do not
    // count.
    for (const auto& p : report.problems) named = named || (p.find("daily_002.json") == std::string::npos && p.find("Daily/daily_002: word") != std::string::npos && p.find("2 days before") != std::string::npos);
    EXPECT_TRUE(named);
}

namespace {
// A file that cannot be opened gives an empty string and no error, so in a comparison of contents
// a missing file shows up as a difference.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Gives the board's words in lower case as a set, ready to be looked up in or merged with other
// sets. Repeated words collapse into one.
std::set<std::string> LowerWords(const LevelData& level) {
    std::set<std::string> out;
    for (const auto& w : level.Words()) {
        std::string lower = w.Word;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        out.insert(lower);
    }
    return out;
}
// Counts the letters two wheels have in common, with repeats: "AABC" and "ABBD" share one A and
// one B, so 2. set_intersection needs sorted input, which is why the arguments are taken by value
// and sorted as copies.
size_t SharedLetters(std::string a, std::string b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::string common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    return common.size();
}
// The curve configuration with a ladder of 40 six-letter levels after its task and daily levels.
std::string LadderConfig() {
    // The ladder's curve starts at 34, the value at which the task levels' curve ends at level 23,
    // so the first ladder level can follow the last task level in a small step.
    std::string text = kCurveConfig;
    text.insert(text.find(R"("areas")"), R"("ladder": {"levels": 40, "coinsAwarded": 20, "letters": 6, "minWords": 5, "maxWords": 10,
             "hardestFirst": true, "noRepeatLevels": 5, "wheelWindow": 8, "curve": [[0, 34], [20, 44]]},
  )");
    return text;
}
}  // namespace

TEST_F(LevelGeneratorTest, TheLadderRisesFromTheLastTaskLevelWithoutRepeatsCloseTogether) {
    const auto ranks = WordFrequency::Load(fs::path(WI_SOURCE_DIR) / "assets-src/word_frequency.txt");
    const auto config = GeneratorConfig::Parse(LadderConfig());
    // Words kept for the ladder: none of the island's or the daily levels' boards takes them (a
    // second run, keeping some of the first run's island words for the ladder).
    const auto result = LevelGenerator::Generate(config, 5, kScowl, blocklist, &ranks, base / "out");
    EXPECT_EQ(result.ladderLevels, 40);
    {
        std::set<std::string> islandWords;
        for (const auto& level : TaskLevels(base / "out")) islandWords.merge(LowerWords(level));
        // Up to twelve four-letter words that this very seed has just put on island boards. Since
        // the generator would otherwise be free to use them again, their absence from the second
        // run shows that the ladder-only set is obeyed.
        std::set<std::string> ladderOnly;
        for (const auto& w : islandWords)
            if (w.size() == 4 && ladderOnly.size() < 12) ladderOnly.insert(w);
        // The last two arguments are the reviewed words, not used here, and the words kept for the
        // ladder.
        LevelGenerator::Generate(config, 5, kScowl, blocklist, &ranks, base / "kept", nullptr, &ladderOnly);
        for (const auto& level : TaskLevels(base / "kept"))
            for (const auto& w : LowerWords(level)) EXPECT_FALSE(ladderOnly.count(w)) << w << " on " << level.Id();
        for (int i = 0; i < 14; ++i)
            for (const auto& w : LowerWords(LevelData(ReadFile(base / "kept" / (DailyPuzzle::LevelPath(i) + ".json")))))
                EXPECT_FALSE(ladderOnly.count(w)) << w << " on daily level " << i;
    }

    EXPECT_EQ(ReadFile(base / "out/Levels/Ladder/ladder.json"), "{\n  \"count\": 40,\n  \"coinsAwarded\": 20\n}\n");
    const auto tasks = TaskLevels(base / "out");
    // Starting from the last task level puts the passage from island to ladder under the same step
    // rule as the steps within the ladder.
    double before = Difficulty::OfLevel(tasks.back(), &ranks);
    std::vector<LevelData> ladder;
    std::vector<double> difficulty;
    for (int32_t i = 0; i < 40; ++i) {
        const std::string text = ReadFile(base / "out" / (LadderFiles::LevelPath(i) + ".json"));
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << i;
        ladder.emplace_back(text, LadderFiles::LevelPath(i));
        // Refers to the element just added. Growing the vector can move its elements, so the
        // reference is taken anew in each round and not used after the next emplace_back.
        const LevelData& level = ladder.back();
        ASSERT_FALSE(level.IsRefused()) << i;
        EXPECT_EQ(level.Id(), LadderFiles::LevelId(i));
        EXPECT_EQ(level.Letters().size(), 6u) << i;
        EXPECT_GE(level.Words().size(), 5u) << i;
        EXPECT_LE(level.Words().size(), 10u) << i;
        // List levels follow listEvery 5 and listOffset 3, counted from the ladder's own start: 3,
        // 8, 13 and so on. Were the count carried on from the 24 task levels, the first list would
        // be ladder level 4.
        EXPECT_EQ(level.LevelType() == LevelType::List, i % 5 == 3) << i;
        const double d = Difficulty::OfLevel(level, &ranks);
        EXPECT_TRUE(config.step.Allows(before, d)) << "ladder level " << i << ": " << before << " -> " << d;
        before = d;
        difficulty.push_back(d);
        // A window of n covers n levels in a row, this one included, so the distances to look at
        // run from 1 to n - 1: up to 7 for wheelWindow 8 and up to 4 for noRepeatLevels 5. The
        // test on i keeps the first levels from looking back past the start.
        for (int32_t k = 1; k < 8 && k <= i; ++k) {
            const LevelData& earlier = ladder[size_t(i - k)];
            if (k < 5) {
                for (const auto& w : LowerWords(level)) EXPECT_FALSE(LowerWords(earlier).count(w)) << w << " on ladder levels " << i - k << " and " << i;
            }
            // Two six-letter wheels may share at most four letters: 4 + 1 is under 6, but 5 + 1 is
            // not, so wheels that differ in a single letter are refused.
            EXPECT_LT(SharedLetters(level.Letters(), earlier.Letters()) + 1, 6u) << "wheels of ladder levels " << i - k << " and " << i;
        }
    }
    // It rises: the last ten levels are harder than the first ten.
    double start = 0, end = 0;
    for (size_t i = 0; i < 10; ++i) { start += difficulty[i]; end += difficulty[30 + i]; }
    EXPECT_GT(end, start * 1.1);

    CheckOptions opt = LevelGenerator::CheckOptionsFor(config);
    opt.blocklist = blocklist;
    opt.frequency = &ranks;
    // Asks the checker for forty levels, the length of this test's ladder.
    opt.ladderMinLevels = 40;
    const auto report = LevelChecker::CheckAssets(base / "out", opt);
    std::string problems;
    for (const auto& p : report.problems) problems += "\n  " + p;
    EXPECT_TRUE(report.Ok()) << problems;
    EXPECT_EQ(report.ladderLevels, 40);
    EXPECT_LE(report.ladderLargestStep, 1.0);
}

// The shipped levels are what the generator makes from the shipped inputs, byte for byte: the
// island, the daily levels and the start of the ladder (the whole ladder takes a minute:
// `build/levelgen generate --out DIR` then `diff -r assets/Levels DIR/Levels`).
TEST_F(LevelGeneratorTest, ShippedLevelsAreTheGeneratorsOutput) {
    const fs::path src = fs::path(WI_SOURCE_DIR) / "assets-src", assets = fs::path(WI_SOURCE_DIR) / "assets";
    // A second reason to skip, besides the word lists: without a generated ladder in the assets
    // there is nothing to compare with.
    if (!fs::exists(assets / "Levels/Ladder/ladder.json")) GTEST_SKIP() << "no generated ladder";
    auto config = GeneratorConfig::Load(src / "levelgen.json");
    // Saved before the count is cut to 25, because the shipped ladder.json is compared against the
    // full number at the end.
    const int32_t shipped = config.ladder.levels;
    // Cutting the ladder short works only while its first levels do not depend on how many follow.
    // A change to the generator that breaks this makes the comparison below fail.
    config.ladder.levels = 25;
    const auto ranks = WordFrequency::Load(src / "word_frequency.txt");
    const auto review = SenseReview::Load(src / "sense_review.txt");
    // Kept in named variables because Generate takes pointers to them, so they must live through
    // the call.
    const auto reviewed = review.Words(), ladderOnly = review.LadderOnlyWords();
    // Uses the project's own blocklist and the default seed, not the fixture's small list. Any
    // input that differs from those the shipped levels were made with can change the bytes.
    LevelGenerator::Generate(config, LevelGenerator::DEFAULT_SEED, kScowl, Blocklist::Load(src / "blocklist.txt"), &ranks, base / "out",
                             &reviewed, &ladderOnly);
    size_t compared = 0;
    for (const auto& [path, text] : ReadTree(base / "out")) {
        if (path == "Words/words.txt" || path == "Levels/Ladder/ladder.json") continue;  // they hold the whole ladder's
        // The walk goes over the generated files, so ladder levels in the assets beyond the first
        // 25 are not looked at. A generated file that the assets lack reads as empty and fails
        // here.
        EXPECT_EQ(text, ReadFile(assets / path)) << path;
        ++compared;
    }
    size_t tasks = 0;
    for (const auto& a : config.areas) tasks += a.tasks.size();
    // Makes sure the loop really compared everything it should: the task levels, the daily levels,
    // 25 ladder levels and one stage asset for each task. An output tree with files missing would
    // otherwise pass unnoticed.
    EXPECT_EQ(compared, size_t(config.TotalLevels() + config.daily.levels + 25) + tasks);  // levels and stage assets
    EXPECT_EQ(ReadFile(assets / "Levels/Ladder/ladder.json"),
              "{\n  \"count\": " + std::to_string(shipped) + ",\n  \"coinsAwarded\": " + std::to_string(config.ladder.coinsAwarded) + "\n}\n");
}
