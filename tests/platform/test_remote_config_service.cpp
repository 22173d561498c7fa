/*
 * Follows remote values from the server file through fetch, cache and activation to what the
 * getters return. A fetch is answered by a cache younger than the expiration, otherwise by the
 * local file or the shipped one; activation then lays the fetched values over the defaults.
 * Callbacks arrive only when Frame() runs, so each step needs a frame before its result can be
 * checked. The service is static, so tests that loop over cases reset it, and set the defaults
 * again where the result depends on them.
 */
#include <nlohmann/json.hpp>

#include "support/PlatformTestEnv.h"

using Platform::FetchStatus;
using Platform::RemoteConfigService;
using Platform::RemoteValues;

class RemoteConfigServiceTest : public PlatformTest {
protected:
    // The base fixture comes first, since the rest uses what it prepares. A fetch fails while the
    // services are unavailable, hence the check, and the defaults count only after the frame that
    // follows them.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(CheckServices(), Platform::DependencyStatus::Available);
        RemoteConfigService::SetDefaultsAsync({{"SWITCH", true}, {"COUNT", int64_t(3)}}, nullptr);
        Frame();
    }
    // Fetch with a day's cache, then activate; what each step answered.
    std::pair<bool, bool> FetchAndActivate() {
        // Empty until a callback runs, which keeps a missing answer apart from an answer of false.
        std::optional<bool> fetched, activated;
        RemoteConfigService::FetchAsync(kDay, [&](bool ok) {
            fetched = ok;
            // Activation is asked for even after a failed fetch, since it must then answer false.
            // The request is made inside the fetch's callback and is therefore answered one frame
            // later, which is why two frames are run below.
            RemoteConfigService::ActivateAsync([&](bool a) { activated = a; });
        });
        Frame(2);
        // On optionals this tests whether both have answered, not what they answered.
        EXPECT_TRUE(fetched && activated);
        return {fetched.value_or(false), activated.value_or(false)};
    }
    // `values` is pasted in as raw JSON, so it must be a complete JSON value; a time of 100 and an
    // object with COUNT 4 give a fetch_time of 100 beside that object under "values".
    void WriteCache(int64_t fetchTime, const std::string& values) {
        WriteText(data / RemoteConfigService::CACHE_FILE,
                  "{\"fetch_time\":" + std::to_string(fetchTime) + ",\"values\":" + values + "}");
    }
};

