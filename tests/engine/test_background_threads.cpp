// The background jobs' owner: it stops and joins every job at exit, refuses jobs once the game is
// ending, and the main-thread queue drops what a job posts after it is shut.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/BackgroundThreads.h"
#include "engine/MainThread.h"

using Engine::BackgroundThreads;
using Engine::MainThread;
namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFileVariable = "WI_BACKGROUND_THREADS_CHILD_FILE";

class BackgroundThreadsTest : public ::testing::Test {
protected:
    void TearDown() override {
        BackgroundThreads::StopAndJoinAll();
        BackgroundThreads::Reopen();
        MainThread::Initialize();
        MainThread::Clear();
    }
};

// A job that runs until it is asked to stop, then posts to the main thread (as a loader's end
// does) and notes that it got there.
struct LoopingJob {
    std::atomic<bool> stop{false}, started{false}, finished{false};
    std::function<void()> Body() {
        return [this] {
            started = true;
            while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            MainThread::Post([] {});
            finished = true;
        };
    }
    std::function<void()> Stop() {
        return [this] { stop = true; };
    }
};

}  // namespace

TEST_F(BackgroundThreadsTest, StoppingAllAsksEachJobToStopAndJoinsItThenRefusesNewOnes) {
    LoopingJob a, b;
    ASSERT_TRUE(BackgroundThreads::Start(a.Body(), a.Stop()));
    ASSERT_TRUE(BackgroundThreads::Start(b.Body(), b.Stop()));
    while (!a.started || !b.started) std::this_thread::yield();
    EXPECT_EQ(BackgroundThreads::Running(), 2u);
    BackgroundThreads::StopAndJoinAll();
    // Joined: both bodies ran to their end before StopAndJoinAll returned.
    EXPECT_TRUE(a.finished);
    EXPECT_TRUE(b.finished);
    EXPECT_EQ(BackgroundThreads::Running(), 0u);

    bool ran = false;
    EXPECT_FALSE(BackgroundThreads::Start([&] { ran = true; }, nullptr));
    BackgroundThreads::StopAndJoinAll();  // again: nothing left, nothing breaks
    EXPECT_FALSE(ran);
}

TEST_F(BackgroundThreadsTest, AFinishedJobIsJoinedWhenTheNextStarts) {
    std::atomic<int> runs{0};
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(BackgroundThreads::Start([&] { ++runs; }, nullptr));
        while (runs <= i) std::this_thread::yield();
    }
    // Fifty jobs came and went; at most the last one still waits to be joined.
    EXPECT_LE(BackgroundThreads::Running(), 1u);
    BackgroundThreads::StopAndJoinAll();
    EXPECT_EQ(runs, 50);
}

TEST_F(BackgroundThreadsTest, APostAfterTheQueueIsShutIsDroppedAndInitializeOpensItAgain) {
    int runs = 0;
    MainThread::Post([&] { ++runs; });
    MainThread::Shutdown();
    EXPECT_FALSE(MainThread::IsOpen());
    EXPECT_EQ(MainThread::PendingCount(), 0u) << "what was pending is dropped";
    std::thread late([&] { MainThread::Post([&] { ++runs; }); });
    late.join();
    MainThread::RunPending();
    EXPECT_EQ(runs, 0);
    MainThread::Initialize();
    MainThread::Post([&] { ++runs; });
    MainThread::RunPending();
    EXPECT_EQ(runs, 1);
}

// Run by ARunningJobIsJoinedWhenTheProcessEnds in a fresh process: starts a job that only ends when
// asked, and returns from main with it running. The owner must stop and join it while the queue
// it posts to still stands; the job writes the file at its very end.
TEST(BackgroundThreadsChild, EndsWithAJobRunning) {
    const char* file = std::getenv(kChildFileVariable);
    if (!file) GTEST_SKIP() << "run by ARunningJobIsJoinedWhenTheProcessEnds";
    static LoopingJob job;
    const std::string path = file;
    ASSERT_TRUE(BackgroundThreads::Start(
        [body = job.Body(), path] {
            body();
            for (int i = 0; i < 100; ++i) MainThread::Post([] {});  // posts as the process ends
            std::ofstream(path) << "joined";
        },
        job.Stop()));
    while (!job.started) std::this_thread::yield();
}

TEST(BackgroundThreadsProcess, ARunningJobIsJoinedWhenTheProcessEnds) {
    const fs::path file = fs::temp_directory_path() / ("wi-background-threads-" + std::to_string(::getpid()));
    fs::remove(file);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kChildFileVariable, file.c_str(), 1);
        ::execl("/proc/self/exe", "test_engine", "--gtest_filter=BackgroundThreadsChild.EndsWithAJobRunning", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A clean exit: no crash and, in the sanitizer build, no use of a freed queue nor a leak.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(file);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "joined") << "the job was cut off instead of joined";
    fs::remove(file);
}
