// A task's last level, one word short of done: the game is killed before each file system call of
// its last word and result (and, from every state that leaves, again before each call of the next
// start). After every kill the disk holds either the level one word short, with the coins before,
// or the completed level with the new position and its coins: the level is never lost and its
// coins never come twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "audio/SoundManager.h"
#include "core/FileUtil.h"
#include "engine/Resources.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelProgressStore.h"
#include "puzzle/StageCache.h"
#include "support/StartedGame.h"

namespace fs = std::filesystem;
using Mivaro::FileOp;
using Mivaro::FileUtil;

namespace {

// The game as start-up makes it, on a data directory of the test's choosing, in a child process.
class ChildGame : public StartedGameTest {
public:
    explicit ChildGame(fs::path data) : StartedGameTest("wi-level-end-child"), _data(std::move(data)) {}
    void TestBody() override {}
    void Start() {
        ShippedGameTest::SetUp();
        Platform::OsBridge::SetWritablePath(_data);
        Mivaro::UserData::Reload();
        Content::RegisterAll(*app);
        if (!Mivaro::AppInitializer::OnInitializeBeforeSceneLoad()) ::_exit(201);
        if (!Engine::SceneManager::LoadSceneNow(Content::StartScene())) ::_exit(202);
        Mivaro::AppInitializer::OnInitializeAfterSceneLoad();
        Mivaro::SafeButton::ResetClickThrottle();
        Step(30);
    }
    void OpenLevel() {
        Play();
        if (::testing::Test::HasFatalFailure() || !Controller() || !Controller()->CurrentActiveLevel()) ::_exit(203);
    }
    // The level's words not found yet, board order.
    std::vector<std::string> Missing() const {
        std::vector<std::string> out;
        const auto& level = *Controller()->CurrentActiveLevel();
        for (const auto& w : level.levelData->Words())
            if (std::find(level.levelSaveData->foundWords.begin(), level.levelSaveData->foundWords.end(), w.Word) ==
                level.levelSaveData->foundWords.end())
                out.push_back(w.Word);
        return out;
    }
    void Type(const std::string& word) { TypeWord(word); }
    void Run(int frames) { Step(frames); }

private:
    fs::path _data;
};

enum class Act {
    Prepare,  // put the player at the task's last level and find all its words but one
    Finish,   // find the last word and let the result open and save
    Restart,  // start, open the current level, and end
    // find the last word, flip the sound switch (a save of its own) before the result opens, and
    // end there
    SwitchBeforeResult,
};

// Runs `act` in a child on `data`; with killAt > 0 the child is killed just before its killAt-th
// file system call (counted from the start of the act's own steps). The number of calls made when
// it was not killed, or -1 when it was.
int RunChild(const fs::path& data, Act act, int killAt) {
    pid_t pid = ::fork();
    if (pid == 0) {
        Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
        std::atomic<int> ops{0};  // the save writer's thread counts too
        auto count = [&] {
            FileUtil::SetFaultHook([&](FileOp, const fs::path&) {
                if (++ops == killAt) ::kill(::getpid(), SIGKILL);
                return 0;
            });
        };
        ChildGame game(data);
        if (act == Act::Restart) count();
        game.Start();
        if (act == Act::Prepare) {
            const auto& tasks = Pelloran::StageCache::GetOrLoad(1);
            Support::SetPosition(1, 0, int(tasks.at(0).task->levelFiles.size()) - 1);
            Mivaro::UserData::Instance().Save();
        }
        game.OpenLevel();
        auto missing = game.Missing();
        if (act == Act::Prepare) {
            if (missing.size() < 2) ::_exit(204);
            for (size_t i = 0; i + 1 < missing.size(); ++i) game.Type(missing[i]);
        } else if (act == Act::Finish) {
            if (missing.size() != 1) ::_exit(205);
            count();
            game.Type(missing[0]);
            game.Run(120);  // the result opens after half a second and saves
        } else if (act == Act::SwitchBeforeResult) {
            if (missing.size() != 1) ::_exit(205);
            game.Type(missing[0]);
            game.Run(5);
            auto* sound = Quarnell::SoundManager::Instance();
            if (!sound) ::_exit(206);
            sound->SetSoundTypeOnOff(Quarnell::SoundType::SoundEffect,
                                     !Mivaro::UserData::Instance().setting.enable_se);
            game.Run(5);  // still before the result
            Mivaro::UserData::FlushSaves();
            ::_exit(0);
        }
        game.Run(10);
        Mivaro::UserData::FlushSaves();
        ::_exit(std::min(ops.load(), 199));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 200) << "the child failed with status " << status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

void CopyDir(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// What a fresh start reads from a data directory: the position, the coins, and how many words of
// the level are found in its saved progress (-1: none saved).
struct Disk {
    int area = 0, task = 0, stage = 0, coins = 0, found = -1;
    auto Key() const { return std::tuple(area, task, stage, coins, found); }
    std::string Text() const {
        return "position " + std::to_string(area) + "-" + std::to_string(task) + "-" + std::to_string(stage) +
               ", coins " + std::to_string(coins) + ", words found " + std::to_string(found);
    }
};

}  // namespace

class LevelEndCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
        previous = Platform::OsBridge::WritablePath();
    }
    void TearDown() override {
        // The children's own scratch directories (they end without tidying up).
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec))
            if (e.path().filename().string().rfind("wi-level-end-child-", 0) == 0) fs::remove_all(e.path(), ec);
        Mivaro::UserData::Reload();
        Platform::OsBridge::SetWritablePath(previous);
        Engine::Log::SetSink(nullptr);
    }
    // Reads a copy of `data` as the next start would (the save file brought back, a cut-off
    // progress file recovered), leaving `data` itself for the next kill.
    Disk Read(const fs::path& data) {
        const fs::path check = dir / "check";
        CopyDir(data, check);
        Platform::OsBridge::SetWritablePath(check);
        Mivaro::UserData::Reload();
        Mivaro::UserData::Restore();
        const auto& user = Mivaro::UserData::Instance();
        Disk d{user.stage.current_area_id, user.stage.current_task, user.stage.current_stage_index,
               user.currency.virtual_currency, -1};
        Pelloran::LevelProgressStore store(check);
        if (auto record = store.Restore(*level)) d.found = int(record->foundWords.size());
        Mivaro::UserData::Reload();
        return d;
    }
    // The two states the disk may hold: the level one word short, or the level completed.
    void ExpectBeforeOrAfter(const Disk& d, const std::string& trial) {
        const bool isBefore = d.Key() == before.Key();
        // The completed level's entry may wait behind the save of the new position for a moment:
        // it is another level's then, never played again, and pays nothing.
        const bool isAfter = std::tuple(d.area, d.task, d.stage, d.coins) ==
                             std::tuple(after.area, after.task, after.stage, after.coins);
        EXPECT_TRUE(isBefore || isAfter) << trial << ": " << d.Text() << "; before the last word "
                                         << before.Text() << ", completed " << after.Text();
        ++trials;
    }

    Support::TempDir dir{"wi-level-end"};
    fs::path previous;
    std::shared_ptr<Pelloran::LevelData> level;
    Disk before, after;
    int trials = 0;
};