TEST_F(RemoteConfigServiceTest, ServerFiles) {
    struct Case {
        const char* name;
        const char* local;  // remote_config.json in the data directory; nullptr: none
        bool ok;
        bool expectSwitch;
        int64_t expectCount;
        const char* logMentions;  // the one log line of a failed fetch
    };
    // Values are checked against the type of their default: SWITCH refuses 0 and COUNT refuses
    // true, while OTHER has no default and may be any integer. 9223372036854775807 still fits in
    // 64 bits; one more is refused and not wrapped. A single bad value rejects the file, so in the
    // last row SWITCH stays true although its own value was fine.
    const Case cases[] = {
        {"local file", R"({"SWITCH": false, "COUNT": 5})", true, false, 5, nullptr},
        {"shipped asset", nullptr, true, true, 3, nullptr},
        {"extra keys are kept", R"({"COUNT": -2, "OTHER": 7})", true, true, -2, nullptr},
        {"biggest integer", R"({"COUNT": 9223372036854775807})", true, true, INT64_MAX, nullptr},
        {"empty object", "{}", true, true, 3, nullptr},
        {"not JSON", R"({"SWITCH": fal)", false, true, 3, "not valid JSON"},
        {"empty file", "", false, true, 3, "not valid JSON"},
        {"an array", "[true, 3]", false, true, 3, "not a JSON object"},
        {"text value", R"({"COUNT": "5"})", false, true, 3, "\"COUNT\" must be a boolean or an integer"},
        {"fraction", R"({"COUNT": 2.5})", false, true, 3, "\"COUNT\""},
        {"null", R"({"SWITCH": null})", false, true, 3, "\"SWITCH\""},
        {"nested", R"({"SWITCH": {"on": true}})", false, true, 3, "\"SWITCH\""},
        {"too big", R"({"COUNT": 9223372036854775808})", false, true, 3, "\"COUNT\""},
        {"integer for a switch", R"({"SWITCH": 0})", false, true, 3, "\"SWITCH\" must be a boolean"},
        {"switch for an integer", R"({"COUNT": true})", false, true, 3, "\"COUNT\" must be an integer"},
        {"one bad value spoils all", R"({"SWITCH": false, "COUNT": "x"})", false, true, 3, "\"COUNT\""},
    };
    for (const auto& c : cases) {
        // Reset also drops the defaults, so they are set again. Without it, the values activated
        // by one case would still answer in the next.
        RemoteConfigService::Reset();
        RemoteConfigService::SetDefaultsAsync({{"SWITCH", true}, {"COUNT", int64_t(3)}}, nullptr);
        Frame();
        // A cache left by an earlier successful case would answer this fetch, and the server file
        // would not be read at all.
        fs::remove(data / RemoteConfigService::CACHE_FILE);
        fs::remove(data / RemoteConfigService::SERVER_FILE);
        // An empty text still writes a file, which then fails as invalid JSON; only nullptr leaves
        // the file out and lets the shipped one answer.
        if (c.local) WriteText(data / RemoteConfigService::SERVER_FILE, c.local);
        log.clear();
        auto [fetched, activated] = FetchAndActivate();
        EXPECT_EQ(fetched, c.ok) << c.name;
        EXPECT_EQ(activated, c.ok) << c.name;
        EXPECT_EQ(RemoteConfigService::LastFetchStatus(), c.ok ? FetchStatus::Success : FetchStatus::Failure) << c.name;
        EXPECT_EQ(RemoteConfigService::GetBoolean("SWITCH"), c.expectSwitch) << c.name;
        EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), c.expectCount) << c.name;
        // Only a successful fetch writes the cache, so a broken server file cannot leave bad
        // values behind for later.
        EXPECT_EQ(fs::exists(data / RemoteConfigService::CACHE_FILE), c.ok) << c.name;
        if (c.ok) {
            // The cache is readable and writable by its owner alone, 0600.
            EXPECT_EQ(fs::status(data / RemoteConfigService::CACHE_FILE).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << c.name;
        }
        if (c.logMentions) {
            ASSERT_EQ(log.size(), 1u) << c.name;
            EXPECT_NE(log[0].find(c.logMentions), std::string::npos) << c.name << ": " << log[0];
        } else {
            EXPECT_TRUE(log.empty()) << c.name << ": " << (log.empty() ? "" : log[0]);
        }
    }
}

