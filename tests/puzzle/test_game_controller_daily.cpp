#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameControllerFixture.h"
#include "core/DateUti.h"
#include "core/FileUtil.h"
#include "core/SaveWriter.h"
#include "platform/OsBridge.h"
#include "puzzle/DailyProgressStore.h"
#include "puzzle/DailyPuzzle.h"
#include "support/TempDir.h"

using namespace Pelloran;
using Mivaro::DateUti;
namespace fs = std::filesystem;

namespace {

// The stacked TEA grid of the fixture under the id of daily level `index`.
std::string DailyStack(int32_t index) {
    std::string text = PuzzleTest::kStack;
    text.replace(text.find("\"stack\""), 7, "\"" + DailyPuzzle::LevelId(index) + "\"");
    return text;
}

class DailyControllerTest : public PuzzleTest::GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        for (int32_t index : {0, 1, 5, 76, 368, 369}) dirs->WriteAsset(DailyPuzzle::LevelPath(index) + ".json", DailyStack(index));
        // The save password, so the coins reach the save file.
        dirs->WriteAsset("settings.json", Support::ReadText(Support::ShippedAssets() / "settings.json"));
    }
    void TearDown() override {
        DateUti::SetClock(nullptr);
        GameControllerTest::TearDown();
    }
    void BuildWithStore() {
        Build();
        gc->dailyStore = std::make_shared<DailyProgressStore>(dirs->data());
    }
    // Opens the puzzle of `date` and finds every word; the popup opens after its delay.
    void SolveOn(const char* date) {
        DateUti::SetToday(*DateUti::ParseDate(date));
        popups.clear();
        ASSERT_TRUE(gc->StartDailyLevel()) << date;
        for (const char* w : {"EAT", "TEA", "ATE"}) gc->OnWordSelected(w);
        Frames(40);
        ASSERT_EQ(popups, (std::vector<std::string>{"daily_complete"})) << date;
    }
    template <typename T>
    T Entry(size_t i) const {
        return std::any_cast<T>(popupData.at(i));
    }
};

TEST_F(DailyControllerTest, TodaysLevelFinishesThroughItsOwnPopupAndLeavesTheIslandAlone) {
    BuildWithStore();
    WaitForWordList();
    auto& user = Mivaro::UserData::Instance();
    user.stage.current_task = 1;
    user.stage.current_stage_index = 2;
    user.currency.AddVirtualCurrency(100);
    const int32_t area = user.stage.current_area_id;

    DateUti::SetToday(*DateUti::ParseDate("2027-03-14"));
    ASSERT_TRUE(gc->StartDailyLevel());
    EXPECT_EQ(grid->calls.back(), "Setup daily_076");
    EXPECT_EQ(DateUti::FormatDate(*gc->CurrentDailyDate()), "2027-03-14");
    EXPECT_EQ(gc->CurrentActiveLevel()->categoryInfo->coinsAwarded, 0);
    gc->OnWordSelected("TAE");  // an extra word: it pays as on any level
    for (const char* w : {"EAT", "TEA", "ATE"}) gc->OnWordSelected(w);
    Frames(40);

    EXPECT_EQ(popups, (std::vector<std::string>{"daily_complete"}));
    ASSERT_EQ(popupData.size(), 8u);
    EXPECT_EQ(Entry<std::string>(0), "2027-03-14");
    EXPECT_TRUE(Entry<bool>(1));
    EXPECT_EQ(Entry<int32_t>(2), 1);   // streak
    EXPECT_EQ(Entry<int32_t>(3), 15);  // reward of a first day
    EXPECT_EQ(Entry<int32_t>(4), 1);   // extra words
    EXPECT_EQ(Entry<int32_t>(5), 100);
    EXPECT_EQ(Entry<int32_t>(6), 116);
    EXPECT_EQ(gc->Coins(), 116);
    // No task award, no advance of the position, no level counted for the task levels' coins.
    EXPECT_EQ(user.stage.current_area_id, area);
    EXPECT_EQ(user.stage.current_task, 1);
    EXPECT_EQ(user.stage.current_stage_index, 2);
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 0);
    EXPECT_EQ(gc->GetLevelSaveData("daily_076"), nullptr);
    // The coins and the solved day are on disk; the save file's position is the one before.
    Mivaro::UserData::Reload();
    EXPECT_EQ(Mivaro::UserData::Instance().currency.virtual_currency, 116);
    EXPECT_EQ(Mivaro::UserData::Instance().stage.current_stage_index, 2);
    EXPECT_TRUE(DailyProgressStore(dirs->data()).progress().IsSolved(*DateUti::ParseDate("2027-03-14")));

    // Closing goes home, and the calendar button opens the calendar there.
    const auto closed = popupClosed;
    closed(false, {std::any(std::string("calendar"))});
    EXPECT_EQ(screens, (std::vector<std::string>{"Home"}));
    EXPECT_EQ(popups.back(), "daily_calendar");
    popups.clear();
    closed(true, {});
    EXPECT_EQ(screens, (std::vector<std::string>{"Home", "Home"}));
    EXPECT_TRUE(popups.empty());
}

