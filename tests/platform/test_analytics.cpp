/*
 * Checks what analytics calls leave on disk: one JSON object per line in a log, which moves aside
 * to a second file when the next line would pass the size limit. The tests run the dependency
 * check first where lines are expected, since without it, or with services switched off, nothing
 * is written. A replaced sink receives the calls instead of the file.
 */
#include <nlohmann/json.hpp>

#include "support/PlatformTestEnv.h"

using Platform::Analytics;

class AnalyticsTest : public PlatformTest {
protected:
    fs::path LogFile() const { return data / Analytics::LOG_FILE; }
    fs::path RolledFile() const { return data / Analytics::ROLLED_FILE; }
};

TEST_F(AnalyticsTest, EventsAndUserPropertiesAreJsonLines) {
    ASSERT_EQ(CheckServices(), Platform::DependencyStatus::Available);
    Analytics::LogEvent("ev_stage_clear");
    // Moves the test clock from 18:00:00 to 18:01:01, so the stamps show that the time is read at
    // each call.
    now += 61;
    Analytics::SetUserProperty("orkfnlelw", "1_2_0");
    Analytics::LogEvent("ev_\"quoted\"\nname");
    // 0xff can never occur in UTF-8, and JSON text must be valid, so the line holds the
    // replacement character U+FFFD (ef bf bd) in its place. The underscore also ends the hex
    // escape; a "b" straight after it would be read as another digit.
    Analytics::LogEvent("ev_bad_\xff_byte");
    auto lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 4u);
    const nlohmann::json expected[] = {
        {{"time", "2026-12-23T18:00:00Z"}, {"type", "event"}, {"name", "ev_stage_clear"}},
        {{"time", "2026-12-23T18:01:01Z"}, {"type", "user_property"}, {"name", "orkfnlelw"}, {"value", "1_2_0"}},
        {{"time", "2026-12-23T18:01:01Z"}, {"type", "event"}, {"name", "ev_\"quoted\"\nname"}},
        {{"time", "2026-12-23T18:01:01Z"}, {"type", "event"}, {"name", "ev_bad_\xef\xbf\xbd_byte"}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // With exceptions off, a bad line gives a discarded value, and the assertion can print it.
        // Comparing parsed values leaves the order of the keys free.
        auto parsed = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << lines[i];
        EXPECT_EQ(parsed, expected[i]) << lines[i];
    }
    EXPECT_EQ(fs::status(LogFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AnalyticsTest, NothingIsRecordedWhileUnavailable) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no dependency check yet", [] {}},
        {"switched off before the check", [&] { Platform::Services::SetSwitchedOff(true); CheckServices(); }},
        {"switched off after the check", [&] { CheckServices(); Platform::Services::SetSwitchedOff(true); }},
    };
    for (const auto& c : cases) {
        // Each case starts from unchecked services, so the switch or check of the one before has
        // no effect on it.
        Platform::Services::Reset();
        c.arrange();
        Analytics::LogEvent("ev_stage_clear");
        Analytics::SetUserProperty("orkfnlelw", "1_0_0");
        EXPECT_FALSE(fs::exists(LogFile())) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(AnalyticsTest, RollsOverPastOneMegabyte) {
    ASSERT_EQ(CheckServices(), Platform::DependencyStatus::Available);
    // An earlier roll-over is already there, to show that the next one replaces it rather than
    // adding to it.
    WriteText(RolledFile(), "an older roll-over\n");
    Analytics::LogEvent("ev_first");
    // The three event names are equally long and the clock stands still. With lines of 100 bytes
    // and a limit of 1000, the fill would stop at 800, making the log 900; ev_still brings it to
    // exactly 1000, and ev_after would make 1100.
    const std::string line = ReadText(LogFile());  // every line below has this length
    // Whole lines up to two short of the limit.
    std::string fill;
    while (line.size() + fill.size() + 2 * line.size() <= Analytics::MAX_LOG_BYTES) fill += line;
    {
        std::ofstream out(LogFile(), std::ios::binary | std::ios::app);
        out << fill;
    }
    Analytics::LogEvent("ev_still");  // fits
    const auto full = fs::file_size(LogFile());
    ASSERT_LE(full, Analytics::MAX_LOG_BYTES);
    ASSERT_GT(full + line.size(), Analytics::MAX_LOG_BYTES);
    EXPECT_EQ(ReadText(RolledFile()), "an older roll-over\n");

    Analytics::LogEvent("ev_after");  // would pass the limit: the full log moves aside
    // Equal sizes mean that the older text is gone and that ev_after was not written before the
    // move.
    EXPECT_EQ(fs::file_size(RolledFile()), full);
    auto lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "ev_after");
    auto rolled = ReadLines(RolledFile());
    EXPECT_EQ(nlohmann::json::parse(rolled.back())["name"], "ev_still");
    for (const auto& l : rolled) ASSERT_FALSE(nlohmann::json::parse(l, nullptr, false).is_discarded());
}

TEST_F(AnalyticsTest, AnUnwritableLogLosesTheLineAndSaysSo) {
    ASSERT_EQ(CheckServices(), Platform::DependencyStatus::Available);
    // A directory cannot be opened for appending whatever the user's rights, so this fails for
    // root too, where permission bits would not.
    fs::create_directory(LogFile());  // a directory where the log should be
    log.clear();
    Analytics::LogEvent("ev_stage_clear");
    EXPECT_TRUE(fs::is_directory(LogFile()));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("analytics.jsonl"), std::string::npos);
}

class RecordingSink : public Platform::AnalyticsSink {
public:
    void LogEvent(const std::string& name) override { calls.push_back("event " + name); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back("property " + name + "=" + value);
    }
    std::vector<std::string> calls;
};

TEST_F(AnalyticsTest, ASwappedSinkSeesEveryCall) {
    auto sink = std::make_shared<RecordingSink>();
    // The test keeps its own shared pointer, so it can still read the recorded calls after handing
    // the sink over.
    Analytics::SetSink(sink);
    Analytics::SetUserProperty("orkfnlelw", "2_0_4");
    Analytics::LogEvent("ev_review_confirm_ok");
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"property orkfnlelw=2_0_4", "event ev_review_confirm_ok"}));
    EXPECT_FALSE(fs::exists(LogFile()));
}