TEST_F(RemoteConfigServiceTest, CacheWithinItsExpirationAnswersTheFetch) {
    WriteText(data / RemoteConfigService::SERVER_FILE, R"({"COUNT": 9})");
    struct Case {
        const char* name;
        int64_t cachedAt;  // relative to now
        int64_t expectCount;
        bool refreshed;  // the cache now holds the server's values and this fetch's time
    };
    // With age as now minus the cached time, the cache answers from age 0 up to but not including
    // one day: kDay - 1 still gives the cached 4, kDay gives the server's 9. A negative age is
    // refused as well, otherwise a clock set back would keep an old cache alive for too long.
    const Case cases[] = {
        {"just fetched", 0, 4, false},
        {"an hour ago", -3600, 4, false},
        {"a second short of a day", -(kDay - 1), 4, false},
        {"exactly a day", -kDay, 9, true},
        {"two days ago", -2 * kDay, 9, true},
        {"from the future (clock set back)", 3600, 9, true},
    };
    for (const auto& c : cases) {
        RemoteConfigService::Reset();
        WriteCache(now + c.cachedAt, R"({"COUNT": 4})");
        log.clear();
        auto [fetched, activated] = FetchAndActivate();
        EXPECT_TRUE(fetched) << c.name;
        // Reset left nothing active, so even values taken from the cache are new to the service
        // and activation answers true.
        EXPECT_TRUE(activated) << c.name;
        EXPECT_EQ(RemoteConfigService::LastFetchStatus(), FetchStatus::Success) << c.name;
        EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), c.expectCount) << c.name;
        // An answer from the cache keeps the old fetch time. If it were moved to now, frequent
        // fetches would extend the cache forever and the server file would not be read again.
        EXPECT_EQ(RemoteConfigService::LastFetchTime(), c.refreshed ? now : now + c.cachedAt) << c.name;
        auto cache = nlohmann::json::parse(ReadText(data / RemoteConfigService::CACHE_FILE));
        EXPECT_EQ(cache["fetch_time"].get<int64_t>(), c.refreshed ? now : now + c.cachedAt) << c.name;
        EXPECT_EQ(cache["values"]["COUNT"].get<int64_t>(), c.expectCount) << c.name;
        EXPECT_TRUE(log.empty()) << c.name;
    }
}

TEST_F(RemoteConfigServiceTest, ADamagedCacheIsNoCache) {
    // The numbers tell the sources apart: 9 is the server file, 4 the damaged cache and 3 the
    // default.
    WriteText(data / RemoteConfigService::SERVER_FILE, R"({"COUNT": 9})");
    // The rows are, in order, no JSON, no time, a time that is text, no values, a value of a type
    // that is not allowed, and a boolean where the default is an integer. 1798048800 is the same
    // instant as kStartTime, so it is the content and not the age that is at fault there.
    const std::string cases[] = {
        "not json",
        R"({"values": {"COUNT": 4}})",
        R"({"fetch_time": "yesterday", "values": {"COUNT": 4}})",
        R"({"fetch_time": 1798048800})",
        R"({"fetch_time": 1798048800, "values": {"COUNT": "4"}})",
        R"({"fetch_time": 1798048800, "values": {"COUNT": false}})",
    };
    for (const auto& cache : cases) {
        RemoteConfigService::Reset();
        // The last row depends on this default: false is an allowed value in itself and is refused
        // only because COUNT is known to be an integer.
        RemoteConfigService::SetDefaultsAsync({{"COUNT", int64_t(3)}}, nullptr);
        Frame();
        WriteText(data / RemoteConfigService::CACHE_FILE, cache);
        auto [fetched, activated] = FetchAndActivate();
        EXPECT_TRUE(fetched) << cache;
        EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 9) << cache;
    }
}

TEST_F(RemoteConfigServiceTest, FailedFetchKeepsWhatWasActive) {
    WriteText(data / RemoteConfigService::SERVER_FILE, R"({"COUNT": 7})");
    FetchAndActivate();
    ASSERT_EQ(RemoteConfigService::GetLong("COUNT"), 7);
    // The first fetch left a cache. Moving the clock past its day makes the second fetch read the
    // broken file instead of being answered by that cache.
    now += 2 * kDay;
    WriteText(data / RemoteConfigService::SERVER_FILE, "{broken");
    auto [fetched, activated] = FetchAndActivate();
    EXPECT_FALSE(fetched);
    EXPECT_FALSE(activated);
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), FetchStatus::Failure);
    // The active 7 stays; a failed fetch does not fall back to the default 3.
    EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 7);
}