TEST_F(LevelEndCrashTest, AKillAtEveryStepOfTheLastWordLosesNothingAndPaysOnce) {
    Support::ScopedAssetRoot assets(Support::ShippedAssets());
    const fs::path base = dir / "base", state = dir / "state", again = dir / "again";
    fs::create_directories(base);
    ASSERT_GE(RunChild(base, Act::Prepare, 0), 0);

    Pelloran::StageCache::Clear();
    const auto& task = Pelloran::StageCache::GetOrLoad(1).at(0);
    ASSERT_FALSE(task.task->LevelDatas.empty());
    level = task.task->LevelDatas.back();
    ASSERT_TRUE(level);
    before = Read(base);
    ASSERT_EQ(before.found, int(level->Words().size()) - 1) << "prepared one word short: " << before.Text();

    CopyDir(base, state);
    const int steps = RunChild(state, Act::Finish, 0);
    after = Read(state);
    ASSERT_GT(steps, 5) << "the last word and the result reach the disk through the file layer";
    ASSERT_EQ(std::tuple(after.area, after.task, after.stage), std::tuple(1, 1, 0)) << after.Text();
    ASSERT_GT(after.coins, before.coins) << "the task's prize is paid";
    EXPECT_EQ(after.found, -1) << "the completed level's progress is gone in the end";

    std::set<std::tuple<int, int, int, int, int>> seen;
    int restartKills = 0, wholeRuns = 0;
    for (int k = 1; k <= steps; ++k) {
        CopyDir(base, state);
        // The writer's thread may merge two saves of a file: a run can make fewer calls than the
        // first, and then ends whole. Its state is judged all the same.
        if (RunChild(state, Act::Finish, k) >= 0) ++wholeRuns;
        const Disk d = Read(state);
        ExpectBeforeOrAfter(d, "kill " + std::to_string(k));
        if (!seen.insert(d.Key()).second) continue;  // a state already taken through its restart
        // The next start, killed before each of its own calls.
        CopyDir(state, again);
        const int restartSteps = RunChild(again, Act::Restart, 0);
        ASSERT_GT(restartSteps, 0);
        ExpectBeforeOrAfter(Read(again), "kill " + std::to_string(k) + ", then a whole start");
        for (int j = 1; j <= restartSteps; ++j) {
            CopyDir(state, again);
            if (RunChild(again, Act::Restart, j) >= 0) ++wholeRuns;
            ExpectBeforeOrAfter(Read(again), "kill " + std::to_string(k) + ", then " + std::to_string(j));
            ++restartKills;
        }
    }
    EXPECT_LT(wholeRuns, trials / 2) << "most trials are killed where they were meant to be";
    std::cout << "[level end crash test] " << trials << " states read (" << steps << " steps of the last word and "
              << "the result, " << seen.size() << " distinct states, " << restartKills
              << " kills of the next start): each one word short or completed, the prize paid once\n";
}

