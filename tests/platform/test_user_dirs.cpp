/*
 * Checks where the game keeps its data, state, cache and configuration, and how files from the
 * former single directory are moved there. Resolve is tested with a made-up environment; the
 * fixture then points the real variables at a temporary home and puts them back afterwards. The
 * move tests fill the old directory, run MoveOldFiles and compare both sides, since a file that
 * cannot be moved must stay put and be reported. The last test lets the real services write and
 * looks for their files in the new places.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/Analytics.h"
#include "platform/RemoteConfigService.h"
#include "platform/UserDirs.h"
#include "support/PlatformTestEnv.h"

using Platform::Place;
using Platform::UserDirs;

// An absolute XDG variable wins and needs no HOME. Without one the place falls under HOME, and if
// that is unset or relative too the result is an empty path.
TEST(UserDirsResolve, EachPlaceFromItsVariableElseUnderHome) {
    struct Case {
        std::map<std::string, std::string> env;
        Place place;
        const char* expected;
    };
    const Case cases[] = {
        {{{"HOME", "/home/ann"}}, Place::Data, "/home/ann/.local/share/wordisland"},
        {{{"HOME", "/home/ann"}}, Place::State, "/home/ann/.local/state/wordisland"},
        {{{"HOME", "/home/ann"}}, Place::Cache, "/home/ann/.cache/wordisland"},
        {{{"HOME", "/home/ann"}}, Place::Config, "/home/ann/.config/wordisland"},
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/x/data"}}, Place::Data, "/x/data/wordisland"},
        {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "/x/state"}}, Place::State, "/x/state/wordisland"},
        {{{"HOME", "/home/ann"}, {"XDG_CACHE_HOME", "/x/cache"}}, Place::Cache, "/x/cache/wordisland"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/x/config"}}, Place::Config, "/x/config/wordisland"},
        // One place's variable does not move another place.
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/x/data"}}, Place::Config, "/home/ann/.config/wordisland"},
        // A relative or empty variable is ignored, as the base directory rules say.
        {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "state"}}, Place::State, "/home/ann/.local/state/wordisland"},
        {{{"HOME", "/home/ann"}, {"XDG_CACHE_HOME", ""}}, Place::Cache, "/home/ann/.cache/wordisland"},
        {{{"XDG_CONFIG_HOME", "/x/config"}}, Place::Config, "/x/config/wordisland"},
        {{}, Place::Data, ""},
        {{{"HOME", "relative"}}, Place::Data, ""},
    };
    for (const auto& c : cases) {
        // Behaves like getenv: null for an unset variable, but a pointer to "" for one set to
        // nothing, so both can be told apart. The pointer belongs to the case's map, which
        // outlives the call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(UserDirs::Resolve(c.place, env), fs::path(c.expected)) << c.expected;
    }
}

// The real environment pointed at a temporary home; every place resolved from it.
class UserDirsTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base class has to go first, because the temporary home is made under its dir.
        PlatformTest::SetUp();
        for (const char* name : kVariables) {
            const char* v = std::getenv(name);
            // Null from getenv is kept as nullopt, so TearDown can remove a variable that was
            // unset instead of leaving it set to an empty string.
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        home = dir / "home";
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(name);
        // An empty path ends the mode where one directory holds everything, so the four places are
        // resolved from the variables set above.
        UserDirs::SetSingleDir({});
        // The old directory is also the new data place when XDG_DATA_HOME is unset, which is why
        // saves need no move.
        oldDir = home / ".local/share/wordisland";
    }
    void TearDown() override {
        // The environment belongs to the whole process, so without this the tests run after these
        // would still see the temporary home.
        for (const auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        PlatformTest::TearDown();
    }
    // Any variable that SetUp or a test changes must be listed here, as only these are saved and
    // restored.
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                                 "XDG_CONFIG_HOME"};
    std::map<std::string, std::optional<std::string>> saved;
    fs::path home, oldDir;
};

TEST_F(UserDirsTest, PlacesAreMadeOwnerOnlyAndOneDirectoryHoldsThemAll) {
    const std::pair<Place, const char*> places[] = {{Place::Data, ".local/share/wordisland"},
                                                    {Place::State, ".local/state/wordisland"},
                                                    {Place::Cache, ".cache/wordisland"},
                                                    {Place::Config, ".config/wordisland"}};
    for (const auto& [place, under] : places) {
        const fs::path d = UserDirs::Dir(place);
        EXPECT_EQ(d, home / under);
        ASSERT_TRUE(fs::is_directory(d)) << d;
        // Checked for every place, since each directory is made by its own Dir call and must be
        // 0700.
        EXPECT_EQ(fs::status(d).permissions() & fs::perms::all, fs::perms::owner_all) << d;
    }
    // WritablePath is the data place, so code that asks OsBridge for its directory finds the same
    // files as code that asks for Place::Data.
    EXPECT_EQ(Platform::OsBridge::WritablePath(), home / ".local/share/wordisland");
    // --data-dir: every place is that directory, so the tests' files stay together.
    Platform::OsBridge::SetWritablePath(dir / "one");
    for (const auto& [place, under] : places) EXPECT_EQ(UserDirs::Dir(place), dir / "one") << under;
    // With a single directory the old and new places are not separate, so there is nothing to move
    // or report.
    EXPECT_TRUE(UserDirs::MoveOldFiles().empty());
}

// Of the eight old files, seven belong elsewhere and the save stays. Two of the seven already have
// a newer namesake in the state place; the move must not overwrite those, nor delete the old
// copies.
TEST_F(UserDirsTest, FilesInTheOldPlaceMoveOnceAndNothingIsLost) {
    const fs::path state = home / ".local/state/wordisland";
    const fs::path cache = home / ".cache/wordisland";
    const fs::path config = home / ".config/wordisland";
    Support::WriteFile(oldDir / "wordisland.log", "old log\n");
    Support::WriteFile(oldDir / "analytics.jsonl", "{\"e\":1}\n");
    Support::WriteFile(oldDir / "analytics.1.jsonl", "old rolled\n");
    Support::WriteFile(oldDir / "crashes/crash-20260101T000000Z.txt", "report 1");
    Support::WriteFile(oldDir / "crashes/crash-20260102T000000Z.txt", "report 2");
    Support::WriteFile(oldDir / "remote_config.cache.json", "{\"cache\":1}");
    Support::WriteFile(oldDir / "remote_config.json", "{\"ENABLE_INTERSTITIAL_AD\":false}");
    Support::WriteFile(oldDir / "com.telquin.dat", "save");
    // Already in its new place: the newer file stays, the old one is not thrown away.
    Support::WriteFile(state / "analytics.1.jsonl", "new rolled\n");
    // Only one of the two crash reports clashes, which shows that the folder is merged file by
    // file and not accepted or refused as a whole.
    Support::WriteFile(state / "crashes/crash-20260102T000000Z.txt", "newer report 2");

    const auto moved = UserDirs::MoveOldFiles();
    int problems = 0;
    // The flag adds as 0 or 1, so the sum is the number of entries that could not be moved.
    for (const auto& m : moved) problems += m.problem;
    // The log, two analytics files, two crash reports, the cache and the configuration make seven
    // entries; the clashes are counted too, and the save is not.
    EXPECT_EQ(moved.size(), 7u);
    EXPECT_EQ(problems, 2);

    EXPECT_EQ(Support::ReadText(state / "wordisland.log"), "old log\n");
    EXPECT_EQ(Support::ReadText(state / "analytics.jsonl"), "{\"e\":1}\n");
    EXPECT_EQ(Support::ReadText(state / "analytics.1.jsonl"), "new rolled\n");
    EXPECT_EQ(Support::ReadText(oldDir / "analytics.1.jsonl"), "old rolled\n");
    EXPECT_EQ(Support::ReadText(state / "crashes/crash-20260101T000000Z.txt"), "report 1");
    EXPECT_EQ(Support::ReadText(state / "crashes/crash-20260102T000000Z.txt"), "newer report 2");
    EXPECT_EQ(Support::ReadText(oldDir / "crashes/crash-20260102T000000Z.txt"), "report 2");
    EXPECT_EQ(Support::ReadText(cache / "remote_config.cache.json"), "{\"cache\":1}");
    EXPECT_EQ(Support::ReadText(config / "remote_config.json"), "{\"ENABLE_INTERSTITIAL_AD\":false}");
    for (const char* gone : {"wordisland.log", "analytics.jsonl", "remote_config.cache.json", "remote_config.json",
                             "crashes/crash-20260101T000000Z.txt"})
        EXPECT_FALSE(fs::exists(oldDir / gone)) << gone;
    EXPECT_EQ(Support::ReadText(oldDir / "com.telquin.dat"), "save") << "saves stay where they are";

    // The next start finds only what was kept back, and leaves it again.
    const auto again = UserDirs::MoveOldFiles();
    // The five moved files are gone from the old place, so only the two clashes are reported
    // again. Running the move at every start therefore changes nothing further.
    EXPECT_EQ(again.size(), 2u);
    for (const auto& m : again) EXPECT_TRUE(m.problem) << m.what;
}

// Each name here is one the move looks for, but none is of the expected kind: a link, a pipe, a
// directory in place of the log and a file in place of the crashes folder. All four are reported
// and left as they are.
TEST_F(UserDirsTest, AnOldPlaceHoldingLinksOrOddFilesMovesNoneOfThem) {
    const fs::path outside = dir / "outside.txt";
    Support::WriteFile(outside, "not the game's");
    fs::create_directories(oldDir);
    fs::create_symlink(outside, oldDir / "remote_config.json");
    // Opening a pipe to read it would block with no writer at the other end, so its kind has to be
    // found out without opening it.
    ASSERT_EQ(::mkfifo((oldDir / "analytics.jsonl").c_str(), 0600), 0);
    fs::create_directories(oldDir / "wordisland.log");
    Support::WriteFile(oldDir / "crashes", "a file, not a folder");

    const auto moved = UserDirs::MoveOldFiles();
    EXPECT_EQ(moved.size(), 4u);
    for (const auto& m : moved) EXPECT_TRUE(m.problem) << m.what;
    EXPECT_TRUE(fs::is_symlink(oldDir / "remote_config.json"));
    EXPECT_FALSE(fs::exists(home / ".config/wordisland/remote_config.json"));
    // Neither the link nor its target may be touched: following the link would have carried a file
    // from outside into the configuration.
    EXPECT_EQ(Support::ReadText(outside), "not the game's");
    EXPECT_TRUE(fs::is_fifo(oldDir / "analytics.jsonl"));
}

TEST_F(UserDirsTest, TheServicesWriteToTheirPlaces) {
    ::setenv("XDG_STATE_HOME", (dir / "xstate").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "xcache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "xconfig").c_str(), 1);
    // The player's own remote configuration is read from the config place.
    Support::WriteFile(dir / "xconfig/wordisland/remote_config.json",
                       "{\"ENABLE_INTERSTITIAL_AD\": false, \"INTERSTITIAL_AD_INTERVAL\": 7}");
    ASSERT_EQ(CheckServices(), Platform::DependencyStatus::Available);
    Platform::Analytics::LogEvent("ev_test");
    EXPECT_NE(ReadText(dir / "xstate/wordisland" / Platform::Analytics::LOG_FILE).find("ev_test"), std::string::npos);
    // The default interval is 3 and the player's file says 7, so finding 7 in the cache below
    // proves that the file was read and won over the default.
    Platform::RemoteConfigService::SetDefaultsAsync(
        {{"ENABLE_INTERSTITIAL_AD", true}, {"INTERSTITIAL_AD_INTERVAL", int64_t(3)}}, nullptr);
    Frame();
    std::optional<bool> fetched;
    Platform::RemoteConfigService::FetchAsync(kDay, [&](bool ok) { fetched = ok; });
    Frame(2);
    // Comparing the optional covers two failures at once: a callback that never ran leaves it
    // empty, and a failed fetch makes it false.
    ASSERT_EQ(fetched, true);
    EXPECT_NE(ReadText(dir / "xcache/wordisland" / Platform::RemoteConfigService::CACHE_FILE).find("\"INTERSTITIAL_AD_INTERVAL\":7"),
              std::string::npos);
    for (const char* name : {Platform::Analytics::LOG_FILE, Platform::RemoteConfigService::CACHE_FILE})
        EXPECT_FALSE(fs::exists(oldDir / name)) << name;
}