TEST_F(DailyControllerTest, StreakAndRewardFollowTheDaysSolved) {
    BuildWithStore();
    WaitForWordList();
    const struct {
        const char* date;
        int32_t streak, reward;
    } days[] = {
        {"2027-12-31", 1, 15}, {"2028-01-01", 2, 20},  // across the year's end
        {"2028-01-03", 1, 15},                         // 2 January missed
        {"2028-01-04", 2, 20},
    };
    int32_t coins = gc->Coins();
    for (const auto& d : days) {
        SolveOn(d.date);
        EXPECT_EQ(Entry<int32_t>(2), d.streak) << d.date;
        EXPECT_EQ(Entry<int32_t>(3), d.reward) << d.date;
        coins += d.reward;
        EXPECT_EQ(gc->Coins(), coins) << d.date;
    }
    EXPECT_EQ(Entry<int32_t>(7), 2);  // best streak
    EXPECT_EQ(gc->DailyRecord().DaysSolvedCount(), 4);
}

TEST_F(DailyControllerTest, ASolvedDayPlaysAgainWithoutPayingAgain) {
    BuildWithStore();
    WaitForWordList();
    const LevelData before(DailyStack(76));
    EXPECT_FALSE(gc->IsLevelCompleted(before));  // coin cells still to collect
    SolveOn("2027-03-14");
    const int32_t coins = gc->Coins();
    EXPECT_TRUE(gc->IsLevelCompleted(before));  // the grid shows no coin cells on it any more
    SolveOn("2027-03-14");
    EXPECT_FALSE(Entry<bool>(1));
    EXPECT_EQ(Entry<int32_t>(3), 0);
    EXPECT_EQ(gc->Coins(), coins);
    // A task level is not counted as completed by a daily one.
    EXPECT_FALSE(gc->IsLevelCompleted(*Task(4, 0)->LevelDatas[1]));
}

TEST_F(DailyControllerTest, ACorruptDailyFileRestartsTheStreakAndPlayGoesOn) {
    Support::WriteFile(dirs->data() / DailyProgressStore::FILE_NAME, "{\"days_solved\":[\"2028-01-0");
    BuildWithStore();
    WaitForWordList();
    EXPECT_TRUE(fs::exists(dirs->data() / "daily.json.corrupt"));
    SolveOn("2028-01-01");
    EXPECT_EQ(Entry<int32_t>(2), 1);
    EXPECT_TRUE(DailyProgressStore(dirs->data()).progress().IsSolved(*DateUti::ParseDate("2028-01-01")));
}

TEST_F(DailyControllerTest, InLevelProgressIsKeptInTheProgressFileUnderTheDailyId) {
    Build();
    WaitForWordList();
    gc->progressStore = std::make_shared<LevelProgressStore>(dirs->data());
    DateUti::SetToday(*DateUti::ParseDate("2027-01-02"));
    ASSERT_TRUE(gc->StartDailyLevel());
    gc->OnWordSelected("EAT");
    ASSERT_TRUE(gc->progressStore->Flush());
    const LevelData level(DailyStack(5));
    auto restored = gc->progressStore->Restore(level);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->foundWords, (std::vector<std::string>{"EAT"}));
    // Back on another day's level and again on this one: the found word is still there.
    gc->StartLevel(Task(4, 0), 0);
    EXPECT_FALSE(gc->CurrentDailyDate().has_value());
    ASSERT_TRUE(gc->StartDailyLevel());
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{"EAT"}));
}

