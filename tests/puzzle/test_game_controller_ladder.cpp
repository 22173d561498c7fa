// The ladder after the island on the game controller: it opens with the final message (or at once
// for a save whose island is finished), plays its levels through its own popup without moving the
// island or reporting a stage clear, and pays each level's coins once, whatever a kill leaves.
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
#include "core/FileUtil.h"
#include "core/SaveWriter.h"
#include "core/StringManager.h"
#include "platform/OsBridge.h"
#include "puzzle/Ladder.h"
#include "puzzle/LadderProgressStore.h"
#include "puzzle/StageProgress.h"
#include "support/TempDir.h"

using namespace Pelloran;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kLadderCoins = 25;

// The stacked TEA grid of the fixture under the id of ladder level `index`.
std::string LadderStack(int32_t index) {
    std::string text = PuzzleTest::kStack;
    text.replace(text.find("\"stack\""), 7, "\"" + Ladder::LevelId(index) + "\"");
    return text;
}

void CopyDir(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

class LadderControllerTest : public PuzzleTest::GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        for (int32_t index : {0, 1, 2}) dirs->WriteAsset(Ladder::LevelPath(index) + ".json", LadderStack(index));
        dirs->WriteAsset(std::string(Ladder::INFO_PATH) + ".json",
                         "{\"count\": 3, \"coinsAwarded\": " + std::to_string(kLadderCoins) + "}");
        // The save password, so the coins reach the save file.
        dirs->WriteAsset("settings.json", Support::ReadText(Support::ShippedAssets() / "settings.json"));
    }
    void BuildWithStore() {
        Build();
        gc->AttachLadder(std::make_shared<LadderProgressStore>(dirs->data()));
    }
    // Finds every word of the ladder level on screen; the popup opens after its delay.
    void Solve() {
        popups.clear();
        for (const char* w : {"EAT", "TEA", "ATE"}) gc->OnWordSelected(w);
        Frames(40);
    }
    template <typename T>
    T Entry(size_t i) const {
        return std::any_cast<T>(popupData.at(i));
    }
    LadderProgress OnDisk() const {
        Mivaro::SaveWriter::Flush();
        return LadderProgressStore(dirs->data()).progress();
    }
};

TEST_F(LadderControllerTest, ItOpensWithTheFinalMessageOrForASaveWhoseIslandIsFinished) {
    struct Case {
        const char* what;
        int area, task, stage;  // the saved position (area 4 here has 2 tasks of 3 levels)
        bool open;
    } cases[] = {
        {"a fresh player", 1, 0, 0, false},
        {"area 3 finished, area 4 begun", 4, 0, 0, false},
        {"one level before the end", 4, 1, 1, false},
        {"on the last level, where the final message leaves it", 4, 1, 2, true},
        {"a hand-written save past the end", 4, 5, 9, true},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc->ladderStore.reset();
        fs::remove(dirs->data() / LadderProgressStore::FILE_NAME);
        Support::SetPosition(c.area, c.task, c.stage);
        int told = 0;
        gc->onLadderOpened.RemoveAllListeners();
        gc->onLadderOpened.AddListener([&] { ++told; });
        gc->AttachLadder(std::make_shared<LadderProgressStore>(dirs->data()));
        EXPECT_EQ(gc->LadderOpen(), c.open);
        EXPECT_EQ(told, c.open ? 1 : 0);
        EXPECT_EQ(OnDisk().IsOpen(), c.open);
        // The final message opens it for everyone, once.
        gc->OpenLadder();
        gc->OpenLadder();
        EXPECT_TRUE(gc->LadderOpen());
        EXPECT_EQ(told, 1) << "told as it opened, once";
        EXPECT_TRUE(OnDisk().IsOpen());
        EXPECT_EQ(OnDisk().Solved(), 0);
    }
}

