/*
 * Feeds settings texts with an "ads" object through the settings reader and compares the resulting
 * ad network numbers with what was written or with the defaults. The fixture puts each ads
 * fragment beside a valid password, so a refused load points at the fragment, and it gathers the
 * log so that complaints can be counted. The last test drops the test text and reads the shipped
 * settings instead.
 */
#include "CoreTestEnv.h"

#include "platform/AdNetwork.h"

namespace {

class AdSettingsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The sink captures this fixture, so it must be detached in TearDown before the log vector
        // is destroyed.
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) { log.push_back(m); });
    }
    void TearDown() override {
        Engine::Log::SetSink(nullptr);
        Mivaro::Settings::Reset();
        CoreTest::TearDown();
    }
    // The fragment is pasted in unquoted and must itself be a JSON value: [1,2] gives "ads":[1,2],
    // which is valid JSON of the wrong kind.
    bool Load(const std::string& ads) {
        return Mivaro::Settings::LoadFromText(R"({"save_password":"TestPassword0123","ads":)" + ads + "}");
    }
    std::vector<std::string> log;
};

TEST_F(AdSettingsTest, TheAdsObjectSetsTheNetwork) {
    ASSERT_TRUE(Load(R"({"fill_rate":0.5,"latency_seconds":1.5,"load_failure_rate":0.25,"display_failure_rate":0.1,
                        "video_seconds":8,"close_delay_seconds":4,"banner_refresh_seconds":45})"));
    const auto& a = Mivaro::Settings::AdNetwork();
    EXPECT_DOUBLE_EQ(a.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(a.latencySeconds, 1.5);
    EXPECT_DOUBLE_EQ(a.loadFailureRate, 0.25);
    EXPECT_DOUBLE_EQ(a.displayFailureRate, 0.1);
    EXPECT_DOUBLE_EQ(a.videoSeconds, 8);
    EXPECT_DOUBLE_EQ(a.closeDelaySeconds, 4);
    EXPECT_DOUBLE_EQ(a.bannerRefreshSeconds, 45);
    EXPECT_TRUE(log.empty());
}

// A bad value is named in the log and its default kept; the rest of the settings still load.
TEST_F(AdSettingsTest, ABadValueKeepsItsDefaultAndLosesNothingElse) {
    // Expected values come from a default-constructed struct, so a changed default needs no edit
    // here.
    const Platform::AdNetworkSettings defaults;
    struct Case {
        const char* ads;
        const char* named;
    };
    const Case cases[] = {
        {R"({"fill_rate":1.5})", "fill_rate"},
        {R"({"fill_rate":-0.1})", "fill_rate"},
        {R"({"video_seconds":"five"})", "video_seconds"},
        {R"({"latency_seconds":700})", "latency_seconds"},
        {R"({"close_delay_seconds":null})", "close_delay_seconds"},
        {R"([1,2])", "\"ads\" must be an object"},
        {R"({"fill":1})", "unknown key \"fill\""},
    };
    for (const Case& c : cases) {
        log.clear();
        // The load has to succeed for each row: a bad ads value, unlike a bad password, does not
        // refuse the settings.
        ASSERT_TRUE(Load(c.ads)) << c.ads;
        EXPECT_EQ(Mivaro::Settings::SavePassword(), "TestPassword0123");
        const auto& a = Mivaro::Settings::AdNetwork();
        EXPECT_EQ(a.fillRate, defaults.fillRate) << c.ads;
        EXPECT_EQ(a.videoSeconds, defaults.videoSeconds) << c.ads;
        EXPECT_EQ(a.latencySeconds, defaults.latencySeconds) << c.ads;
        EXPECT_EQ(a.closeDelaySeconds, defaults.closeDelaySeconds) << c.ads;
        // One mistake gives exactly one message. The log is cleared per row, so earlier rows do
        // not count.
        ASSERT_EQ(log.size(), 1u) << c.ads;
        EXPECT_NE(log[0].find(c.named), std::string::npos) << log[0];
    }
}

TEST_F(AdSettingsTest, TheShippedSettingsGiveTheNetworkAKeyItTakesAndTheGamesTimings) {
    // Forgets the text loaded by SetUp. IsLoaded then reads settings.json from the asset root
    // without an explicit load call.
    Mivaro::Settings::Reset();
    ASSERT_TRUE(Mivaro::Settings::IsLoaded());
    EXPECT_TRUE(Platform::AdNetwork::IsValidSdkKey(Mivaro::Settings::AdSdkKey()));
    const auto& a = Mivaro::Settings::AdNetwork();
    EXPECT_DOUBLE_EQ(a.videoSeconds, 5);
    EXPECT_DOUBLE_EQ(a.closeDelaySeconds, 3);
    EXPECT_DOUBLE_EQ(a.bannerRefreshSeconds, 30);
    EXPECT_TRUE(log.empty());
}

}  // namespace
