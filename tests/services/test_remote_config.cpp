/*
 * Follows the start-up chain from a config file in the data directory to the two values the game
 * reads. The tests put files and settings in place, call Initialize and run frames, since the
 * fetch finishes only in later frames. A recent cached copy wins over the file. If the fetch fails
 * or the services are off, the values held before Initialize stay.
 */
#include "ServicesTestEnv.h"

using Mivaro::RemoteConfig;
using Platform::RemoteConfigService;

class RemoteConfigTest : public ServicesTest {};

TEST_F(RemoteConfigTest, StartUpChain) {
    struct Case {
        const char* name;
        const char* local;  // remote_config.json in the data directory; nullptr: none
        // Runs last before Initialize, so it can override the settings, asset root and files that
        // the loop has just put in place.
        std::function<void(RemoteConfigTest&)> arrange;
        bool expectEnabled;
        int32_t expectInterval;
    };
    // Writes a cache fetched `age` seconds before the fixture's clock. Its interval is 7 where the
    // file says 5, so the result tells which source answered: at 23 hours the cache gives 7, at 25
    // hours it is passed over and the file gives 5.
    auto cacheAged = [](int64_t age) {
        return [age](RemoteConfigTest& t) {
            WriteText(t.data / RemoteConfigService::CACHE_FILE,
                      "{\"fetch_time\":" + std::to_string(t.now - age) +
                          ",\"values\":{\"ENABLE_INTERSTITIAL_AD\":true,\"INTERSTITIAL_AD_INTERVAL\":7}}");
        };
    };
    auto none = [](RemoteConfigTest&) {};
    // One value of the wrong type rejects the whole file: with the interval given as "5", the
    // valid false beside it is dropped too and the result is true and 3. A number that is too
    // large is not rejected but cut: 4294967301 is 2^32 + 5, which leaves 5.
    const Case cases[] = {
        {"remote values", R"({"ENABLE_INTERSTITIAL_AD": false, "INTERSTITIAL_AD_INTERVAL": 5})", none, false, 5},
        {"interval 0", R"({"INTERSTITIAL_AD_INTERVAL": 0})", none, true, 0},
        {"negative interval", R"({"INTERSTITIAL_AD_INTERVAL": -2})", none, true, -2},
        {"interval narrowed to 32 bits", R"({"INTERSTITIAL_AD_INTERVAL": 4294967301})", none, true, 5},
        {"keys missing: the defaults answer", "{}", none, true, 3},
        {"shipped file", nullptr, none, true, 3},
        {"no file anywhere: fetch fails", nullptr,
         [](RemoteConfigTest& t) {
             // An empty asset root keeps the shipped file from standing in for the missing local
             // one.
             fs::create_directories(t.dir / "empty-assets");
             Engine::Resources::SetRoot(t.dir / "empty-assets");
         },
         true, 3},
        {"malformed file", R"({"ENABLE_INTERSTITIAL_AD": false,)", none, true, 3},
        {"wrong-typed interval", R"({"ENABLE_INTERSTITIAL_AD": false, "INTERSTITIAL_AD_INTERVAL": "5"})", none, true,
         3},
        {"wrong-typed switch", R"({"ENABLE_INTERSTITIAL_AD": 0, "INTERSTITIAL_AD_INTERVAL": 5})", none, true, 3},
        {"cached copy within a day", R"({"INTERSTITIAL_AD_INTERVAL": 5})", cacheAged(23 * 3600), true, 7},
        {"cached copy older than a day", R"({"INTERSTITIAL_AD_INTERVAL": 5})", cacheAged(25 * 3600), true, 5},
        {"services off in the settings", R"({"INTERSTITIAL_AD_INTERVAL": 5})",
         [](RemoteConfigTest&) { ASSERT_TRUE(Mivaro::Settings::LoadFromText(kServicesOff)); }, true, 3},
        {"services off by flag", R"({"INTERSTITIAL_AD_INTERVAL": 5})",
         [](RemoteConfigTest&) { Platform::Services::SetSwitchedOff(true); }, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Callbacks still queued from the previous case would otherwise run in this one's frames.
        Engine::MainThread::Clear();
        Platform::Services::Reset();
        RemoteConfigService::Reset();
        ResetFacades();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(kServicesOn));
        Engine::Resources::SetRoot(kSourceDir / "assets");
        // A cache file left by an earlier case could count as recent and answer in place of this
        // case's file.
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.local) WriteText(data / RemoteConfigService::SERVER_FILE, c.local);
        c.arrange(*this);

        Mivaro::ServicesManager::Initialize();
        // Nothing waits: the defaults answer until the chain has run.
        EXPECT_TRUE(RemoteConfig::ENABLE_INTERSTITIAL_AD);
        EXPECT_EQ(RemoteConfig::INTERSTITIAL_AD_INTERVAL, 3);
        Frame();
        EXPECT_TRUE(RemoteConfig::ENABLE_INTERSTITIAL_AD);
        EXPECT_EQ(RemoteConfig::INTERSTITIAL_AD_INTERVAL, 3);
        Frame(5);
        // An empty queue shows that the chain has ended, so no late callback can change the values
        // checked next.
        EXPECT_EQ(Engine::MainThread::PendingCount(), 0u);
        EXPECT_EQ(RemoteConfig::ENABLE_INTERSTITIAL_AD, c.expectEnabled);
        EXPECT_EQ(RemoteConfig::INTERSTITIAL_AD_INTERVAL, c.expectInterval);
    }
}

TEST_F(RemoteConfigTest, AFailedFetchLogsOneLine) {
    // Three ways to be refused: text that is not JSON, a fraction where a whole number is needed,
    // and an array where an object is needed.
    const char* files[] = {"not json at all", R"({"INTERSTITIAL_AD_INTERVAL": 2.5})", R"([1])"};
    for (const char* file : files) {
        Platform::Services::Reset();
        RemoteConfigService::Reset();
        ResetFacades();
        fs::remove(data / RemoteConfigService::CACHE_FILE);
        WriteText(data / RemoteConfigService::SERVER_FILE, file);
        // Emptied after the resets, so that only lines logged from Initialize onwards are counted.
        log.clear();
        Mivaro::ServicesManager::Initialize();
        Frame(6);
        EXPECT_EQ(log.size(), 1u) << file;
        EXPECT_EQ(RemoteConfig::INTERSTITIAL_AD_INTERVAL, 3) << file;
        EXPECT_FALSE(fs::exists(data / RemoteConfigService::CACHE_FILE)) << file;
    }
}

TEST_F(RemoteConfigTest, TheCurrentValuesAreTheDefaults) {
    // Set before Initialize, which hands the current values to the service. They differ from the
    // usual true and 3, so false and 9 can only come from here.
    RemoteConfig::ENABLE_INTERSTITIAL_AD = false;
    RemoteConfig::INTERSTITIAL_AD_INTERVAL = 9;
    WriteText(data / RemoteConfigService::SERVER_FILE, "{}");
    Mivaro::ServicesManager::Initialize();
    Frame(6);
    // An object without keys is still a successful fetch, so the values below are not the
    // leftovers of a failed one.
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), Platform::FetchStatus::Success);
    EXPECT_FALSE(RemoteConfig::ENABLE_INTERSTITIAL_AD);
    EXPECT_EQ(RemoteConfig::INTERSTITIAL_AD_INTERVAL, 9);
    // The service got them as defaults, with their kinds.
    EXPECT_FALSE(RemoteConfigService::GetBoolean("ENABLE_INTERSTITIAL_AD"));
    EXPECT_EQ(RemoteConfigService::GetLong("INTERSTITIAL_AD_INTERVAL"), 9);
}