TEST_F(RemoteConfigServiceTest, EachStepAnswersOnALaterFrame) {
    std::vector<std::string> steps;
    RemoteConfigService::SetDefaultsAsync({{"COUNT", int64_t(1)}}, [&] { steps.push_back("defaults"); });
    RemoteConfigService::FetchAsync(kDay, [&](bool) { steps.push_back("fetch"); });
    EXPECT_TRUE(steps.empty());
    // The new default of 1 is only requested so far, so the 3 from SetUp still answers.
    EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 3);
    Frame();
    // One frame runs both callbacks, in the order in which they were requested.
    EXPECT_EQ(steps, (std::vector<std::string>{"defaults", "fetch"}));
    // Fetched but not yet active: the default still answers.
    EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 1);
    std::optional<bool> first, second;
    RemoteConfigService::ActivateAsync([&](bool a) { first = a; });
    Frame();
    RemoteConfigService::ActivateAsync([&](bool a) { second = a; });
    Frame();
    EXPECT_EQ(first, true);
    EXPECT_EQ(second, false);  // nothing new since the first
    // The shipped file has no "COUNT": its default answers; its own keys are active.
    EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 1);
    EXPECT_EQ(RemoteConfigService::GetLong("INTERSTITIAL_AD_INTERVAL"), 3);
    EXPECT_TRUE(RemoteConfigService::GetBoolean("ENABLE_INTERSTITIAL_AD"));
}

TEST_F(RemoteConfigServiceTest, ValueConversions) {
    // SWITCH and COUNT are left out of the file on purpose, so that the table below also reads
    // values that come from the defaults.
    WriteText(data / RemoteConfigService::SERVER_FILE, R"({"ON": true, "OFF": false, "ZERO": 0, "MINUS": -4})");
    FetchAndActivate();
    struct Case {
        const char* key;
        bool asBool;
        int64_t asLong;
    };
    // Either getter works on either type: a boolean reads as 1 or 0, and an integer is true unless
    // it is 0, so -4 is true. An unknown key gives false and 0.
    const Case cases[] = {
        {"ON", true, 1}, {"OFF", false, 0}, {"ZERO", false, 0}, {"MINUS", true, -4},
        {"SWITCH", true, 1},  // default
        {"COUNT", true, 3},   // default
        {"UNKNOWN", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoteConfigService::GetBoolean(c.key), c.asBool) << c.key;
        EXPECT_EQ(RemoteConfigService::GetLong(c.key), c.asLong) << c.key;
    }
}

TEST_F(RemoteConfigServiceTest, UnavailableServicesFailTheFetch) {
    // This file is valid, so an 8 below would show that it was read although the services were
    // off.
    WriteText(data / RemoteConfigService::SERVER_FILE, R"({"COUNT": 8})");
    Platform::Services::SetSwitchedOff(true);
    auto [fetched, activated] = FetchAndActivate();
    EXPECT_FALSE(fetched);
    EXPECT_FALSE(activated);
    EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 3);
    EXPECT_FALSE(fs::exists(data / RemoteConfigService::CACHE_FILE));
}

TEST_F(RemoteConfigServiceTest, ADirectoryInPlaceOfTheFileFails) {
    // Something does exist under the file's name, so the fetch fails here and does not turn to the
    // shipped file as it would for a missing one.
    fs::create_directories(data / RemoteConfigService::SERVER_FILE);
    auto [fetched, activated] = FetchAndActivate();
    EXPECT_FALSE(fetched);
    EXPECT_EQ(RemoteConfigService::GetLong("COUNT"), 3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("is not a file"), std::string::npos) << log[0];
}

TEST_F(RemoteConfigServiceTest, OversizedLocalFileFails) {
    // The blanks keep the text valid JSON, so its size is the only reason to refuse it: 11 +
    // 1048576 + 1 = 1048588 bytes, 12 more than 1 MB counted as 2^20.
    std::string big = "{\"COUNT\": 1";
    big += std::string(1 << 20, ' ');
    big += "}";
    WriteText(data / RemoteConfigService::SERVER_FILE, big);
    auto [fetched, activated] = FetchAndActivate();
    EXPECT_FALSE(fetched);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("larger than 1 MB"), std::string::npos);
}
