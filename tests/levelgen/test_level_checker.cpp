/*
 * Runs the level checker over single levels held in memory and over whole asset trees written to
 * temporary directories. The tree tests start from a small catalogue that passes, optionally
 * extended with daily or ladder levels, and let each case break it through a function that edits
 * the files or the options. The edited tree is then written out and checked, and the reported
 * problems are searched for the expected text. A last kind of test applies the real configuration
 * to the generated assets, if there are any. Frequency lists are handed over as raw pointers and
 * must outlive the check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include "levelgen/LevelChecker.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/WordFrequency.h"
#include "puzzle/DailyPuzzle.h"
#include "support/LevelBuilder.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;

namespace {
using Support::GridLevel;
using Support::GridWord;
using Support::ListLevel;
using Support::StageFile;

// CAT across and CAR down, both starting at row 0, column 0, so they cross on the C. The arguments
// of GridWord are the word, whether it runs down, its row and its column.
const std::string kCatCar = GridWord("cat", false, 0, 0) + "," + GridWord("car", true, 0, 0);

// Frequency ranks of the test words: "act" and "tub" are the rarest, "ram" is not listed.
const WordFrequency& Ranks() {
    // A static local, because tests store its address in CheckOptions::frequency and read it
    // through that pointer later. Ranks are chosen so that small limits fall between words: a
    // limit of 8 admits "cat" (5) and refuses "car" (9).
    static const WordFrequency ranks = WordFrequency::Parse("# test\n5 cat\n9 car\n12 tea\n14 eat\n20 but\n25 arm\n40 tub\n900 act\n");
    return ranks;
}

// Looks for the text anywhere inside a problem, so a case can name just the telling part of a
// message. One broken input may set off several rules; the extra problems do not matter here.
bool Names(const std::vector<std::string>& problems, const std::string& rule) {
    for (const auto& p : problems)
        if (p.find(rule) != std::string::npos) return true;
    return false;
}
// Puts every problem on an indented line of its own. No problems give an empty string, which lets
// a test compare the joined text with "" or with one exact list and still print the differences.
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += "\n  " + p;
    return s;
}
}  // namespace

TEST(LevelChecker, SoundLevelsPassTheContentRules) {
    CheckOptions opt;
    for (const auto& text : {GridLevel(kCatCar), ListLevel(R"({"word":"tea"},{"word":"eat","awardCoins":true})")}) {
        LevelData level(text);
        auto problems = LevelChecker::CheckLevel(level, opt);
        EXPECT_TRUE(problems.empty()) << text << Join(problems);
    }
}

TEST(LevelChecker, EachBrokenContentRuleIsNamed) {
    // Static so that the lambda below can take its address without a capture. It leaves out "act",
    // the word which that case expects to be refused.
    static const std::set<std::string> common = {"cat", "car", "tea", "eat"};
    // A level text, a part of the problem it must cause, and an optional change to the options for
    // rules that are off or looser by default.
    struct Case {
        std::string text;
        const char* rule;
        std::function<void(CheckOptions&)> tweak;
    };
    const Case cases[] = {
        {GridLevel(kCatCar, "cart", 10, 3), "larger than 9 x 8", nullptr},
        {GridLevel(kCatCar, "cart", 3, 4), "column 3 of the board is empty", nullptr},
        {GridLevel(GridWord("cat", false, 0, 0), "cart", 2, 3), "row 1 of the board is empty", nullptr},
        // two across words side by side: the columns spell "ct", "aa", "tr"
        {GridLevel(GridWord("cat", false, 0, 0) + "," + GridWord("tar", false, 1, 0), "cart", 2, 3), "are not a board word", nullptr},
        // a down word beside another down word
        {GridLevel(GridWord("cat", false, 0, 0) + "," + GridWord("car", true, 0, 0) + "," + GridWord("art", true, 0, 1)), "\"ar\" across", nullptr},
        {GridLevel(GridWord("cat", false, 0, 0) + "," + GridWord("tar", false, 0, 2), "cartt", 1, 5), "runs into a neighbouring letter", nullptr},
        {GridLevel(GridWord("cat", false, 0, 0) + "," + GridWord("art", false, 2, 0)), "is not connected", nullptr},
        {GridLevel(GridWord("act", false, 0, 0) + "," + GridWord("car", true, 0, 1), "cart", 3, 3), "\"act\" is not a common English word",
         [](CheckOptions& o) { o.boardWords = &common; }},
        {GridLevel(kCatCar), "\"cat\" is on the blocklist", [](CheckOptions& o) { o.blocklist.Add("ca*"); }},
        {GridLevel(kCatCar), "\"car\" is kept off the boards", [](CheckOptions& o) { o.blocklist.AddBoardOnly("car"); }},
        {GridLevel(GridWord("act", false, 0, 0) + "," + GridWord("car", true, 0, 1), "cart", 3, 3),
         "\"act\" is not among the 100 most frequent words (rank 900)", [](CheckOptions& o) { o.frequency = &Ranks(); o.maxRank = 100; }},
        {ListLevel(R"({"word":"arm"},{"word":"ram"})", "mar"), "\"ram\" is not among the 100 most frequent words (not in the frequency list)",
         [](CheckOptions& o) { o.frequency = &Ranks(); o.maxRank = 100; }},
        {GridLevel(kCatCar, "cart"), "\"car\" is not among the 8 most frequent words",
         [](CheckOptions& o) { o.frequency = &Ranks(); o.maxRank = 8; }},
        {GridLevel(GridWord("cat", false, 0, 0) + "," + GridWord("ca", true, 0, 0), "cart"), "\"ca\" is not 3 or more letters", nullptr},
        {GridLevel(GridWord("cat", false, 0, 0) + "," + GridWord("car", true, 0, 0), "cart-"), "letters a-z", nullptr},
        {ListLevel(R"({"word":"tea"},{"word":"eat"})", "teaaaaaa"), "are not 3 to 7 letters", nullptr},
        {ListLevel(R"({"word":"tea"},{"word":"at"})"), "\"at\" is not 3 or more letters", nullptr},
        {ListLevel(R"({"word":"tea"},{"word":"eat"},{"word":"ate"})"), "more than 2", [](CheckOptions& o) { o.maxListWords = 2; }},
        {ListLevel(R"({"word":"tea"})", "tea", ""), "has no id", nullptr},
        {ListLevel(R"({"word":"tea"},{"word":"tea"})"), "listed twice", nullptr},
    };
    for (const auto& c : cases) {
        // Fresh options for every case, so a blocklist entry or rank limit set by one tweak cannot
        // reach the next.
        CheckOptions opt;
        // Cases without a tweak hold an empty std::function, and calling one throws
        // std::bad_function_call.
        if (c.tweak) c.tweak(opt);
        LevelData level(c.text);
        auto problems = LevelChecker::CheckLevel(level, opt);
        EXPECT_TRUE(Names(problems, c.rule)) << c.text << "\n expected: " << c.rule << Join(problems);
    }
}

TEST(LevelChecker, FrequencyLimitsFollowTheArea) {
    CheckOptions opt;
    opt.frequency = &Ranks();
    opt.maxRank = 10;
    // Areas count from 1, so area 1 reads the first entry. The level needs a limit of at least 9
    // because of "car": 5 fails, while 20 and the general 10 pass.
    opt.maxRankPerArea = {5, 20};
    LevelData level(GridLevel(kCatCar, "cart"));  // cat ranks 5, car 9
    struct Case { int32_t area; bool passes; };
    // Area 1 allows rank 5 only; area 2 allows 20; no area, or one past the list, the board's 10.
    const Case cases[] = {{1, false}, {2, true}, {0, true}, {3, true}};
    for (const auto& c : cases) {
        auto problems = LevelChecker::CheckLevel(level, opt, c.area);
        EXPECT_EQ(problems.empty(), c.passes) << "area " << c.area << Join(problems);
    }
    // Area 3 passed above under the general limit of 10. With 8 it must fail on "car" at rank 9,
    // which shows that an area past the list falls back to maxRank and is not simply left
    // unlimited.
    opt.maxRank = 8;
    EXPECT_TRUE(Names(LevelChecker::CheckLevel(level, opt, 3), "\"car\" is not among the 8")) << "past the areas of the list";
    // Area 1 still has its limit of 5 here, so the pass comes from the null list alone.
    opt.frequency = nullptr;
    EXPECT_TRUE(LevelChecker::CheckLevel(level, opt, 1).empty()) << "no list, no frequency rule";
}

TEST(LevelChecker, LevelsInCapitalsPass) {
    // The same crossing as kCatCar with words and wheel in capitals; the letter rule and the
    // crossing rule must not depend on case.
    LevelData level(GridLevel(GridWord("CAT", false, 0, 0) + "," + GridWord("CAR", true, 0, 0), "CART"));
    EXPECT_EQ(Join(LevelChecker::CheckLevel(level, CheckOptions{})), "");
}

namespace {
// A small catalogue on disk: two areas, one task each, that passes every rule; each case breaks one.
class AssetTree {
public:
    // The values are tied together by the catalogue rules: each area has one grid and one list
    // level, the colours differ, area 2 awards more coins than area 1, no two levels share an id
    // or a set of letters, and the word list is sorted and holds every board word. A change to one
    // entry usually needs a matching change elsewhere, or every test built on the tree starts to
    // fail.
    AssetTree() {
        files["Stage/area_1/task_0.json"] = StageFile({"Levels/a1/g", "Levels/a1/l"}, 10, "0.9,0.5,0.1,1");
        files["Stage/area_2/task_0.json"] = StageFile({"Levels/a2/g", "Levels/a2/l"}, 20, "0.1,0.5,0.9,1");
        files["Levels/a1/g.json"] = GridLevel(kCatCar, "cart", 3, 3, "a1g");
        files["Levels/a1/l.json"] = ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea", "a1l");
        files["Levels/a2/g.json"] = GridLevel(GridWord("tub", true, 0, 0) + "," + GridWord("but", false, 2, 0), "tub", 3, 3, "a2g");
        files["Levels/a2/l.json"] = ListLevel(R"({"word":"arm"},{"word":"ram"})", "mar", "a2l");
        files["Words/words.txt"] = "arm\nbut\ncar\ncat\neat\nram\ntea\ntub\n";
    }
    // The tree in a fresh directory of its own, removed with the returned handle.
    std::unique_ptr<Support::TempDir> Write(const std::string& name) const {
        // The case name becomes part of the directory name, which tells the directories of
        // different cases apart. Callers must keep the returned handle until the check is done,
        // since the files go with it.
        auto dir = std::make_unique<Support::TempDir>("wi_check_" + name);
        for (const auto& [path, text] : files) dir->Write(path, text);
        return dir;
    }
    // Maps a path relative to the asset root to the text of the file. It is public so that cases
    // can replace, add or erase entries, which has to happen before Write: later edits do not
    // reach a directory already written.
    std::map<std::string, std::string> files;
};

CheckOptions SmallOptions() {
    CheckOptions o;
    // The tasks of the small catalogue have two levels each, so the least number is lowered to
    // keep that from being a fault of its own.
    o.minLevelsPerTask = 1;
    return o;
}
}  // namespace

// A word kept off the boards only may stay in the word list as an extra word; on a board it is reported.
TEST(LevelChecker, BoardOnlyWordsMayBeExtraWords) {
    AssetTree tree;
    // "art" can be spelled from the CART wheel but stands on no board. It is placed between "arm"
    // and "but" because the list must stay sorted.
    tree.files["Words/words.txt"] = "arm\nart\nbut\ncar\ncat\neat\nram\ntea\ntub\n";
    auto dir = tree.Write("board_only");
    CheckOptions opt = SmallOptions();
    opt.blocklist.AddBoardOnly("art");
    auto report = LevelChecker::CheckAssets(dir->path(), opt);
    EXPECT_TRUE(report.Ok()) << Join(report.problems);
    // "tub" is both in the word list and on the grid of area 2. The exact comparison below shows
    // that the board is reported once and the word list not at all.
    opt.blocklist.AddBoardOnly("tub");
    report = LevelChecker::CheckAssets(dir->path(), opt);
    EXPECT_EQ(Join(report.problems), Join({"Levels/a2/g: word \"tub\" is kept off the boards"}));
}

TEST(LevelChecker, SoundAssetTreePasses) {
    AssetTree tree;
    auto dir = tree.Write("sound");
    const fs::path& root = dir->path();
    // The counts below follow from the tree: two areas with one task each, two levels per task,
    // one of them a grid and one a list, and eight lines of words. They catch a checker that
    // passes a tree because it skipped part of it.
    auto report = LevelChecker::CheckAssets(root, SmallOptions());
    EXPECT_TRUE(report.Ok()) << Join(report.problems);
    EXPECT_EQ(report.areas, 2);
    EXPECT_EQ(report.tasks, 2);
    EXPECT_EQ(report.levels, 4);
    EXPECT_EQ(report.gridLevels, 2);
    EXPECT_EQ(report.listLevels, 2);
    EXPECT_EQ(report.wordListSize, 8);
}

TEST(LevelChecker, CatalogueFaultsAreReportedWithTheirFiles) {
    // The name labels failures and the temporary directory. breakIt gets the tree and the options,
    // since some faults lie in the files and others arise when sound files meet stricter options.
    struct Case {
        const char* name;
        std::function<void(AssetTree&, CheckOptions&)> breakIt;
        const char* rule;
    };
    const Case cases[] = {
        {"dup_id", [](AssetTree& t, CheckOptions&) { t.files["Levels/a2/l.json"] = ListLevel(R"({"word":"arm"},{"word":"ram"})", "mar", "a1l"); },
         "Levels/a2/l: level id \"a1l\" is used by another level"},
        {"same_letters", [](AssetTree& t, CheckOptions&) { t.files["Levels/a2/l.json"] = ListLevel(R"({"word":"ate"},{"word":"eat"})", "eta", "a2l"); },
         "Levels/a2/l: another level has the same letters \"aet\""},
        {"missing_level", [](AssetTree& t, CheckOptions&) { t.files.erase("Levels/a2/g.json"); },
         "Stage/area_2/task_0: level file Levels/a2/g is missing"},
        {"orphan", [](AssetTree& t, CheckOptions&) { t.files["Levels/a2/extra.json"] = "{}"; },
         "Levels/a2/extra.json: not listed by any stage asset"},
        {"task_gap", [](AssetTree& t, CheckOptions&) { t.files["Stage/area_1/task_2.json"] = t.files["Stage/area_1/task_0.json"]; },
         "Stage/area_1/task_2.json: not part of the catalogue"},
        {"broken_level", [](AssetTree& t, CheckOptions&) { t.files["Levels/a1/l.json"] = ListLevel(R"({"word":"tea"},{"word":"tea"})", "tea", "a1l"); },
         "Levels/a1/l: word \"tea\" is listed twice"},
        {"malformed_level", [](AssetTree& t, CheckOptions&) { t.files["Levels/a1/g.json"] = "{\"id\":"; },
         "Levels/a1/g: malformed JSON"},
        {"broken_stage", [](AssetTree& t, CheckOptions&) { t.files["Stage/area_1/task_0.json"] = R"({"color":[1,1,1,1],"levelFiles":["Levels/a1/g"]})"; },
         "Stage/area_1/task_0: \"coinsAwarded\""},
        {"unsafe_path", [](AssetTree& t, CheckOptions&) { t.files["Stage/area_1/task_0.json"] = StageFile({"../secret"}, 10, "1,1,1,1"); },
         "Stage/area_1/task_0: level file \"../secret\" is not a resource path inside the asset root"},
        {"word_list_gap", [](AssetTree& t, CheckOptions&) { t.files["Words/words.txt"] = "arm\ncar\ncat\neat\nram\ntea\ntub\n"; },
         "Words/words.txt: board word \"but\" is missing"},
        {"word_list_order", [](AssetTree& t, CheckOptions&) { t.files["Words/words.txt"] = "but\narm\ncar\ncat\neat\nram\ntea\ntub\n"; },
         "Words/words.txt line 2: \"arm\" is out of order"},
        // Single letters and two-letter words would make a stray tap an extra word.
        {"word_list_letter", [](AssetTree& t, CheckOptions&) { t.files["Words/words.txt"] = "a\narm\nbut\ncar\ncat\neat\nram\ntea\ntub\n"; },
         "Words/words.txt line 1: \"a\" has fewer than 3 letters"},
        {"word_list_two_letters", [](AssetTree& t, CheckOptions&) { t.files["Words/words.txt"] = "arm\nat\nbut\ncar\ncat\neat\nram\ntea\ntub\n"; },
         "Words/words.txt line 2: \"at\" has fewer than 3 letters"},
        // Each area's levels are held to that area's frequency limit: "tub" ranks 40.
        {"frequency_of_area", [](AssetTree&, CheckOptions& o) { o.frequency = &Ranks(); o.maxRankPerArea = {1000, 30}; },
         "Levels/a2/g: word \"tub\" is not among the 30 most frequent words of area 2 (rank 40)"},
        {"frequency_past_areas", [](AssetTree&, CheckOptions& o) { o.frequency = &Ranks(); o.maxRank = 30; o.maxRankPerArea = {1000}; },
         "Levels/a2/g: word \"tub\" is not among the 30 most frequent words of area 2"},
        {"word_list_crlf", [](AssetTree& t, CheckOptions&) { t.files["Words/words.txt"] = "arm\r\nbut\ncar\ncat\neat\nram\ntea\ntub\n"; },
         "Words/words.txt line 1: \"arm\r\" is not a lower-case word"},
        {"word_list_blocked", [](AssetTree&, CheckOptions& o) { o.blocklist.Add("ram"); }, "Words/words.txt line 6: \"ram\" is on the blocklist"},
        {"no_word_list", [](AssetTree& t, CheckOptions&) { t.files.erase("Words/words.txt"); }, "Words/words.txt: missing"},
        {"no_list_level", [](AssetTree& t, CheckOptions&) {
             // TEA across and EAT down cross on the E in column 1. The words, wheel and id stay
             // those of the list level replaced, so what changes is that area 1 now has two grids
             // and no list.
             t.files["Levels/a1/l.json"] = GridLevel(GridWord("tea", false, 0, 0) + "," + GridWord("eat", true, 0, 1), "tea", 3, 3, "a1l"); },
         "Stage/area_1: needs both grid and list levels"},
        {"colour_twice", [](AssetTree& t, CheckOptions&) { t.files["Stage/area_2/task_0.json"] = StageFile({"Levels/a2/g", "Levels/a2/l"}, 20, "0.9,0.5,0.1,1"); },
         "Stage/area_2/task_0: its colour is already used"},
        {"coins_not_growing", [](AssetTree& t, CheckOptions&) { t.files["Stage/area_2/task_0.json"] = StageFile({"Levels/a2/g", "Levels/a2/l"}, 10, "0.1,0.5,0.9,1"); },
         "Stage/area_2: awards no more coins"},
        {"shape", [](AssetTree&, CheckOptions& o) { o.tasksPerArea = {1, 2}; }, "Stage/area_2: 1 tasks, not 2"},
        {"area_count", [](AssetTree&, CheckOptions& o) { o.tasksPerArea = {1, 1, 1}; }, "Stage: 2 areas, not 3"},
        {"too_few_levels", [](AssetTree&, CheckOptions& o) { o.minLevelsPerTask = 3; }, "Stage/area_1/task_0: 2 levels, not 3 to 12"},
    };
    for (const auto& c : cases) {
        // Tree and options are built anew for each case, and breakIt must run before Write so that
        // its edits are on disk when the checker reads them.
        AssetTree tree;
        CheckOptions opt = SmallOptions();
        c.breakIt(tree, opt);
        auto dir = tree.Write(c.name);
        const fs::path& root = dir->path();
        auto report = LevelChecker::CheckAssets(root, opt);
        EXPECT_FALSE(report.Ok()) << c.name;
        EXPECT_TRUE(Names(report.problems, c.rule)) << c.name << "\n expected: " << c.rule << Join(report.problems);
    }
}

TEST(LevelChecker, FolderWithoutStageIsReported) {
    // The directory exists but is empty. The checker has to return a report with a problem in it
    // here, not fail while looking for stages.
    Support::TempDir root("wi_check_empty");
    auto report = LevelChecker::CheckAssets(root.path(), SmallOptions());
    EXPECT_TRUE(Names(report.problems, "no Stage folder"));
}

TEST(LevelChecker, ShippedAssetsPass) {
    // The assets are generated, so a source tree without them skips the test instead of failing
    // it.
    const fs::path assets = fs::path(WI_SOURCE_DIR) / "assets";
    if (!fs::exists(assets / "Stage")) GTEST_SKIP() << "no generated assets";
    // The rules the generator was given: its frequency limits, the frequency list and the blocklist.
    const fs::path src = fs::path(WI_SOURCE_DIR) / "assets-src";
    // Taking the options from the generator's own configuration keeps the check in step with what
    // the generator aimed for. The catalogue shape is written out by hand on the next line, so a
    // changed number of areas or tasks has to be changed here too.
    CheckOptions opt = LevelGenerator::CheckOptionsFor(GeneratorConfig::Load(src / "levelgen.json"));
    opt.tasksPerArea = {6, 7, 7, 8};
    // Must stay in scope until CheckAssets returns, because the options keep only a pointer to it.
    const WordFrequency ranks = WordFrequency::Load(src / "word_frequency.txt");
    opt.frequency = &ranks;
    opt.blocklist = Blocklist::Load(src / "blocklist.txt");
    ASSERT_GT(opt.maxRank, 0) << "the shipped configuration limits board words by frequency";
    // An ASSERT, not an EXPECT: the next check reads entries 0 and 3, and going on with a shorter
    // vector would read past its end.
    ASSERT_EQ(opt.maxRankPerArea.size(), 4u);
    EXPECT_LT(opt.maxRankPerArea[0], opt.maxRankPerArea[3]) << "the first area keeps to the commonest words";
    // Taken from the game's constant, so that the number of daily files must agree with the number
    // the daily puzzle works with.
    opt.dailyLevels = DailyPuzzle::LEVEL_COUNT;
    auto report = LevelChecker::CheckAssets(assets, opt);
    EXPECT_TRUE(report.Ok()) << Join(report.problems);
    EXPECT_EQ(report.dailyLevels, DailyPuzzle::LEVEL_COUNT);
    // A lower bound, so levels can be added without touching the test, while a catalogue that has
    // lost many of them fails.
    EXPECT_GE(report.levels, 230);
    EXPECT_GT(report.gridLevels, report.listLevels);
}

namespace {
// Builds the JSON of a grid word that carries coins. The coins are a comma-separated list of
// letter positions counted from 0, so "2" on "stop" is the O; an empty string gives an empty
// array.
std::string CoinWord(const std::string& word, bool vertical, int row, int col, const std::string& coins) {
    std::string w = GridWord(word, vertical, row, col);
    // Drops the last character, the closing brace of the object, and puts it back after the added
    // field. This relies on GridWord ending its text with exactly that brace.
    return w.substr(0, w.size() - 1) + R"(,"coinIndices":[)" + coins + "]}";
}
// Two daily levels beside the small catalogue: STOP across and SPOT down with a coin on the O;
// LIME across and MILE down with coins on the E of LIME and the M of MILE.
AssetTree WithDaily() {
    AssetTree t;
    // STOP and SPOT cross on the S at row 0, column 0. The coin of STOP at position 2 is the only
    // coin cell of this level.
    t.files["Levels/Daily/daily_000.json"] =
        GridLevel(CoinWord("stop", false, 0, 0, "2") + "," + CoinWord("spot", true, 0, 0, ""), "tops", 4, 4, "daily_000");
    // MILE starts in column 2, on the M of LIME, so its coin 0 lies on the crossing. Together with
    // the E of LIME that makes two coin cells, the most a daily level may have.
    t.files["Levels/Daily/daily_001.json"] =
        GridLevel(CoinWord("lime", false, 0, 0, "3") + "," + CoinWord("mile", true, 0, 2, "0"), "emil", 4, 4, "daily_001");
    t.files["Words/words.txt"] = "arm\nbut\ncar\ncat\neat\nlime\nmile\nram\nspot\nstop\ntea\ntub\n";
    return t;
}
CheckOptions DailyOptions() {
    // The limits on coin cells are left at their defaults, 1 to 2, which the "no_coin" case below
    // expects to read in its message.
    CheckOptions o = SmallOptions();
    o.dailyLevels = 2;
    o.dailyLetters = 4;
    return o;
}
}  // namespace

TEST(LevelChecker, DailyLevelsAreCheckedByTheirDay) {
    {
        // The tree is a temporary and gone after this line; the files on disk live on with dir.
        auto dir = WithDaily().Write("daily_sound");
        auto report = LevelChecker::CheckAssets(dir->path(), DailyOptions());
        EXPECT_TRUE(report.Ok()) << Join(report.problems);
        EXPECT_EQ(report.dailyLevels, 2);
        EXPECT_EQ(report.levels, 4);  // the task levels only
    }
    struct Case {
        const char* name;
        std::function<void(AssetTree&, CheckOptions&)> breakIt;
        const char* rule;
    };
    const Case cases[] = {
        {"missing", [](AssetTree& t, CheckOptions&) { t.files.erase("Levels/Daily/daily_001.json"); },
         "Levels/Daily/daily_001: daily level missing"},
        {"wrong_id", [](AssetTree& t, CheckOptions&) {
             // "a3g" belongs to no level of the tree, so the fault is that the id differs from the
             // file name and not that it is used twice. One coin is kept so the coin rule still
             // holds.
             t.files["Levels/Daily/daily_001.json"] = GridLevel(CoinWord("lime", false, 0, 0, "3") + "," +
                                                              CoinWord("mile", true, 0, 2, ""), "emil", 4, 4, "a3g"); },
         "Levels/Daily/daily_001: level id \"a3g\", not \"daily_001\""},
        {"list", [](AssetTree& t, CheckOptions&) {
             // Keeps the words, letters and id and changes just the kind of level.
             t.files["Levels/Daily/daily_001.json"] = ListLevel(R"({"word":"lime"},{"word":"mile"})", "emil", "daily_001"); },
         "Levels/Daily/daily_001: a daily level is a grid"},
        {"letters", [](AssetTree&, CheckOptions& o) { o.dailyLetters = 7; }, "daily_000: 4 letters on the wheel, not 7"},
        {"no_coin", [](AssetTree& t, CheckOptions&) {
             t.files["Levels/Daily/daily_000.json"] = GridLevel(CoinWord("stop", false, 0, 0, "") + "," +
                                                              CoinWord("spot", true, 0, 0, ""), "tops", 4, 4, "daily_000"); },
         "Levels/Daily/daily_000: 0 coin cells, not 1 to 2"},
        {"three_coins", [](AssetTree& t, CheckOptions&) {
             // T and O of STOP lie in row 0 and the T of SPOT at the foot of column 0: three
             // different cells, one more than allowed.
             t.files["Levels/Daily/daily_000.json"] = GridLevel(CoinWord("stop", false, 0, 0, "1,2") + "," +
                                                              CoinWord("spot", true, 0, 0, "3"), "tops", 4, 4, "daily_000"); },
         "Levels/Daily/daily_000: 3 coin cells"},
        // One cell shared by two words holds one coin, not two.
        {"crossing_coin_counts_once", [](AssetTree& t, CheckOptions& o) {
             // Both coins lie on the shared S. With a least number of 2, counting them per word
             // would give 2 and pass; counting cells gives 1 and is refused.
             o.minCoinCells = 2;
             t.files["Levels/Daily/daily_000.json"] = GridLevel(CoinWord("stop", false, 0, 0, "0") + "," +
                                                              CoinWord("spot", true, 0, 0, "0"), "tops", 4, 4, "daily_000"); },
         "Levels/Daily/daily_000: 1 coin cells, not 2 to 2"},
        {"task_letters", [](AssetTree& t, CheckOptions&) {
             // The wheel "tcar" has the letters of "cart" on the grid of area 1 in another order.
             // Letters are compared sorted, as "acrt", so turning the wheel does not make a level
             // new. Four letters keep the wheel at the daily size.
             t.files["Levels/Daily/daily_001.json"] = GridLevel(CoinWord("cat", false, 0, 0, "1") + "," +
                                                              CoinWord("car", true, 0, 0, ""), "tcar", 3, 3, "daily_001"); },
         "Levels/Daily/daily_001: another level has the same letters \"acrt\""},
        {"beyond_the_days", [](AssetTree& t, CheckOptions&) { t.files["Levels/Daily/daily_002.json"] = "{}"; },
         "Levels/Daily/daily_002.json: not one of the daily levels"},
        {"none_expected", [](AssetTree&, CheckOptions& o) { o.dailyLevels = 0; },
         "Levels/Daily/daily_000.json: not one of the daily levels"},
        {"task_takes_a_daily_id", [](AssetTree& t, CheckOptions&) {
             // The clash is reported at the daily level, although the edited file is the task
             // level, whose id no longer fits its usual name.
             t.files["Levels/a1/l.json"] = ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea", "daily_001"); },
         "Levels/Daily/daily_001: level id \"daily_001\" is used by another level"},
        {"task_takes_a_daily_id_without_dailies", [](AssetTree& t, CheckOptions& o) {
             // Without daily levels there is no second owner of the id to clash with. The id must
             // be refused all the same, as its form is reserved for daily levels; both daily files
             // go so that they are not reported as extra ones.
             o.dailyLevels = 0;
             t.files.erase("Levels/Daily/daily_000.json");
             t.files.erase("Levels/Daily/daily_001.json");
             t.files["Levels/a1/l.json"] = ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea", "daily_007"); },
         "level id \"daily_007\" is a daily level's id"},
    };
    for (const auto& c : cases) {
        AssetTree tree = WithDaily();
        CheckOptions opt = DailyOptions();
        c.breakIt(tree, opt);
        auto dir = tree.Write(c.name);
        auto report = LevelChecker::CheckAssets(dir->path(), opt);
        EXPECT_FALSE(report.Ok()) << c.name;
        EXPECT_TRUE(Names(report.problems, c.rule)) << c.name << "\n expected: " << c.rule << Join(report.problems);
    }
}

namespace {
// The small catalogue with a ladder of three levels after it: TOP/POT, a list of NOW/OWN/WON and
// TAB/BAT (difficulty 6, 9, 6 without a frequency list, after the last task level's 6).
AssetTree WithLadder() {
    AssetTree t;
    // The checker compares both numbers with the options, so a change here goes together with
    // ladderLevels and ladderCoins in LadderOptions.
    t.files["Levels/Ladder/ladder.json"] = R"({"count": 3, "coinsAwarded": 25})";
    // TOP and POT cross on the P in column 2; TAB and BAT below cross on the B in the same way.
    t.files["Levels/Ladder/ladder_0000.json"] =
        GridLevel(GridWord("top", false, 0, 0) + "," + GridWord("pot", true, 0, 2), "opt", 3, 3, "ladder_0000");
    t.files["Levels/Ladder/ladder_0001.json"] = ListLevel(R"({"word":"now"},{"word":"own"},{"word":"won"})", "won", "ladder_0001");
    t.files["Levels/Ladder/ladder_0002.json"] =
        GridLevel(GridWord("tab", false, 0, 0) + "," + GridWord("bat", true, 0, 2), "tab", 3, 3, "ladder_0002");
    // Besides the words of the sound ladder this holds "opt", "pat" and "tap", which some cases
    // swap in, so those cases do not also leave a gap in the word list.
    t.files["Words/words.txt"] = "apt\narm\nbat\nbut\ncar\ncat\neat\nnow\nopt\nown\npat\npot\nram\ntab\ntap\ntea\ntop\ntub\nwon\n";
    return t;
}
CheckOptions LadderOptions() {
    CheckOptions o = SmallOptions();
    // The values fit the sound ladder exactly, and cases tighten one at a time. The step rule
    // stays at its default, which has to allow the rise from 6 to 9 and the drop back to 6.
    o.ladderLevels = 3;
    o.ladderMinLevels = 3;
    o.ladderCoins = 25;
    // The number of letters on the wheel, then the least and the most board words: here 3 letters
    // and 2 to 3 words. The list level uses the upper end, the two grids the lower.
    o.ladderShape = {3, 2, 3};
    // With both windows at 3, the third level is still compared with the first, two levels before
    // it.
    o.ladderNoRepeatLevels = 3;
    o.ladderWheelWindow = 3;
    return o;
}
}  // namespace

TEST(LevelChecker, TheLadderFollowsTheIslandInOrder) {
    {
        auto dir = WithLadder().Write("ladder_sound");
        auto report = LevelChecker::CheckAssets(dir->path(), LadderOptions());
        EXPECT_TRUE(report.Ok()) << Join(report.problems);
        EXPECT_EQ(report.ladderLevels, 3);
        EXPECT_EQ(report.levels, 4);  // the task levels only
        // Stops the test if the size is wrong, before the next line reads entry 1. That entry is
        // the list level: three words of three letters, each weighing 3 without a frequency list,
        // make 9.
        ASSERT_EQ(report.ladderFigures.difficulty.size(), 3u);
        EXPECT_DOUBLE_EQ(report.ladderFigures.difficulty[1], 9.0);
        EXPECT_EQ(report.ladderSegments.size(), 1u);
        // The wheels "opt", "won" and "tab" have different letters, so each counts.
        EXPECT_EQ(report.ladderWheels, 3u);
    }
    // TAP and PAT repeat no word of TOP and POT, but the wheel "apt" shares P and T with "opt".
    // This way the wheel rule has to find the closeness and the word rule cannot. The sound "tab"
    // shares just the T.
    const std::string apt = GridLevel(GridWord("tap", false, 0, 0) + "," + GridWord("pat", true, 0, 2), "apt", 3, 3, "ladder_0002");
    struct Case {
        const char* name;
        std::function<void(AssetTree&, CheckOptions&)> breakIt;
        const char* rule;
    };
    const Case cases[] = {
        {"missing", [](AssetTree& t, CheckOptions&) { t.files.erase("Levels/Ladder/ladder_0001.json"); },
         "Levels/Ladder/ladder_0001: ladder level missing"},
        {"extra", [](AssetTree& t, CheckOptions&) { t.files["Levels/Ladder/ladder_0003.json"] = t.files["Levels/Ladder/ladder_0002.json"]; },
         "Levels/Ladder/ladder_0003.json: not one of the ladder levels"},
        {"misnumbered", [](AssetTree& t, CheckOptions&) {
             // The number in the file name must have four digits. Without them the file does not
             // stand in for ladder_0002, even though its content and id are right.
             t.files["Levels/Ladder/ladder_2.json"] = t.files["Levels/Ladder/ladder_0002.json"];
             t.files.erase("Levels/Ladder/ladder_0002.json"); },
         "Levels/Ladder/ladder_2.json: not one of the ladder levels"},
        {"id_of_another_file", [](AssetTree& t, CheckOptions&) {
             t.files["Levels/Ladder/ladder_0001.json"] = ListLevel(R"({"word":"now"},{"word":"own"})", "won", "ladder_0002"); },
         "Levels/Ladder/ladder_0001: level id \"ladder_0002\", not \"ladder_0001\""},
        {"fewer_than_the_least", [](AssetTree&, CheckOptions& o) { o.ladderMinLevels = 1000; },
         "Levels/Ladder/ladder.json: 3 ladder levels, fewer than 1000"},
        {"count_not_the_configurations", [](AssetTree& t, CheckOptions&) { t.files["Levels/Ladder/ladder.json"] = R"({"count": 2, "coinsAwarded": 25})"; },
         "Levels/Ladder/ladder.json: count 2, not the configuration's 3"},
        {"count_beyond_the_files", [](AssetTree& t, CheckOptions& o) {
             // Options and count file are raised together, so they agree with each other and the
             // fault left is the missing fourth file.
             o.ladderLevels = 4;
             t.files["Levels/Ladder/ladder.json"] = R"({"count": 4, "coinsAwarded": 25})"; },
         "Levels/Ladder/ladder_0003: ladder level missing"},
        {"coins", [](AssetTree& t, CheckOptions&) { t.files["Levels/Ladder/ladder.json"] = R"({"count": 3, "coinsAwarded": 10})"; },
         "Levels/Ladder/ladder.json: coinsAwarded 10, not the configuration's 25"},
        {"no_count_file", [](AssetTree& t, CheckOptions&) { t.files.erase("Levels/Ladder/ladder.json"); },
         "Levels/Ladder/ladder.json: missing"},
        {"count_not_a_number", [](AssetTree& t, CheckOptions&) { t.files["Levels/Ladder/ladder.json"] = R"({"count": "3", "coinsAwarded": 25})"; },
         "Levels/Ladder/ladder.json: not {\"count\": N, \"coinsAwarded\": C}"},
        {"count_file_broken", [](AssetTree& t, CheckOptions&) { t.files["Levels/Ladder/ladder.json"] = "{\"count\": 3,"; },
         "Levels/Ladder/ladder.json: not {\"count\": N, \"coinsAwarded\": C}"},
        {"step", [](AssetTree&, CheckOptions& o) { o.step = {10, 1}; },
         "Levels/Ladder/ladder_0001: difficulty 9.0 after 6.0 on the level before it, a step of more than 1.6"},
        // Level 0 follows the last task level (ARM/RAM, 6).
        {"step_from_the_island", [](AssetTree& t, CheckOptions& o) {
             // With 0 % the allowed step is a flat 1.0. Three words of three letters lift level 0
             // to 9, which is 3 above the last task level; the first ladder level is thus held to
             // the step rule as well.
             o.step = {0, 1};
             t.files["Levels/Ladder/ladder_0000.json"] = ListLevel(R"({"word":"top"},{"word":"pot"},{"word":"opt"})", "opt", "ladder_0000"); },
         "Levels/Ladder/ladder_0000: difficulty 9.0 after 6.0 on the last task level, a step of more than 1.0"},
        {"word_again_within_the_window", [](AssetTree& t, CheckOptions&) {
             // The first level again under the id of the third: its words come back two levels
             // later, inside the window of 3.
             t.files["Levels/Ladder/ladder_0002.json"] =
                 GridLevel(GridWord("top", false, 0, 0) + "," + GridWord("pot", true, 0, 2), "opt", 3, 3, "ladder_0002"); },
         "Levels/Ladder/ladder_0002: word \"pot\" was on ladder_0000 2 levels before"},
        {"near_wheel_within_the_window", [apt](AssetTree& t, CheckOptions&) { t.files["Levels/Ladder/ladder_0002.json"] = apt; },
         "Levels/Ladder/ladder_0002: its wheel \"apt\" shares 2 of its 3 letters with \"opt\" on ladder_0000 2 levels before"},
        {"blocked_word", [](AssetTree&, CheckOptions& o) { o.blocklist.AddBoardOnly("won"); },
         "Levels/Ladder/ladder_0001: word \"won\" is kept off the boards"},
        {"rare_word", [](AssetTree&, CheckOptions& o) { o.frequency = &Ranks(); o.maxRank = 1000; },
         "Levels/Ladder/ladder_0000: word \"top\" is not among the 1000 most frequent words (not in the frequency list)"},
        {"shape", [](AssetTree&, CheckOptions& o) { o.ladderShape = {4, 2, 3}; },
         "Levels/Ladder/ladder_0000: 3 letters on the wheel, not the ladder's 4"},
        {"board_size", [](AssetTree&, CheckOptions& o) { o.ladderShape = {3, 3, 3}; },
         "Levels/Ladder/ladder_0000: 2 board words, not the ladder's 3 to 3"},
        {"grids_only", [](AssetTree& t, CheckOptions&) {
             // NOW and WON cross on the W. Turning the one list level into a grid leaves the
             // ladder without any list.
             t.files["Levels/Ladder/ladder_0001.json"] =
                 GridLevel(GridWord("now", false, 0, 0) + "," + GridWord("won", true, 0, 2), "won", 3, 3, "ladder_0001"); },
         "Levels/Ladder: needs both grid and list levels"},
        {"no_ladder_expected", [](AssetTree&, CheckOptions& o) { o.ladderLevels = 0; },
         "Levels/Ladder/ladder_0000.json: not one of the ladder levels"},
        {"word_list_gap", [](AssetTree& t, CheckOptions&) { t.files["Words/words.txt"] = "arm\nbut\ncar\ncat\neat\nram\ntea\ntub\n"; },
         "Words/words.txt: board word \"won\" is missing"},
        // A wheel may come back, its puzzle may not: TUB/BUT is area 2's grid.
        {"puzzle_of_a_task_level", [](AssetTree& t, CheckOptions&) {
             t.files["Levels/Ladder/ladder_0002.json"] =
                 GridLevel(GridWord("tub", true, 0, 0) + "," + GridWord("but", false, 2, 0), "tub", 3, 3, "ladder_0002"); },
         "Levels/Ladder/ladder_0002: the puzzle of Levels/a2/g again"},
        {"puzzle_of_an_earlier_ladder_level", [](AssetTree& t, CheckOptions& o) {
             // The puzzle rule has to work over the whole ladder, so it must still find the repeat
             // with both windows at 0. The wheel "pto" instead of "opt" shows that the order of
             // its letters does not make a new puzzle.
             o.ladderNoRepeatLevels = 0;
             o.ladderWheelWindow = 0;
             t.files["Levels/Ladder/ladder_0002.json"] =
                 GridLevel(GridWord("top", false, 0, 0) + "," + GridWord("pot", true, 0, 2), "pto", 3, 3, "ladder_0002"); },
         "Levels/Ladder/ladder_0002: the puzzle of Levels/Ladder/ladder_0000 again"},
        {"takes_a_task_levels_id", [](AssetTree& t, CheckOptions&) { t.files["Levels/a1/l.json"] = ListLevel(R"({"word":"tea"},{"word":"eat"})", "tea", "ladder_0001"); },
         "Levels/Ladder/ladder_0001: level id \"ladder_0001\" is used by another level"},
    };
    for (const auto& c : cases) {
        // The case changes a sound ladder and its matching options, so the expected problem comes
        // from that one change or follows from it.
        AssetTree tree = WithLadder();
        CheckOptions opt = LadderOptions();
        c.breakIt(tree, opt);
        auto dir = tree.Write(c.name);
        auto report = LevelChecker::CheckAssets(dir->path(), opt);
        // Both checks are needed: the report as a whole must fail, and the problem must name the
        // right file and rule, since a tree could also fail for a reason the case did not intend.
        EXPECT_FALSE(report.Ok()) << c.name;
        EXPECT_TRUE(Names(report.problems, c.rule)) << c.name << "\n expected: " << c.rule << Join(report.problems);
    }
}
