// The player record saved off the main thread: saves keep their order and the newest wins, the
// record's text is the one of the moment the save was asked for, readers and the end of the
// process wait for what is queued, and a failed write is reported.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestEnv.h"
#include "core/FileUtil.h"
#include "core/MasterDataLoader.h"
#include "core/SaveWriter.h"
#include "core/StorageNotices.h"

using Mivaro::FileOp;
using Mivaro::FileUtil;
using Mivaro::SaveWriter;
using Mivaro::StorageNoticeKind;
using Mivaro::StorageNotices;
using Mivaro::UserData;

namespace {

// Holds the writer inside its first write of a ".tmp" until opened, so that what the main thread
// does meanwhile meets a write in progress, whatever the timing.
class Gate {
public:
    // The fault hook's part: counts the ".tmp" writes and holds the first one.
    int OnFileCall(FileOp op, const fs::path& path) {
        if (op != FileOp::Create || path.extension() != ".tmp") return 0;
        std::unique_lock lock(_mutex);
        if (++_tmpWrites == 1) {
            _held = true;
            _changed.notify_all();
            _changed.wait(lock, [&] { return _open; });
        }
        return 0;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _held; });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    int TmpWrites() {
        std::lock_guard lock(_mutex);
        return _tmpWrites;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _tmpWrites = 0;
    bool _held = false, _open = false;
};

class SaveWriterTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        StorageNotices::Reset();
        Engine::Log::SetSink([this](Engine::LogLevel level, const std::string& m) {
            std::lock_guard lock(logMutex);
            if (level >= Engine::LogLevel::Warning) log += m + "\n";
        });
    }
    void TearDown() override {
        UserData::FlushSaves();
        FileUtil::SetFaultHook(nullptr);
        StorageNotices::Reset();
        CoreTest::TearDown();
    }
    void HoldWrites(Gate& gate) {
        FileUtil::SetFaultHook([&gate](FileOp op, const fs::path& p) { return gate.OnFileCall(op, p); });
    }
    // The coins in a save file, read straight from disk (no flush): -1 when it cannot be read.
    static int CoinsOnDisk(const std::string& path) {
        if (!fs::exists(path)) return -1;
        auto r = UserData::FromJson(Mivaro::MasterDataLoader::Decode(ReadFile(path)));
        return r ? r->currency.virtual_currency : -1;
    }
    std::string Log() {
        std::lock_guard lock(logMutex);
        return log;
    }
    std::mutex logMutex;
    std::string log;
};

}  // namespace

TEST_F(SaveWriterTest, QuickSavesLeaveTheLatestAndAQueuedSaveGivesWayToANewerOne) {
    auto& d = UserData::Instance();
    Gate gate;
    HoldWrites(gate);
    d.currency.AddVirtualCurrency(1);
    d.SaveInBackground();  // 1: being written, held at its ".tmp"
    gate.WaitUntilHeld();
    d.currency.AddVirtualCurrency(1);
    d.SaveInBackground();  // 2: queued behind it
    EXPECT_TRUE(SaveWriter::Pending(SavePath()));
    d.currency.AddVirtualCurrency(1);
    d.SaveInBackground();  // 3: replaces 2
    gate.Open();
    UserData::FlushSaves();
    EXPECT_FALSE(SaveWriter::Pending(SavePath()));
    EXPECT_EQ(gate.TmpWrites(), 2) << "the replaced save is never written";
    EXPECT_EQ(CoinsOnDisk(SavePath()), 3);
    EXPECT_EQ(CoinsOnDisk(UserData::BackupSavePath(SavePath())), 1) << "the file before it became the backup";
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_TRUE(SaveWriter::LastSucceeded(SavePath()));

    // A save that waits lands after what was queued before it.
    d.currency.AddVirtualCurrency(1);
    d.SaveInBackground();
    d.currency.AddVirtualCurrency(1);
    EXPECT_TRUE(d.Save());
    EXPECT_EQ(CoinsOnDisk(SavePath()), 5);
    EXPECT_EQ(Log(), "") << "nothing went wrong";
}

