/*
 * Checks the player's counters in three layers: the record in memory, its JSON text, and the store
 * that keeps it as record.json. The plain tests need only the record; the fixture tests give a
 * store a temporary folder and look at what it loads and leaves behind. A store reads its file
 * while being constructed, so building a second one on the same folder plays the part of the next
 * game start. SampleRecord feeds both halves, and its numbers are also spelled out in the
 * damaged-text cases.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/DateUti.h"
#include "core/SaveWriter.h"
#include "core/StorageNotices.h"
#include "engine/Log.h"
#include "puzzle/PlayerRecord.h"
#include "puzzle/PlayerRecordStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Pelloran::PlayerRecord;
using Pelloran::PlayerRecordStore;

namespace {

// Dereferences the parse result unchecked, so pass only real calendar dates.
PlayerRecord::Date Day(const char* text) { return *Mivaro::DateUti::ParseDate(text); }

// Changing a number here means changing the counts expected in CountsWhatHappened and the JSON
// fragments searched for in the damaged-text cases.
PlayerRecord SampleRecord() {
    PlayerRecord r;
    r.LevelCleared();
    r.LevelCleared();
    for (int i = 0; i < 7; ++i) r.WordFound();
    r.ExtraWordFound();
    r.HintUsed(PlayerRecord::Hint::Video);
    r.HintUsed(PlayerRecord::Hint::Multi);
    r.HintUsed(PlayerRecord::Hint::Multi);
    r.HintUsed(PlayerRecord::Hint::Target);
    r.CoinsChanged(40);
    // The sign picks the counter: 40 adds to earned and -25 to spent, so they stay 40 and 25 and
    // are never netted to 15.
    r.CoinsChanged(-25);
    r.Played(Day("2026-12-31"));
    r.Played(Day("2027-01-01"));
    return r;
}

}  // namespace

TEST(PlayerRecord, CountsWhatHappened) {
    PlayerRecord r = SampleRecord();
    EXPECT_EQ(r.LevelsClearedCount(), 2);
    EXPECT_EQ(r.WordsFoundCount(), 7);
    EXPECT_EQ(r.ExtraWordsFoundCount(), 1);
    EXPECT_EQ(r.HintsUsedCount(PlayerRecord::Hint::Video), 1);
    EXPECT_EQ(r.HintsUsedCount(PlayerRecord::Hint::Multi), 2);
    EXPECT_EQ(r.HintsUsedCount(PlayerRecord::Hint::Target), 1);
    EXPECT_EQ(r.CoinsEarned(), 40);
    EXPECT_EQ(r.CoinsSpent(), 25);
    // A day counts once however often the game is started on it, across a year's end.
    EXPECT_EQ(r.DaysPlayedCount(), 2);
    EXPECT_FALSE(r.Played(Day("2027-01-01")));
    EXPECT_TRUE(r.Played(Day("2026-06-01")));  // a clock set back still counts a new day
    EXPECT_EQ(r.DaysPlayedCount(), 3);
    r.CoinsChanged(0);
    EXPECT_EQ(r.CoinsEarned(), 40);
    EXPECT_EQ(r.CoinsSpent(), 25);
}

TEST(PlayerRecord, CountersStopAtTheLargestNumber) {
    PlayerRecord r;
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    r.CoinsChanged(MAX);
    r.CoinsChanged(5);
    // The smallest int64 has no positive counterpart, as its magnitude is MAX + 1, so plain
    // negation would overflow. Spent has to stop at MAX, and the -1 that follows must not wrap it.
    r.CoinsChanged(std::numeric_limits<int64_t>::min());
    r.CoinsChanged(-1);
    EXPECT_EQ(r.CoinsEarned(), MAX);
    EXPECT_EQ(r.CoinsSpent(), MAX);
    // The limit must survive the text exactly; a detour through double would round 2^63 - 1 up to
    // 2^63.
    const auto back = PlayerRecord::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST(PlayerRecord, FileTextRoundTripsAndDamagedTextIsRefused) {
    const PlayerRecord r = SampleRecord();
    const auto back = PlayerRecord::FromJson(r.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);

    const std::string good = r.ToJson();
    struct Case {
        const char* what;
        std::string text;
        // A fragment the reported problem must contain, not the whole message.
        const char* problem;
    };
    // Damages the first match in a copy of the good text. The fragment must match ToJson's output
    // exactly, including key order and the lack of spaces; otherwise find returns npos and replace
    // throws std::out_of_range, failing the test instead of trying undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Each entry breaks one thing. 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit
    // number but would turn into -1 if cast to int64. Renaming "target" to "targets" leaves the
    // required key absent, and changing the second day to 2026-12-31 makes it equal the first.
    const std::vector<Case> cases = {
        {"not JSON", "{\"levels_cleared\":", ""},
        {"a list", "[]", "not a JSON object"},
        {"a counter missing", replaced("\"levels_cleared\":2,", ""), "\"levels_cleared\" is not a count"},
        {"a negative counter", replaced("\"words_found\":7", "\"words_found\":-7"), "\"words_found\" is not a count"},
        {"a fraction", replaced("\"coins_spent\":25", "\"coins_spent\":2.5"), "\"coins_spent\" is not a count"},
        {"beyond int64", replaced("\"coins_earned\":40", "\"coins_earned\":18446744073709551615"), "\"coins_earned\" is not a count"},
        {"hints not an object", replaced("\"hints_used\":{\"multi\":2,\"target\":1,\"video\":1}", "\"hints_used\":[1]"), "\"hints_used\" is not an object"},
        {"a hint kind missing", replaced("\"target\":1", "\"targets\":1"), "\"hints_used\".\"target\" is not a count"},
        {"a day that is no date", replaced("\"2027-01-01\"", "\"2027-02-30\""), "not a date"},
        {"a day twice", replaced("\"2027-01-01\"", "\"2026-12-31\""), "twice"},
        {"nested too deep", "{\"levels_cleared\":" + std::string(50, '[') + std::string(50, ']') + "}", ""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier one cannot satisfy the checks.
        std::string problem;
        EXPECT_FALSE(PlayerRecord::FromJson(c.text, &problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

// Notices and the log hook are shared by the whole process, so they are reset around each test.
class PlayerRecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mivaro::StorageNotices::Reset();
        Engine::Log::SetRecord([this](Engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The hook captures this fixture; left in place, a later log line would be pushed into a
        // destroyed vector.
        Engine::Log::SetRecord(nullptr);
        Mivaro::StorageNotices::Reset();
    }
    Support::TempDir dir{"wi-record"};
    std::vector<std::string> log;
};

TEST_F(PlayerRecordStoreTest, TheRecordComesBackFromItsFile) {
    {
        PlayerRecordStore store(dir.path());
        EXPECT_EQ(store.path(), dir / "record.json");
        store.record() = SampleRecord();
        EXPECT_TRUE(store.SaveInBackground());
    }  // the store writes what is queued as it goes
    EXPECT_FALSE(fs::exists(dir / "record.json.tmp"));
    PlayerRecordStore again(dir.path());
    EXPECT_EQ(again.record(), SampleRecord());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Mivaro::StorageNotices::TakeAll().empty());
}

TEST_F(PlayerRecordStoreTest, ACompleteTemporaryLeftByAKillIsTheNewestRecord) {
    {
        PlayerRecordStore store(dir.path());
        store.record().LevelCleared();
        ASSERT_TRUE(store.Save());
    }
    PlayerRecord newer = SampleRecord();
    // The saved file holds just one cleared level, so a match with the sample can come only from
    // the temporary.
    dir.Write("record.json.tmp", newer.ToJson());
    EXPECT_EQ(PlayerRecordStore(dir.path()).record(), newer);
    // A temporary cut off mid-write is dropped and the file kept.
    dir.Write("record.json.tmp", newer.ToJson().substr(0, 20));
    // Still the sample and not the single cleared level: the previous load had already moved the
    // complete temporary into record.json.
    EXPECT_EQ(PlayerRecordStore(dir.path()).record(), newer);
    EXPECT_FALSE(fs::exists(dir / "record.json.tmp"));
}

TEST_F(PlayerRecordStoreTest, ADamagedFileIsSetAsideTheRecordStartsAgainAndThePlayerIsToldOnce) {
    // Thirty characters end inside the object, so the text is not valid JSON.
    const std::string damaged = SampleRecord().ToJson().substr(0, 30);
    dir.Write("record.json", damaged);
    {
        PlayerRecordStore store(dir.path());
        EXPECT_EQ(store.record(), PlayerRecord());
        EXPECT_EQ(Support::ReadText(dir / "record.json.corrupt"), damaged);
        // Taking the notices empties the list, so the check at the end of the test sees only what
        // the second reset would add.
        const auto notices = Mivaro::StorageNotices::TakeAll();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, Mivaro::StorageNoticeKind::RecordReset);
        EXPECT_EQ(notices[0].detail, "record.json.corrupt");
        // After a reset the store must still accept and write new counts; the next start reads
        // back this one word.
        store.record().WordFound();
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(PlayerRecordStore(dir.path()).record().WordsFoundCount(), 1);
    // Not a regular file: set aside under the next name, never over the first one.
    fs::remove(dir / "record.json");
    // A folder in the file's place cannot be read as a record, yet it is moved aside whole like
    // damaged text.
    fs::create_directory(dir / "record.json");
    PlayerRecordStore folder(dir.path());
    EXPECT_TRUE(fs::is_directory(dir / "record.json.corrupt.1"));
    EXPECT_EQ(Support::ReadText(dir / "record.json.corrupt"), damaged);
    EXPECT_TRUE(Mivaro::StorageNotices::TakeAll().empty());  // told once a run
}
