// A game saving in a loop is killed before each system call of the save sequence in turn (and,
// from every state that leaves, again before each call of the next start's recovery); after
// each kill a fresh start loads the newest complete progress.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "CoreTestEnv.h"
#include "core/FileUtil.h"

using Mivaro::FileOp;
using Mivaro::FileUtil;
using Mivaro::UserData;

namespace {

struct GameRun {
    bool killed = false;
    int ops = 0;                   // system calls made, when it was not killed
    std::vector<int> completed;    // balances of the saves that returned true, in order
};

// A child process starts as the game does (Restore, then the record), then saves `saves` times,
// one more coin each time. With killAt > 0 it is killed with SIGKILL just before its killAt-th
// file system call.
GameRun RunGame(const fs::path& data, int saves, int killAt) {
    int fds[2];
    if (::pipe(fds) != 0) ADD_FAILURE() << "pipe";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
        Platform::OsBridge::SetWritablePath(data);
        int ops = 0;
        FileUtil::SetFaultHook([&](FileOp, const fs::path&) {
            if (++ops == killAt) ::kill(::getpid(), SIGKILL);
            return 0;
        });
        UserData::Reload();
        UserData::Restore();
        auto& d = UserData::Instance();
        for (int i = 0; i < saves; ++i) {
            d.currency.AddVirtualCurrency(1);
            int v = d.currency.virtual_currency;
            if (d.Save() && ::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(200);
        }
        ::_exit(std::min(ops, 199));
    }
    ::close(fds[1]);
    GameRun run;
    int v;
    while (::read(fds[0], &v, sizeof v) == sizeof v) run.completed.push_back(v);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.ops = WEXITSTATUS(status);
    return run;
}

void CopyDir(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) fs::copy(e.path(), to / e.path().filename());
}

}  // namespace

class UserDataCrashTest : public CoreTest {
protected:
    // What a fresh start (Restore, then Load) gives on a copy of `data`, so the state itself is
    // left for the next kill.
    int BalanceAfterRestart(const fs::path& data) {
        const fs::path check = dir / "check";
        CopyDir(data, check);
        Platform::OsBridge::SetWritablePath(check);
        UserData::Reload();
        UserData::Restore();
        int v = UserData::Instance().currency.virtual_currency;
        UserData::Reload();
        Platform::OsBridge::SetWritablePath(dirs->data());
        return v;
    }
    // The balance after a kill must be the last completed save's, or the one being written.
    int ExpectNewestComplete(const fs::path& data, int lastCompleted, const std::string& trial) {
        int v = BalanceAfterRestart(data);
        EXPECT_GE(v, lastCompleted) << trial << ": older than the last completed save";
        EXPECT_LE(v, lastCompleted + 1) << trial;
        ++trials;
        return v;
    }
    int trials = 0;
};

TEST_F(UserDataCrashTest, AKillAtEveryStepLosesNoCompletedSave) {
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    const fs::path base = dir / "base", state = dir / "state", again = dir / "again";
    constexpr int kSaves = 3;
    // Start with nothing on disk, so the first save, the first rotation and the steady state are
    // all cut.
    fs::create_directories(base);
    GameRun dry = RunGame(base, kSaves, 0);
    ASSERT_FALSE(dry.killed);
    ASSERT_EQ(dry.completed, (std::vector<int>{1, 2, 3}));
    ASSERT_GT(dry.ops, kSaves * 8) << "every save makes its calls through the file layer";
    fs::remove_all(base);
    fs::create_directories(base);

    int secondKills = 0;
    for (int k = 1; k <= dry.ops; ++k) {
        CopyDir(base, state);
        GameRun run = RunGame(state, kSaves, k);
        ASSERT_TRUE(run.killed) << "kill " << k;
        const int last = run.completed.empty() ? 0 : run.completed.back();
        // What a restart gives from here (perhaps the save that was being written) is the
        // progress the next start must not fall behind.
        const int restarted = ExpectNewestComplete(state, last, "kill " + std::to_string(k));

        // The next start, killed before each of its own calls (recovery and its first save).
        CopyDir(state, again);
        GameRun next = RunGame(again, 1, 0);
        for (int j = 1; j <= next.ops; ++j) {
            CopyDir(state, again);
            GameRun second = RunGame(again, 1, j);
            ASSERT_TRUE(second.killed) << "kill " << k << ", then " << j;
            const int last2 = second.completed.empty() ? restarted : second.completed.back();
            ExpectNewestComplete(again, last2, "kill " + std::to_string(k) + ", then " + std::to_string(j));
            ++secondKills;
        }
    }
    std::cout << "[crash test] " << trials << " kill trials (" << dry.ops << " steps of " << kSaves
              << " saves, then " << secondKills << " kills of the next start): all loaded the newest complete save\n";
}