TEST_F(SaveWriterTest, TheSavedRecordIsTheOneOfTheMomentTheSaveWasAskedFor) {
    auto& d = UserData::Instance();
    Gate gate;
    HoldWrites(gate);
    d.currency.AddVirtualCurrency(1);
    d.SaveInBackground();
    gate.WaitUntilHeld();
    d.currency.AddVirtualCurrency(6);
    d.stage.current_task = 2;
    d.SaveInBackground();
    // The live record goes on changing while the writer has not even started on it.
    d.currency.AddVirtualCurrency(100);
    d.stage.current_task = 3;
    gate.Open();
    UserData::FlushSaves();
    auto saved = UserData::ReadSaveFile(SavePath());
    ASSERT_EQ(saved.status, UserData::ReadResult::Status::Ok) << saved.error;
    EXPECT_EQ(saved.record->currency.virtual_currency, 7);
    EXPECT_EQ(saved.record->stage.current_task, 2);
}

TEST_F(SaveWriterTest, ReadingTheFileBackWaitsForTheQueuedSave) {
    struct Case {
        const char* name;
        std::function<int()> coinsReadBack;
    };
    const Case cases[] = {
        {"ReadSaveFile", [&] { return UserData::ReadSaveFile(SavePath()).record->currency.virtual_currency; }},
        {"Reload and Instance",
         [&] {
             UserData::Reload();
             return UserData::Instance().currency.virtual_currency;
         }},
        {"Load", [&] { return UserData::Load()->currency.virtual_currency; }},
    };
    int coins = 0;
    for (const Case& c : cases) {
        auto& d = UserData::Instance();
        ASSERT_TRUE(d.Save()) << c.name;  // a file to read, holding the coins before
        Gate gate;
        HoldWrites(gate);
        d.currency.AddVirtualCurrency(10);
        coins = d.currency.virtual_currency;
        d.SaveInBackground();
        gate.WaitUntilHeld();
        // Opened from another thread while the reader (on this one) waits, or before it reads:
        // either way the reader must see the new coins.
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            gate.Open();
        });
        EXPECT_EQ(c.coinsReadBack(), coins) << c.name;
        opener.join();
        UserData::FlushSaves();
        FileUtil::SetFaultHook(nullptr);
    }
}

TEST_F(SaveWriterTest, AFailedBackgroundSaveIsReportedAndTheNextOneTriesAgain) {
    struct Case {
        const char* name;
        FileOp failAt;
        int error;
    };
    const Case cases[] = {
        {"full disk", FileOp::Write, ENOSPC},
        {"read-only directory", FileOp::Create, EROFS},
        {"flush fails", FileOp::Sync, EIO},
        {"rename fails", FileOp::Rename, EIO},
    };
    for (const Case& c : cases) {
        StorageNotices::Reset();
        {
            std::lock_guard lock(logMutex);
            log.clear();
        }
        auto& d = UserData::Instance();
        ASSERT_TRUE(d.Save()) << c.name;
        const int before = d.currency.virtual_currency;
        FileUtil::SetFaultHook([&](FileOp op, const fs::path&) { return op == c.failAt ? c.error : 0; });
        d.currency.AddVirtualCurrency(5);
        d.SaveInBackground();
        UserData::FlushSaves();
        const std::string why = std::strerror(c.error);
        EXPECT_FALSE(SaveWriter::LastSucceeded(SavePath())) << c.name << ": not reported as a success";
        EXPECT_NE(Log().find("the progress could not be saved"), std::string::npos) << c.name << ": " << Log();
        EXPECT_NE(Log().find(why), std::string::npos) << c.name << ": the log has the reason: " << Log();
        auto notices = StorageNotices::TakeAll();
        ASSERT_EQ(notices.size(), 1u) << c.name << ": the player is told";
        EXPECT_EQ(notices[0].kind, StorageNoticeKind::SaveFailed) << c.name;
        EXPECT_NE(notices[0].detail.find(why), std::string::npos) << c.name << ": " << notices[0].detail;
        EXPECT_FALSE(fs::exists(SavePath() + ".tmp")) << c.name << ": no stray .tmp";
        EXPECT_EQ(CoinsOnDisk(SavePath()), before) << c.name << ": the last good save stays";
        EXPECT_EQ(d.currency.virtual_currency, before + 5) << c.name << ": the record in memory is kept";

        FileUtil::SetFaultHook(nullptr);
        d.SaveInBackground();
        UserData::FlushSaves();
        EXPECT_TRUE(SaveWriter::LastSucceeded(SavePath())) << c.name;
        EXPECT_EQ(CoinsOnDisk(SavePath()), before + 5) << c.name << ": the next save tries again";
    }
}

