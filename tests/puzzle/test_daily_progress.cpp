/*
 * Tests the daily puzzle from the date arithmetic up to the file on disk. A date becomes a level
 * index in a cycle of 371 days, DailyProgress turns solved dates into streaks, rewards and a
 * month's calendar, and DailyProgressStore keeps that progress in daily.json. Tables give known
 * days with their expected values, and loops check the same rules over long runs of dates. The
 * clock, the time zone and the log hooks are shared by the whole process, so the tests that set
 * them put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DateUti.h"
#include "engine/Log.h"
#include "puzzle/DailyProgress.h"
#include "core/SaveWriter.h"
#include "puzzle/DailyProgressStore.h"
#include "puzzle/DailyPuzzle.h"
#include "support/TempDir.h"

using Mivaro::DateUti;
using Pelloran::DailyProgress;
using Pelloran::DailyProgressStore;
using Pelloran::DailyPuzzle;
namespace fs = std::filesystem;

namespace {

DateUti::Date D(const char* text) {
    auto d = DateUti::ParseDate(text);
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. A date that
    // does not parse is reported, and the test goes on with a default date.
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(DateUti::Date{});
}

TEST(DailyPuzzle, LevelOfADateIsDaysSinceTheFirstMondayModuloTheLevelCount) {
    // The index is the number of days since 2026-12-28, wrapped into 0 to 370. 2027-03-14 is 76
    // days on, so 76. 2026-01-01 is 361 days before, and -361 + 371 gives 10.
    const struct {
        const char* date;
        int32_t index;
    } cases[] = {
        {"2026-12-28", 0},    // the Monday the cycle starts on
        {"2027-01-01", 4},    {"2027-01-03", 6},   {"2027-01-04", 7},  {"2027-03-14", 76},
        {"2027-12-31", 368},  {"2028-01-02", 370},  // the cycle's last day, a Sunday
        {"2028-01-03", 0},    // 53 weeks on: the next Monday starts it again
        {"2028-02-29", 57},   // a leap day
        {"2026-12-27", 370},  // the day before the first day is the last level, not -1
        {"2026-01-01", 10},   {"2025-12-22", 0},   // 371 days before: the same Monday level
        {"1970-01-01", 332},  {"2099-12-31", 325},
        {"9999-12-31", DailyPuzzle::LevelIndexOf(D("9999-12-31"))},
    };
    for (const auto& c : cases) {
        const int32_t index = DailyPuzzle::LevelIndexOf(D(c.date));
        EXPECT_EQ(index, c.index) << c.date;
        // The remainder of a negative number is negative in C++, so dates before the first Monday
        // are the ones that could fall below 0. For 9999-12-31 the expected index comes from the
        // same call, so these bounds are what checks it.
        EXPECT_GE(index, 0) << c.date;
        EXPECT_LT(index, DailyPuzzle::LEVEL_COUNT) << c.date;
    }
}

// Every date plays a level made for its day of the week, before the cycle's first day and long
// after it, in every month and across leap years; the next day plays the next level.
TEST(DailyPuzzle, EveryDatePlaysALevelOfItsOwnWeekdayAndTheNextDayTheNextLevel) {
    const struct {
        const char* date;
        int32_t weekday;  // 0 Monday
    } known[] = {{"2027-01-01", 4}, {"2024-02-29", 3}, {"1970-01-01", 3}, {"2000-01-01", 5}, {"2026-12-28", 0},
                 {"2030-06-16", 6}, {"1999-12-31", 4}, {"2100-03-01", 0}};
    for (const auto& k : known) {
        EXPECT_EQ(DailyPuzzle::WeekdayOf(D(k.date)), k.weekday) << k.date;
        // A level's weekday follows from its index alone because 371 is 53 whole weeks and index 0
        // is a Monday. Index 4 is a Friday in every round of the cycle, as 2027-01-01 is.
        EXPECT_EQ(DailyPuzzle::WeekdayOfLevel(DailyPuzzle::LevelIndexOf(D(k.date))), k.weekday) << k.date;
    }
    // Each run of 800 days is longer than two cycles, so it passes the wrap from 370 to 0 at least
    // twice. The starts include a date before 1970, where day counts are negative, and one that
    // leads through 2100, a year without a leap day.
    for (const char* from : {"1969-11-03", "2019-12-30", "2026-12-01", "2027-12-25", "2031-02-20", "2099-12-01"}) {
        auto day = std::chrono::sys_days(D(from));
        for (int k = 0; k < 800; ++k, day += std::chrono::days(1)) {
            const DateUti::Date date(day), next(day + std::chrono::days(1));
            const int32_t index = DailyPuzzle::LevelIndexOf(date);
            // ASSERT stops at the first wrong date, since a broken rule would otherwise report
            // thousands.
            ASSERT_EQ(DailyPuzzle::WeekdayOfLevel(index), DailyPuzzle::WeekdayOf(date)) << DateUti::FormatDate(date);
            ASSERT_EQ(DailyPuzzle::LevelIndexOf(next), (index + 1) % DailyPuzzle::LEVEL_COUNT) << DateUti::FormatDate(date);
        }
    }
}

TEST(DailyPuzzle, EveryIndexIsADateOnceInEachCycle) {
    std::vector<int> seen(DailyPuzzle::LEVEL_COUNT, 0);
    // The start lies in the middle of a cycle on purpose: any 371 days in a row must meet each
    // index once, not only those that begin at index 0.
    const auto from = std::chrono::sys_days(D("2030-05-17"));
    for (int k = 0; k < DailyPuzzle::LEVEL_COUNT; ++k) ++seen[size_t(DailyPuzzle::LevelIndexOf(DateUti::Date(from + std::chrono::days(k))))];
    for (int i = 0; i < DailyPuzzle::LEVEL_COUNT; ++i) EXPECT_EQ(seen[size_t(i)], 1) << "index " << i;
}

TEST(DailyPuzzle, TheInjectedDayChoosesTheLevel) {
    DateUti::SetToday(D("2027-03-14"));
    EXPECT_EQ(DateUti::FormatDate(DateUti::Today()), "2027-03-14");
    EXPECT_EQ(DailyPuzzle::LevelIndexOf(DateUti::Today()), 76);
    // The number is padded to three digits, so 76 becomes 076. Level files have to be named the
    // same way.
    EXPECT_EQ(DailyPuzzle::LevelPath(76), "Levels/Daily/daily_076");
    DateUti::SetToday(D("2026-12-27"));
    EXPECT_EQ(DailyPuzzle::LevelId(DailyPuzzle::LevelIndexOf(DateUti::Today())), "daily_370");
    // The injected day is global. Without this reset, later tests would still see it as today.
    DateUti::SetClock(nullptr);
}

// The day set is the local day, in zones with and without daylight saving, on the days the
// clocks change too.
TEST(DailyPuzzle, TheInjectedDayIsTheLocalDayInEveryZone) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // this the pointer only tells whether TZ was set at all.
    const std::string saved = old ? old : "";
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Pacific/Auckland", "Asia/Tokyo"}) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ.
        tzset();
        // Among these are the days the clocks change in 2027: 14 March and 7 November in New York,
        // 28 March and 31 October in Berlin, 4 April and 26 September in Auckland.
        for (const char* day : {"2027-01-01", "2027-03-14", "2027-03-28", "2027-04-04", "2027-09-26", "2027-10-31",
                                "2027-11-07", "2028-02-29", "2026-12-31"}) {
            DateUti::SetToday(D(day));
            EXPECT_EQ(DateUti::FormatDate(DateUti::Today()), day) << zone;
            // Midnight converted back must give the same day. An offset wrong by an hour could
            // land on the evening before.
            EXPECT_EQ(DateUti::FormatDate(DateUti::LocalDate(DateUti::LocalMidnight(D(day)))), day) << zone;
        }
    }
    // An unset TZ is not the same as an empty one, so it is removed again instead of being set to
    // "".
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    DateUti::SetClock(nullptr);
}

TEST(DailyPuzzle, DailyLevelIdsAreKnownFromTaskIds) {
    EXPECT_EQ(DailyPuzzle::IndexOfLevelId("daily_000"), 0);
    EXPECT_EQ(DailyPuzzle::IndexOfLevelId("daily_365"), 365);
    EXPECT_EQ(DailyPuzzle::IndexOfLevelId("daily_370"), 370);
    // An id counts only with the lower-case prefix, exactly three digits and a number below 371.
    // So daily_371 is refused although its form is right, and daily_1 although its number is in
    // range.
    for (const char* other : {"a1t0l00", "daily_371", "daily_1", "daily_0000", "daily_x12", "Daily_001", ""})
        EXPECT_FALSE(DailyPuzzle::IndexOfLevelId(other).has_value()) << other;
}

TEST(DateUti, DatesParseOnlyWhenTheyAreRealDays) {
    EXPECT_EQ(DateUti::FormatDate(D("2028-02-29")), "2028-02-29");
    // Both the form and the calendar are strict: 2027 has no 29 February, months and days need two
    // digits, and nothing may follow the day.
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "27-01-01", "2027/01/01",
                            "2027-1-1", "2027-01-01x", "0000-01-01", "abcd-ef-gh", ""})
        EXPECT_FALSE(DateUti::ParseDate(bad).has_value()) << bad;
}

TEST(DailyPuzzle, RewardGrowsWithTheStreakUpToTheCap) {
    // The first day brings 15 coins and each further day 5 more, up to 50: streak 7 gives 15 + 6 *
    // 5 = 45, and streak 8 reaches the cap. A streak of 0 pays like 1, and INT32_MAX shows that
    // the sum does not overflow before it is capped.
    const struct {
        int32_t streak, coins;
    } cases[] = {{1, 15}, {2, 20}, {3, 25}, {7, 45}, {8, 50}, {9, 50}, {365, 50}, {INT32_MAX, 50}, {0, 15}};
    for (const auto& c : cases) EXPECT_EQ(DailyPuzzle::RewardFor(c.streak), c.coins) << "streak " << c.streak;
}

// Solving days in order: what each solve brings, and the streak the day after the last.
TEST(DailyProgress, StreakContinuesOnTheNextDayAndRestartsAfterAMissedDay) {
    struct Step {
        const char* date;
        bool first;
        int32_t streak, reward;
    };
    // When the clock is set back, 1 May is solved after 5 and 6 May. It counts as a new day and
    // pays the base 15, but the streak stays 2 and still ends on the 6th, so the 7th makes it 3.
    // Solving the same day twice pays nothing and changes no streak.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int32_t best;
    } cases[] = {
        {"three days in a row", {{"2027-03-01", true, 1, 15}, {"2027-03-02", true, 2, 20}, {"2027-03-03", true, 3, 25}}, 3},
        {"a missed day", {{"2027-03-01", true, 1, 15}, {"2027-03-02", true, 2, 20}, {"2027-03-04", true, 1, 15}}, 2},
        {"across the year's end",
         {{"2027-12-30", true, 1, 15}, {"2027-12-31", true, 2, 20}, {"2028-01-01", true, 3, 25}}, 3},
        {"a missed new year's day", {{"2027-12-31", true, 1, 15}, {"2028-01-02", true, 1, 15}}, 1},
        {"across a month's end", {{"2027-02-28", true, 1, 15}, {"2027-03-01", true, 2, 20}}, 2},
        {"a leap day between", {{"2028-02-28", true, 1, 15}, {"2028-03-01", true, 1, 15}}, 1},
        {"the same day twice", {{"2027-05-05", true, 1, 15}, {"2027-05-05", false, 1, 0}, {"2027-05-06", true, 2, 20}}, 2},
        {"the clock set back", {{"2027-05-05", true, 1, 15}, {"2027-05-06", true, 2, 20}, {"2027-05-01", true, 2, 15},
                                {"2027-05-07", true, 3, 25}}, 3},
        {"a year apart", {{"2027-01-01", true, 1, 15}, {"2028-01-01", true, 1, 15}}, 1},
    };
    for (const auto& c : cases) {
        DailyProgress p;
        // The steps of a case share one record, so their order matters: each result depends on the
        // days solved before it.
        for (const Step& s : c.steps) {
            const DailyProgress::Solved got = p.Solve(D(s.date));
            EXPECT_EQ(got.firstTime, s.first) << c.name << ", " << s.date;
            EXPECT_EQ(got.streak, s.streak) << c.name << ", " << s.date;
            EXPECT_EQ(got.reward, s.reward) << c.name << ", " << s.date;
            EXPECT_TRUE(p.IsSolved(D(s.date))) << c.name;
        }
        // The best streak survives a restart: after 2, a missed day and 1 it is still 2.
        EXPECT_EQ(p.BestStreak(), c.best) << c.name;
    }
}

TEST(DailyProgress, RewardStopsGrowingAtTheCapOnALongStreak) {
    DailyProgress p;
    const auto from = std::chrono::sys_days(D("2027-12-20"));
    std::vector<int32_t> rewards;
    for (int k = 0; k < 12; ++k) rewards.push_back(p.Solve(DateUti::Date(from + std::chrono::days(k))).reward);
    // The cap is reached on the eighth day and holds from there.
    EXPECT_EQ(rewards, (std::vector<int32_t>{15, 20, 25, 30, 35, 40, 45, 50, 50, 50, 50, 50}));
    // Only the coins are capped. The streak itself goes on counting to 12.
    EXPECT_EQ(p.StreakOn(D("2027-12-31")), 12);
    EXPECT_EQ(p.BestStreak(), 12);
}

TEST(DailyProgress, StreakShownIsZeroOnceADayWasMissed) {
    DailyProgress p;
    // A record without any solved day has no streak on any date.
    EXPECT_EQ(p.StreakOn(D("2027-03-01")), 0);
    p.Solve(D("2027-03-01"));
    p.Solve(D("2027-03-02"));
    EXPECT_EQ(p.StreakOn(D("2027-03-02")), 2);  // solved today
    // The streak holds while the last solved day is today or yesterday, so the player has the
    // whole day to continue it. StreakOn only reads: the best streak is still 2 after a day was
    // missed.
    EXPECT_EQ(p.StreakOn(D("2027-03-03")), 2);  // today not yet solved: still alive
    EXPECT_EQ(p.StreakOn(D("2027-03-04")), 0);  // yesterday missed
    EXPECT_EQ(p.BestStreak(), 2);
}

TEST(DailyProgress, CalendarListsTheSolvedDaysOfOneMonth) {
    DailyProgress p;
    // The neighbours 28 February and 1 April must stay out of March 2027, and so must 5 March
    // 2026, which has the same month in another year. That last date is solved out of order and
    // still counts in the total of 7.
    for (const char* d : {"2027-02-28", "2027-03-01", "2027-03-02", "2027-03-17", "2027-03-31", "2027-04-01", "2026-03-05"})
        p.Solve(D(d));
    using namespace std::chrono;
    EXPECT_EQ(p.DaysSolvedIn(year(2027) / March), (std::vector<unsigned>{1, 2, 17, 31}));
    EXPECT_EQ(p.DaysSolvedIn(year(2027) / February), (std::vector<unsigned>{28}));
    EXPECT_TRUE(p.DaysSolvedIn(year(2027) / May).empty());
    EXPECT_EQ(p.DaysSolvedCount(), 7);
}

TEST(DailyProgress, ALevelCountsAsSolvedOnAnyDayThatPlayedIt) {
    DailyProgress p;
    p.Solve(D("2027-01-05"));
    // 2027-01-05 is 8 days after the cycle's start, so it played level 8.
    EXPECT_TRUE(p.IsLevelSolved(8));
    EXPECT_FALSE(p.IsLevelSolved(9));
    p.Solve(D("2028-01-11"));  // 371 days later: level 8 again... and so level 9 stays unsolved
    EXPECT_EQ(DailyPuzzle::LevelIndexOf(D("2028-01-11")), 8);
    EXPECT_FALSE(p.IsLevelSolved(9));
    p.Solve(D("2026-12-22"));  // before the cycle's first day: the last week's Tuesday level
    // 2026-12-22 is 6 days before the start: -6 + 371 = 365.
    EXPECT_TRUE(p.IsLevelSolved(365));
}

TEST(DailyProgress, FileTextRoundTripsAndDamagedTextIsRefused) {
    DailyProgress p;
    // Three days across the new year and then a gap make the current streak 1 and the best 3, so
    // the round trip would show it if the two were swapped or lost.
    for (const char* d : {"2027-12-30", "2027-12-31", "2028-01-01", "2028-01-05"}) p.Solve(D(d));
    const auto back = DailyProgress::FromJson(p.ToJson());
    ASSERT_TRUE(back.has_value()) << p.ToJson();
    EXPECT_EQ(*back, p);
    EXPECT_EQ(back->StreakOn(D("2028-01-06")), 1);
    EXPECT_EQ(back->BestStreak(), 3);

    // The later entries are well-formed JSON whose numbers do not fit their days, such as a
    // current streak of 2 with one solved day, or a best streak below the current one. The reader
    // checks the stored streaks against the dates and does not take them as given.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        R"({"current_streak":1,"best_streak":1})",
        R"({"days_solved":"2027-01-01","current_streak":1,"best_streak":1})",
        R"({"days_solved":["2027-02-30"],"current_streak":1,"best_streak":1})",
        R"({"days_solved":[20270101],"current_streak":1,"best_streak":1})",
        R"({"days_solved":["2027-01-01","2027-01-01"],"current_streak":1,"best_streak":1})",
        R"({"days_solved":["2027-01-01"],"current_streak":"1","best_streak":1})",
        R"({"days_solved":["2027-01-01"],"current_streak":1.5,"best_streak":1})",
        R"({"days_solved":["2027-01-01"],"current_streak":-1,"best_streak":1})",
        R"({"days_solved":["2027-01-01"],"current_streak":2,"best_streak":2})",
        R"({"days_solved":["2027-01-01","2027-01-02"],"current_streak":2,"best_streak":1})",
        R"({"days_solved":["2027-01-01"],"current_streak":0,"best_streak":0})",
        R"({"days_solved":[],"current_streak":1,"best_streak":1})",
    };
    for (const char* text : bad) {
        // Declared inside the loop, so each refusal has to supply its own reason and cannot pass
        // on one left from the text before.
        std::string problem;
        EXPECT_FALSE(DailyProgress::FromJson(text, &problem).has_value()) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
    // A record with no days is valid as long as both streaks are 0.
    EXPECT_TRUE(DailyProgress::FromJson(R"({"days_solved":[],"current_streak":0,"best_streak":0})").has_value());
}

class DailyProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures the fixture, so TearDown must remove it.
        Engine::Log::SetRecord([this](Engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { Engine::Log::SetRecord(nullptr); }
    std::string LogText() const {
        std::string all;
        for (const auto& l : log) all += l + "\n";
        return all;
    }
    Support::TempDir dir{"wi-daily"};
    std::vector<std::string> log;
};

TEST_F(DailyProgressStoreTest, SolvedDaysComeBackFromTheFileWrittenThroughATemporary) {
    {
        // The store goes out of scope with this block, so the second one below can know the days
        // only from the file.
        DailyProgressStore store(dir.path());
        EXPECT_FALSE(fs::exists(store.path()));  // nothing written until something is solved
        EXPECT_TRUE(store.Solve(D("2027-12-31")).firstTime);
        EXPECT_TRUE(store.Solve(D("2028-01-01")).firstTime);
        EXPECT_EQ(store.path(), dir / "daily.json");
    }
    EXPECT_FALSE(fs::exists(dir / "daily.json.tmp"));
    DailyProgressStore again(dir.path());
    EXPECT_TRUE(again.progress().IsSolved(D("2027-12-31")));
    EXPECT_EQ(again.progress().StreakOn(D("2028-01-02")), 2);
    // The next day continues the streak that was read back.
    EXPECT_EQ(again.Solve(D("2028-01-02")).streak, 3);
    // Starting without a file is normal and must not be logged as a problem.
    EXPECT_TRUE(log.empty()) << LogText();
}

TEST_F(DailyProgressStoreTest, ACorruptFileIsSetAsideAndTheStreakRestarts) {
    {
        DailyProgressStore store(dir.path());
        store.Solve(D("2027-06-01"));
        store.Solve(D("2027-06-02"));
    }
    // The text breaks off inside the last key. Both days can still be made out, but the record is
    // refused as a whole and nothing is salvaged from it.
    const std::string damaged = R"({"days_solved":["2027-06-01","2027-06-02"],"current_streak":2,"best_str)";
    dir.Write("daily.json", damaged);

    DailyProgressStore store(dir.path());
    // The constructor has already dealt with the file: the progress is empty and the name is free
    // before anything is solved.
    EXPECT_EQ(store.progress().DaysSolvedCount(), 0);
    EXPECT_EQ(store.progress().StreakOn(D("2027-06-03")), 0);
    EXPECT_FALSE(fs::exists(dir / "daily.json"));
    EXPECT_EQ(Support::ReadText(dir / "daily.json.corrupt"), damaged);  // kept as it was
    EXPECT_NE(LogText().find("daily.json cannot be read"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("kept aside as daily.json.corrupt"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("streak starts again"), std::string::npos) << LogText();

    // Play goes on: the next solve starts a streak of 1 and writes a good file.
    const auto solved = store.Solve(D("2027-06-03"));
    EXPECT_EQ(solved.streak, 1);
    EXPECT_EQ(solved.reward, DailyPuzzle::RewardFor(1));
    // A new store reads the file again, which proves that the file is good and not just the first
    // store's memory.
    EXPECT_TRUE(DailyProgressStore(dir.path()).progress().IsSolved(D("2027-06-03")));

    // A second damaged file takes the next name; the first one is never overwritten.
    dir.Write("daily.json", "{}");
    // The text "{}" is valid JSON, but it lacks the required fields and so counts as damaged. As
    // daily.json.corrupt is taken, it becomes daily.json.corrupt.1.
    DailyProgressStore third(dir.path());
    EXPECT_EQ(Support::ReadText(dir / "daily.json.corrupt"), damaged);
    EXPECT_EQ(Support::ReadText(dir / "daily.json.corrupt.1"), "{}");
}

TEST_F(DailyProgressStoreTest, AFileTooLargeOrNotAFileIsSetAsideToo) {
    // One byte over the limit is enough to be refused.
    dir.Write("daily.json", std::string(DailyProgressStore::MAX_FILE_SIZE + 1, ' '));
    DailyProgressStore big(dir.path());
    EXPECT_TRUE(fs::exists(dir / "daily.json.corrupt"));
    fs::create_directory(dir / "daily.json");
    DailyProgressStore folder(dir.path());
    // A directory under the file's name is moved away like a damaged file. Otherwise it would
    // block the name and no save could ever be written there.
    EXPECT_TRUE(fs::is_directory(dir / "daily.json.corrupt.1"));
    EXPECT_TRUE(folder.Solve(D("2027-01-01")).firstTime);
    Mivaro::SaveWriter::Flush();  // the write is queued
    EXPECT_TRUE(fs::is_regular_file(dir / "daily.json"));
}

TEST_F(DailyProgressStoreTest, AFailedWriteIsLoggedAndKeepsTheDayInMemory) {
    // The folder does not exist and the store does not create it, so writing must fail.
    DailyProgressStore store(fs::path(dir / "missing" / "folder"));
    const auto solved = store.Solve(D("2027-01-01"));
    EXPECT_TRUE(solved.firstTime);
    // The day stays solved for this session even though it never reached the disk.
    EXPECT_TRUE(store.progress().IsSolved(D("2027-01-01")));
    Mivaro::SaveWriter::Flush();  // the write is queued
    EXPECT_NE(LogText().find("was not saved"), std::string::npos) << LogText();
    // Save returns the outcome to its caller, whereas after Solve the failure shows only in the
    // log.
    EXPECT_FALSE(store.Save()) << "a failed write is not reported as a success";
}

}  // namespace

// The streak and the calendar run on dates, not levels: the day before the cycle's first day, the
// first day, and the cycle's last day and the next one follow each other like any two days.
TEST(DailyProgress, TheStreakRunsAcrossTheCyclesStartAndEnd) {
    DailyProgress p;
    const struct {
        const char* date;
        int32_t streak;
    } days[] = {{"2026-12-26", 1}, {"2026-12-27", 2}, {"2026-12-28", 3}, {"2026-12-29", 4},
                {"2028-01-01", 1}, {"2028-01-02", 2}, {"2028-01-03", 3}};
    // The levels run 369, 370, 0, 1 over the first four days while the streak counts 1 to 4. The
    // gap of a year before 2028-01-01 starts it again at 1.
    for (const auto& d : days) EXPECT_EQ(p.Solve(D(d.date)).streak, d.streak) << d.date;
    EXPECT_EQ(DailyPuzzle::LevelIndexOf(D("2028-01-02")), DailyPuzzle::LEVEL_COUNT - 1);
    EXPECT_EQ(DailyPuzzle::LevelIndexOf(D("2028-01-03")), 0);
    using namespace std::chrono;
    // Days on both sides of the cycle's start appear in one month's list, since the calendar is
    // kept by date.
    EXPECT_EQ(p.DaysSolvedIn(year(2026) / December), (std::vector<unsigned>{26, 27, 28, 29}));
    EXPECT_EQ(p.DaysSolvedIn(year(2028) / January), (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(p.StreakOn(D("2028-01-04")), 3);
}

namespace {

// A day in flight is the record before it and the day with the balance of the save that pays it:
// it reads back, and it counts only against a save holding that balance.
TEST(DailyProgressInFlight, ADayInFlightReadsBackAndCountsOnlyWhenTheSaveHoldsItsBalance) {
    using Pelloran::DailyProgress;
    DailyProgress before;
    before.Solve(*Mivaro::DateUti::ParseDate("2027-03-13"));
    const auto day = *Mivaro::DateUti::ParseDate("2027-03-14");
    // Returns a new record and leaves the old one as it was. Solving the 14th after the 13th pays
    // 20 coins, so 135 is the balance of a save that held 115 before.
    const DailyProgress flying = before.WithInFlight(day, 135);
    const auto back = DailyProgress::FromJson(flying.ToJson());
    ASSERT_TRUE(back.has_value()) << flying.ToJson();
    EXPECT_EQ(*back, flying);
    ASSERT_TRUE(back->InFlight().has_value());
    EXPECT_FALSE(back->IsSolved(day)) << "in flight is not solved yet";
    struct Case {
        int32_t saved;
        bool solved;
        int32_t streak;
    } cases[] = {{135, true, 2}, {115, false, 1}, {0, false, 1}};
    // A save with 135 contains the payment, so the day becomes solved and the streak 2. With 115
    // or 0 the payment never arrived: the day is dropped and can be solved again, and the streak
    // is still 1 from the 13th.
    for (const Case& c : cases) {
        // Each case gets its own copy because Settle uses up the day in flight.
        DailyProgress p = flying;
        EXPECT_TRUE(p.Settle(c.saved));
        EXPECT_EQ(p.IsSolved(day), c.solved) << c.saved;
        EXPECT_EQ(p.StreakOn(day), c.streak) << c.saved;
        EXPECT_FALSE(p.InFlight().has_value());
        // With nothing left in flight, a second call reports false.
        EXPECT_FALSE(p.Settle(c.saved)) << "settled once";
    }
    // Refused are a value that is not an object, a date without two-digit parts, a negative
    // balance and a day that is already among the solved ones, which would otherwise count twice.
    for (const char* bad : {
             R"({"days_solved":[],"current_streak":0,"best_streak":0,"paying":[]})",
             R"({"days_solved":[],"current_streak":0,"best_streak":0,"paying":{"date":"2027-3-1","balance":1}})",
             R"({"days_solved":[],"current_streak":0,"best_streak":0,"paying":{"date":"2027-03-01","balance":-1}})",
             R"({"days_solved":["2027-03-01"],"current_streak":1,"best_streak":1,"paying":{"date":"2027-03-01","balance":1}})",
         }) {
        std::string problem;
        EXPECT_FALSE(DailyProgress::FromJson(bad, &problem).has_value()) << bad;
        EXPECT_FALSE(problem.empty()) << bad;
    }
}

}  // namespace