TEST_F(DailyControllerTest, AMissingDailyLevelSaysSoAndStartsNothing) {
    Build();
    DateUti::SetToday(*DateUti::ParseDate("2027-01-10"));  // level 13: not written
    EXPECT_FALSE(gc->StartDailyLevel());
    EXPECT_FALSE(gc->CurrentActiveLevel().has_value());
    ASSERT_EQ(framework.size(), 1u);
    EXPECT_NE(framework[0].find("Dialog"), std::string::npos);
    // Another day's id in the file is not that day's level either.
    dirs->WriteAsset(DailyPuzzle::LevelPath(13) + ".json", DailyStack(12));
    EXPECT_FALSE(gc->StartDailyLevel());
}

// The game killed before each file system call of a daily level's last word and result: every
// state it leaves, read as the next start reads it (the day settled against the save), holds
// either the day unsolved, one word short, with the coins before, or the day solved with its
// reward: never the reward twice, never the day without it.
TEST_F(DailyControllerTest, AKillAnywhereInTheLastWordPaysTheDayExactlyOnce) {
    Build();
    WaitForWordList();
    gc->progressStore = std::make_shared<LevelProgressStore>(dirs->data());
    gc->AttachDaily(std::make_shared<DailyProgressStore>(dirs->data()));
    Support::SetCoins(100);
    ASSERT_TRUE(Mivaro::UserData::Instance().Save());
    const auto day = *DateUti::ParseDate("2027-03-14");
    DateUti::SetToday(day);
    ASSERT_TRUE(gc->StartDailyLevel());
    gc->OnWordSelected("EAT");
    gc->OnWordSelected("TEA");
    ASSERT_TRUE(gc->progressStore->Flush());
    Mivaro::SaveWriter::Flush();
    Support::TempDir scratch("wi_daily_kill");
    const fs::path snapshot = scratch / "snapshot", check = scratch / "check";
    auto copyDir = [](const fs::path& from, const fs::path& to) {
        fs::remove_all(to);
        fs::create_directories(to);
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    };
    copyDir(dirs->data(), snapshot);
    // The last word in a child, killed just before its killAt-th file call (0: never): the calls
    // it made, or -1 when it was killed.
    auto finish = [&](int killAt) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
            std::atomic<int> ops{0};  // the save writer's thread counts too
            Mivaro::FileUtil::SetFaultHook([&](Mivaro::FileOp, const fs::path&) {
                if (++ops == killAt) ::kill(::getpid(), SIGKILL);
                return 0;
            });
            gc->OnWordSelected("ATE");
            Frames(40);
            Mivaro::SaveWriter::Flush();
            ::_exit(popups == std::vector<std::string>{"daily_complete"} ? std::min(ops.load(), 200) : 250);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    };
    struct Disk {
        int coins = -1, found = -1;
        bool solved = false;
    };
    // What a fresh start reads (on a copy: the state itself stays for the next look).
    auto read = [&] {
        copyDir(dirs->data(), check);
        Platform::OsBridge::SetWritablePath(check);
        Mivaro::UserData::Reload();
        Disk d;
        d.coins = Mivaro::UserData::Instance().currency.virtual_currency;
        {
            DailyProgressStore store(check);
            store.Settle(d.coins);
            d.solved = store.progress().IsSolved(day);
        }
        auto progress = LevelProgressStore(check).Restore(LevelData(DailyStack(DailyPuzzle::LevelIndexOf(day))));
        d.found = progress ? int(progress->foundWords.size()) : -1;
        Platform::OsBridge::SetWritablePath(dirs->data());
        Mivaro::UserData::Reload();
        return d;
    };
    const int32_t reward = DailyPuzzle::RewardFor(1);
    const int steps = finish(0);
    ASSERT_GT(steps, 5) << "the day and its save reach the disk through the file layer";
    ASSERT_LT(steps, 200);
    const Disk done = read();
    EXPECT_EQ(done.coins, 100 + reward);
    EXPECT_TRUE(done.solved);
    EXPECT_EQ(done.found, -1) << "the solved level's progress is gone";
    int before = 0, after = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before call " + std::to_string(killAt));
        copyDir(snapshot, dirs->data());
        ASSERT_EQ(finish(killAt), -1);
        const Disk d = read();
        if (!d.solved) {
            ++before;
            EXPECT_EQ(d.coins, 100) << "coins without the day";
            EXPECT_EQ(d.found, 2) << "the level is one word short";
        } else {
            ++after;
            EXPECT_EQ(d.coins, 100 + reward) << "the day without its reward";
        }
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    copyDir(snapshot, dirs->data());
}

}  // namespace