namespace {
std::atomic<bool> g_exiting{false};
constexpr const char* kChildDirVariable = "WI_SAVE_WRITER_CHILD_DIR";
}  // namespace

// Run only as the child of the test below, in a process of its own: queues a save whose write
// waits until the process is ending, notes whether the file is there yet, and returns from main
// at once (exit, not a kill).
TEST(SaveWriterChild, EndsWithASaveQueued) {
    const char* dir = std::getenv(kChildDirVariable);
    if (!dir) GTEST_SKIP() << "run by AProcessThatEndsWritesWhatIsQueuedFirst";
    Engine::Log::SetSink([](Engine::LogLevel, const std::string&) {});
    ASSERT_TRUE(Mivaro::Settings::LoadFromText(kTestSettings));
    Platform::OsBridge::SetWritablePath(fs::path(dir) / "data");
    FileUtil::SetFaultHook([](FileOp op, const fs::path&) {
        while (op == FileOp::Create && !g_exiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    });
    auto& d = UserData::Instance();
    d.currency.AddVirtualCurrency(9);
    d.SaveInBackground();
    // Runs before the writer is wound up, which was set up before this.
    std::atexit([] { g_exiting = true; });
    Support::WriteFile(fs::path(dir) / "before_exit", fs::exists(UserData::SavePath()) ? "written" : "queued");
    std::exit(0);
}

TEST_F(SaveWriterTest, AProcessThatEndsWritesWhatIsQueuedFirst) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kChildDirVariable, dir.c_str(), 1);
        ::execl("/proc/self/exe", "test_core", "--gtest_filter=SaveWriterChild.EndsWithASaveQueued", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A clean exit: no crash and, in the sanitizer build, nothing leaked by the winding up.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadText(dir / "before_exit"), "queued") << "the save was written before the child began to end";
    EXPECT_EQ(CoinsOnDisk(SavePath()), 9);
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
}

namespace {

// A job posted in order is never overtaken: a newer job for a file that waits ahead of it goes
// behind it instead of into the waiting one's place (a plain job's place is taken as before).
TEST(SaveWriterOrder, AJobPostedInOrderIsNotOvertakenByANewerJobForAFileAheadOfIt) {
    for (bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "in order" : "plain");
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
        std::vector<std::string> ran;
        auto job = [&](std::string name) {
            return [&, name] {
                std::lock_guard lock(mutex);
                ran.push_back(name);
                return true;
            };
        };
        // The writer is held in a first job, so the others queue behind it.
        SaveWriter::Post("hold", [&] {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return open; });
            return true;
        });
        SaveWriter::Post("save", job("older save"));
        if (inOrder)
            SaveWriter::PostInOrder("step", job("step"));
        else
            SaveWriter::Post("step", job("step"));
        SaveWriter::Post("save", job("newer save"));
        SaveWriter::Post("other", job("other"));
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
        SaveWriter::Flush();
        if (inOrder)
            EXPECT_EQ(ran, (std::vector<std::string>{"step", "newer save", "other"}));
        else
            EXPECT_EQ(ran, (std::vector<std::string>{"newer save", "step", "other"}));
    }
}

}  // namespace
