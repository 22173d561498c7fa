/*
 * Checks that one process at a time can hold a data directory, with forked children playing the
 * second copy of the game. The parent acquires, children try the same and another directory, and
 * after Release a child succeeds where it was refused before.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CoreTestEnv.h"
#include "core/InstanceLock.h"

using Mivaro::InstanceLock;

class InstanceLockTest : public CoreTest {
protected:
    // The lock is given up before the base fixture lets go of the directory that holds the lock
    // file.
    void TearDown() override {
        InstanceLock::Release();
        CoreTest::TearDown();
    }
    // What a second copy of the game gets: Acquire in another process.
    static InstanceLock::Result AcquireInAnotherProcess(const fs::path& data) {
        pid_t pid = ::fork();
        // The result travels as the exit status, so its values must fit into 8 bits. _exit skips
        // the atexit handlers and static destructors that the child inherited from the test
        // process.
        if (pid == 0) ::_exit(static_cast<int>(InstanceLock::Acquire(data)));
        int status = 0;
        ::waitpid(pid, &status, 0);
        return static_cast<InstanceLock::Result>(WEXITSTATUS(status));
    }
};

TEST_F(InstanceLockTest, OneCopyPerDataDirectory) {
    const fs::path data = dirs->data();
    ::chmod(data.c_str(), 0755);
    // The directory was just set to 0755, so the 0700 found below must come from Acquire.
    ASSERT_EQ(InstanceLock::Acquire(data), InstanceLock::Result::Held);
    EXPECT_TRUE(fs::exists(data / InstanceLock::FILE_NAME));
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the game's own data directory is tightened";

    EXPECT_EQ(AcquireInAnotherProcess(data), InstanceLock::Result::AlreadyRunning);
    fs::create_directories(dir / "other");
    EXPECT_EQ(AcquireInAnotherProcess(dir / "other"), InstanceLock::Result::Held) << "another directory is free";

    InstanceLock::Release();
    EXPECT_EQ(AcquireInAnotherProcess(data), InstanceLock::Result::Held) << "the lock goes with its holder";
}

TEST_F(InstanceLockTest, NoLockFileIsNotARefusal) {
    std::string why;
    // The parent directory does not exist, so no lock file can be made. This has its own result,
    // so a caller can tell it from a game already running.
    EXPECT_EQ(InstanceLock::Acquire(dir / "missing" / "deeper", &why), InstanceLock::Result::Unavailable);
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
}