TEST_F(LadderControllerTest, ALevelEndsInItsOwnPopupPaysOnceAndLeavesTheIslandAlone) {
    BuildWithStore();
    WaitForWordList();
    gc->recordStore = std::make_shared<PlayerRecordStore>(dirs->data());
    Support::SetPosition(4, 1, 2);
    Support::SetCoins(100);
    gc->coinsMultiplier = 2;
    EXPECT_FALSE(gc->StartLadderLevel()) << "closed";
    EXPECT_TRUE(framework.empty()) << "a closed ladder has no button to press: nothing to say";
    gc->OpenLadder();

    ASSERT_TRUE(gc->StartLadderLevel());
    EXPECT_EQ(grid->calls.back(), "Setup ladder_0000");
    EXPECT_EQ(gc->CurrentLadderLevel(), 0);
    EXPECT_FALSE(gc->CurrentDailyDate().has_value());
    gc->OnWordSelected("TAE");  // an extra word: it pays as on any level
    Solve();
    ASSERT_EQ(popups, (std::vector<std::string>{"ladder_complete"}));
    ASSERT_EQ(popupData.size(), 7u);
    EXPECT_EQ(Entry<int32_t>(0), 1);                 // the first rung
    EXPECT_TRUE(Entry<bool>(1));                     // first time
    EXPECT_EQ(Entry<int32_t>(2), 2 * kLadderCoins);  // the level's coins, with the multiplier
    EXPECT_EQ(Entry<int32_t>(3), 1);                 // extra words
    EXPECT_EQ(Entry<int32_t>(4), 100);
    EXPECT_EQ(Entry<int32_t>(5), 100 + 2 * kLadderCoins + 2);
    EXPECT_TRUE(Entry<bool>(6));  // a following level
    EXPECT_EQ(gc->Coins(), 152);
    // No advance of the island, no task level counted, nothing held for the level.
    EXPECT_EQ(StageProgress::Current(), (StagePosition{4, 1, 2}));
    EXPECT_EQ(gc->LastCompletedLevelNumber(), 0);
    EXPECT_EQ(gc->GetLevelSaveData("ladder_0000"), nullptr);
    EXPECT_EQ(gc->LadderRecord().Solved(), 1);
    // On disk: the step taken, the coins in the save, the position as it was.
    EXPECT_EQ(OnDisk().Solved(), 1);
    EXPECT_FALSE(OnDisk().Paying().has_value());
    Mivaro::UserData::Reload();
    EXPECT_EQ(Mivaro::UserData::Instance().currency.virtual_currency, 152);
    EXPECT_EQ(Mivaro::UserData::Instance().stage.current_stage_index, 2);

    // Next plays the following level on the game screen.
    const auto closed = popupClosed;
    closed(false, {std::any(std::string("next"))});
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(gc->CurrentLadderLevel(), 1);
    EXPECT_EQ(grid->calls.back(), "Setup ladder_0001");

    // The solved level played again pays nothing (its coin cells are gone too).
    ASSERT_TRUE(gc->StartLadderLevel(0));
    EXPECT_TRUE(gc->IsLevelCompleted(*gc->CurrentActiveLevel()->levelData));
    Solve();
    ASSERT_EQ(popups, (std::vector<std::string>{"ladder_complete"}));
    EXPECT_FALSE(Entry<bool>(1));
    EXPECT_EQ(Entry<int32_t>(2), 0);
    EXPECT_EQ(gc->Coins(), 152);
    EXPECT_EQ(gc->LadderRecord().Solved(), 1);
    // Home goes home; so does closing it any other way.
    popupClosed(false, {std::any(std::string("home"))});
    EXPECT_EQ(screens, (std::vector<std::string>{"Home"}));
    // A level further than the next one is not played: the next one is.
    ASSERT_TRUE(gc->StartLadderLevel(2));
    EXPECT_EQ(gc->CurrentLadderLevel(), 1);
    // The record counts ladder levels as any level: cleared, words, extra words, coins.
    const PlayerRecord& record = gc->recordStore->record();
    EXPECT_EQ(record.LevelsClearedCount(), 2);
    EXPECT_EQ(record.WordsFoundCount(), 6);
    EXPECT_EQ(record.ExtraWordsFoundCount(), 1);
    EXPECT_EQ(record.CoinsEarned(), 2 * kLadderCoins + 2);
}

TEST_F(LadderControllerTest, TheLastLevelSaysSoKindlyAndABrokenLevelLosesNothing) {
    BuildWithStore();
    WaitForWordList();
    gc->OpenLadder();
    Support::SetCoins(10);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(gc->StartLadderLevel()) << i;
        Solve();
        EXPECT_EQ(Entry<bool>(6), i < 2) << i;
    }
    EXPECT_EQ(gc->Coins(), 10 + 3 * kLadderCoins);
    // Next after the last level: the kind message, home, nothing paid again.
    framework.clear();
    popupClosed(false, {std::any(std::string("next"))});
    ASSERT_EQ(framework.size(), 1u);
    EXPECT_NE(framework[0].find(Mivaro::StringManager::Find("ui_ladder_finished")), std::string::npos) << framework[0];
    EXPECT_EQ(screens, (std::vector<std::string>{"Home"}));
    EXPECT_FALSE(gc->StartLadderLevel());
    EXPECT_EQ(gc->Coins(), 10 + 3 * kLadderCoins);
    EXPECT_EQ(OnDisk().Solved(), 3);

    // A later version with more levels, one of them broken or missing: its message, no level
    // started, the progress as it was.
    dirs->WriteAsset(std::string(Ladder::INFO_PATH) + ".json", "{\"count\": 5, \"coinsAwarded\": 25}");
    for (const std::string& text : {std::string("{\"id\":\"ladder_0003\",\"words\":[{\"word\":\"EA"), LadderStack(7), std::string()}) {
        framework.clear();
        if (text.empty())
            fs::remove(dirs->assets() / (Ladder::LevelPath(3) + ".json"));
        else
            dirs->WriteAsset(Ladder::LevelPath(3) + ".json", text);
        EXPECT_FALSE(gc->StartLadderLevel());
        ASSERT_EQ(framework.size(), 1u);
        const std::string says = Mivaro::StringManager::FormatArgs(Mivaro::StringManager::Find("ui_ladder_level_error"), {"4"});
        EXPECT_NE(framework[0].find(says), std::string::npos) << "names the rung: " << framework[0];
        EXPECT_EQ(gc->CurrentLadderLevel(), 2) << "the level before stays the one on screen";
        EXPECT_EQ(gc->LadderRecord().Solved(), 3);
    }
    // Without the ladder's own file nothing starts either.
    fs::remove(dirs->assets() / (std::string(Ladder::INFO_PATH) + ".json"));
    framework.clear();
    EXPECT_FALSE(gc->StartLadderLevel(0));
    ASSERT_EQ(framework.size(), 1u);
    EXPECT_NE(framework[0].find(Mivaro::StringManager::Find("ui_ladder_unavailable")), std::string::npos);
    EXPECT_EQ(OnDisk().Solved(), 3);
}