TEST_F(LevelEndCrashTest, ASaveOfItsOwnBeforeTheResultWritesNoCoinsWithoutTheirPosition) {
    Support::ScopedAssetRoot assets(Support::ShippedAssets());
    const fs::path base = dir / "base", state = dir / "state";
    fs::create_directories(base);
    ASSERT_GE(RunChild(base, Act::Prepare, 0), 0);
    Pelloran::StageCache::Clear();
    level = Pelloran::StageCache::GetOrLoad(1).at(0).task->LevelDatas.back();
    ASSERT_TRUE(level);
    before = Read(base);
    ASSERT_EQ(before.found, int(level->Words().size()) - 1) << before.Text();

    // The game ends after the switch's save and before the result: a start then finds the level
    // one word short with the coins it had, so the prize is paid once, when it is found again.
    CopyDir(base, state);
    ASSERT_EQ(RunChild(state, Act::SwitchBeforeResult, 0), 0);
    const Disk d = Read(state);
    EXPECT_EQ(d.Key(), before.Key()) << d.Text() << "; before the last word " << before.Text();

    // A finished result afterwards saves the position and the coins together.
    CopyDir(base, state);
    ASSERT_GE(RunChild(state, Act::Finish, 0), 0);
    after = Read(state);
    EXPECT_EQ(std::tuple(after.area, after.task, after.stage), std::tuple(1, 1, 0)) << after.Text();
    EXPECT_GT(after.coins, before.coins) << after.Text();
}