TEST_F(LadderControllerTest, AHalfDoneLevelKeepsItsFoundWordsAsTheDailyDoes) {
    BuildWithStore();
    WaitForWordList();
    gc->progressStore = std::make_shared<LevelProgressStore>(dirs->data());
    gc->OpenLadder();
    ASSERT_TRUE(gc->StartLadderLevel());
    gc->OnWordSelected("EAT");
    ASSERT_TRUE(gc->progressStore->Flush());
    // Another level, then the ladder again: the found word is still there; after a restart too.
    gc->StartLevel(Task(4, 0), 0);
    EXPECT_FALSE(gc->CurrentLadderLevel().has_value());
    ASSERT_TRUE(gc->StartLadderLevel());
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{"EAT"}));
    auto restored = LevelProgressStore(dirs->data()).Restore(LevelData(LadderStack(0)));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->foundWords, (std::vector<std::string>{"EAT"}));
}

// The game killed before each file system call of a ladder level's last word and result: every
// state it leaves, read as the next start reads it (the step settled against the save), holds
// either the level one word short with the coins before, or the level solved with its coins:
// never the coins twice, never the level without them.
TEST_F(LadderControllerTest, AKillAnywhereInTheLastWordPaysTheLevelExactlyOnce) {
    BuildWithStore();
    WaitForWordList();
    gc->progressStore = std::make_shared<LevelProgressStore>(dirs->data());
    gc->OpenLadder();
    Support::SetCoins(100);
    ASSERT_TRUE(Mivaro::UserData::Instance().Save());
    ASSERT_TRUE(gc->StartLadderLevel());
    gc->OnWordSelected("EAT");
    gc->OnWordSelected("TEA");
    ASSERT_TRUE(gc->progressStore->Flush());
    Mivaro::SaveWriter::Flush();
    Support::TempDir scratch("wi_ladder_kill");
    const fs::path snapshot = scratch / "snapshot", check = scratch / "check";
    CopyDir(dirs->data(), snapshot);

    // The last word in a child, killed just before its killAt-th file call (0: never). The calls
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
            ::_exit(popups == std::vector<std::string>{"ladder_complete"} ? std::min(ops.load(), 200) : 250);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    };
    struct Disk {
        int coins = -1, solved = -1, found = -1;
    };
    // What a fresh start reads (on a copy: the state itself stays for the next look).
    auto read = [&] {
        CopyDir(dirs->data(), check);
        Platform::OsBridge::SetWritablePath(check);
        Mivaro::UserData::Reload();
        Disk d;
        d.coins = Mivaro::UserData::Instance().currency.virtual_currency;
        {
            LadderProgressStore store(check);
            store.Settle(d.coins);
            d.solved = store.progress().Solved();
        }
        auto progress = LevelProgressStore(check).Restore(LevelData(LadderStack(0)));
        d.found = progress ? int(progress->foundWords.size()) : -1;
        Platform::OsBridge::SetWritablePath(dirs->data());
        Mivaro::UserData::Reload();
        return d;
    };

    const int steps = finish(0);
    ASSERT_GT(steps, 5) << "the step and its save reach the disk through the file layer";
    ASSERT_LT(steps, 200);
    const Disk done = read();
    EXPECT_EQ(done.coins, 100 + kLadderCoins);
    EXPECT_EQ(done.solved, 1);
    EXPECT_EQ(done.found, -1) << "the solved level's progress is gone";
    int before = 0, after = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before call " + std::to_string(killAt));
        CopyDir(snapshot, dirs->data());
        ASSERT_EQ(finish(killAt), -1);
        const Disk d = read();
        if (d.solved == 0) {
            ++before;
            EXPECT_EQ(d.coins, 100) << "coins without the step";
            EXPECT_EQ(d.found, 2) << "the level is one word short";
        } else {
            ++after;
            EXPECT_EQ(d.solved, 1);
            EXPECT_EQ(d.coins, 100 + kLadderCoins) << "the step without its coins";
        }
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    CopyDir(snapshot, dirs->data());
}

}  // namespace
