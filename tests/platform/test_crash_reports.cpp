/*
 * Crashes a second copy of this test program on purpose and examines what it leaves behind. The
 * parent passes a directory and a way to crash through environment variables; a static initializer
 * in the child sees them, turns collection on and crashes before main. The parent waits for it,
 * then checks the signal that ended it, the report in the crash directory and the message on its
 * standard error. Other tests switch collection on and off inside the parent to check handler
 * restoration and failure to start.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "platform/CrashReporter.h"
#include "support/PlatformTestEnv.h"

extern char** environ;

namespace {

// The crashing child is this test program started again with these variables: it switches
// collection on (unless told "off-...") and crashes as told, before any test runs.
constexpr const char* kChildDir = "WI_CRASH_CHILD_DIR";
constexpr const char* kChildHow = "WI_CRASH_CHILD_HOW";
constexpr const char* kChildVersion = "9.8.7-test";

// Both globals are volatile so the optimizer can neither drop the frames of Overflow nor assume
// how deep the recursion goes.
volatile char g_sink;
volatile bool g_deeper = true;

// Each call uses at least 512 bytes, so a stack of 8 MiB is gone in fewer than 16,384 calls.
// Reading frame after the recursive call keeps that call from becoming a jump that reuses one
// frame.
void Overflow(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    if (g_deeper) Overflow(depth + 1);
    g_sink = frame[0];
}

// Reaching the _exit at the end means the name was unknown or the signal did not kill. The parent
// then sees a normal exit, not a death by signal, and its assertion fails.
[[noreturn]] void Crash(const std::string& how) {
    if (how == "segv" || how == "off-segv") {
        // A page mapped without access gives a real fault on a valid mapping. Writing through a
        // null pointer would be undefined behaviour, which the compiler may remove or turn into
        // another trap.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile char*>(page) = 1;
    } else if (how == "stack") {
        Overflow(0);
    } else if (how == "abort") {
        std::abort();
    } else if (how == "ill") {
#if defined(__x86_64__) || defined(__i386__)
        // On x86 this is an illegal instruction and gives SIGILL; elsewhere the trap may raise a
        // different signal, hence the explicit raise.
        __builtin_trap();
#else
        ::raise(SIGILL);
#endif
    } else if (how == "fpe") {
        ::raise(SIGFPE);
    } else if (how == "bus") {
        ::raise(SIGBUS);
    }
    ::_exit(3);
}

// Initialized before main, so the child never gets as far as running tests. In an ordinary run the
// variables are absent and this is just false; in the child Crash does not return.
const bool kRunAsCrashingChild = [] {
    const char* dir = std::getenv(kChildDir);
    const char* how = std::getenv(kChildHow);
    if (!dir || !how) return false;
    // No core file for a crash we asked for.
    ::prctl(PR_SET_DUMPABLE, 0);
    // Zero for both the soft and the hard limit. The limit alone is not enough, since Linux does
    // not enforce it for cores piped to a program; the dumpable flag covers those.
    struct rlimit none {};
    ::setrlimit(RLIMIT_CORE, &none);
    Platform::OsBridge::SetWritablePath(dir);
    Platform::CrashReporter::SetVersion(kChildVersion);
    // The "off-" prefix skips the enabling call altogether. If enabling fails, the child exits
    // with 4, which the parent prints as raw wait status 1024 (4 times 256); the 3 from Crash
    // would show as 768.
    if (std::string(how).rfind("off-", 0) != 0 && !Platform::CrashReporter::SetCollectionEnabled(true)) ::_exit(4);
    Crash(how);
}();

}  // namespace

class CrashReportTest : public PlatformTest {
protected:
    // Runs the crashing child; its wait status.
    int RunChild(const std::string& how, pid_t& pid) {
        // An inherited ASAN_OPTIONS is left out because a second entry of the same name would make
        // it uncertain which one the child reads.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
        env.push_back(std::string(kChildDir) + "=" + data.string());
        env.push_back(std::string(kChildHow) + "=" + how);
        // Under the address sanitizer the child's fatal signals are ours, not the sanitizer's.
        env.emplace_back(
            "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:"
            "detect_leaks=0");
        // Built once env is complete: adding to env could move its strings and leave these
        // pointers dangling. The null entry ends the array, as posix_spawn requires.
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = fs::read_symlink("/proc/self/exe").string();
        char* argv[] = {exe.data(), nullptr};
        // The child's standard error, for what it tells the player.
        posix_spawn_file_actions_t files;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_addopen(&files, STDERR_FILENO, ChildStderr().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned = ::posix_spawn(&pid, exe.c_str(), &files, nullptr, argv, envp.data());
        ::posix_spawn_file_actions_destroy(&files);
        // With glibc's macros -1 does not count as killed by a signal, so a failed spawn stops the
        // callers at their WIFSIGNALED assertion.
        if (spawned != 0) return -1;
        int status = 0;
        // A signal arriving in the parent can interrupt the wait, so it is retried; otherwise
        // status could be read before the child has ended.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
    fs::path ChildStderr() const { return dir / "child-stderr.txt"; }
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code given, a missing directory yields an empty list instead of an
        // exception, which the test without collection can meet.
        for (const auto& e : fs::directory_iterator(data / Platform::CrashReporter::CRASH_DIR, ec))
            out.push_back(e.path());
        return out;
    }
};

TEST_F(CrashReportTest, AFatalSignalLeavesAReportAndStillKills) {
    struct Case {
        const char* how;
        int signal;
        const char* name;
    };
    // The stack case shares SIGSEGV with the first but asks more of the reporter: its handler
    // cannot run on the exhausted stack and needs an alternate one.
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"}, {"stack", SIGSEGV, "SIGSEGV"}, {"abort", SIGABRT, "SIGABRT"},
        {"ill", SIGILL, "SIGILL"},    {"fpe", SIGFPE, "SIGFPE"},     {"bus", SIGBUS, "SIGBUS"},
    };
    const std::regex fileName(R"(crash-(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z\.txt)");
    for (const auto& c : cases) {
        // Clears the previous case's report so that exactly one file belongs to this crash.
        fs::remove_all(data / Platform::CrashReporter::CRASH_DIR);
        using namespace std::chrono;
        const auto before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
        pid_t pid = 0;
        int status = RunChild(c.how, pid);
        const auto after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
        ASSERT_TRUE(WIFSIGNALED(status)) << c.how << ": exit status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.how;

        auto reports = Reports();
        ASSERT_EQ(reports.size(), 1u) << c.how;
        std::smatch m;
        const std::string name = reports[0].filename().string();
        ASSERT_TRUE(std::regex_match(name, m, fileName)) << name;
        // Rebuilds the punctuated time from the file name, so T030405Z becomes T03:04:05Z. The
        // fields have fixed width and run from year to second, so plain string comparison orders
        // them by time. The parent's clock readings around the child bound the stamp, and the
        // report's own time line must match it.
        const std::string stamp = m[1].str() + "-" + m[2].str() + "-" + m[3].str() + "T" + m[4].str() + ":" +
                                  m[5].str() + ":" + m[6].str() + "Z";
        EXPECT_TRUE(stamp >= Platform::WallClock::FormatUtc(before) && stamp <= Platform::WallClock::FormatUtc(after))
            << stamp;

        const std::string text = ReadText(reports[0]);
        EXPECT_NE(text.find("signal: " + std::to_string(c.signal) + " " + c.name + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("time: " + stamp + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("version: ") + kChildVersion + "\n"), std::string::npos) << text;
        // The pid must be that of the crashed child, which posix_spawn handed back, not the
        // parent's.
        EXPECT_NE(text.find("pid: " + std::to_string(pid) + "\n"), std::string::npos) << text;
        auto trace = text.find("backtrace:\n");
        ASSERT_NE(trace, std::string::npos) << text;
        // Frames of this program, symbolised by backtrace_symbols_fd.
        EXPECT_NE(text.find("test_platform", trace), std::string::npos) << text;
        // The terminal is told where the report is.
        EXPECT_NE(ReadText(ChildStderr()).find(std::string("wordisland: crashed (") + c.name + "); the crash report is " +
                                              reports[0].string() + "\n"),
                  std::string::npos)
            << ReadText(ChildStderr());
    }
}

TEST_F(CrashReportTest, WithoutCollectionThereIsNoReport) {
    pid_t pid = 0;
    int status = RunChild("off-segv", pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // The crash itself must be unchanged, so an empty directory cannot be explained by a child
    // that never crashed.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CrashReportTest, SwitchingOffRestoresThePreviousHandlers) {
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    struct sigaction before[5], during[5], afterwards[5];
    // A null new action makes sigaction read the current handler without changing it.
    for (int i = 0; i < 5; ++i) ::sigaction(signals[i], nullptr, &before[i]);
    ASSERT_TRUE(Platform::CrashReporter::SetCollectionEnabled(true));
    EXPECT_TRUE(Platform::CrashReporter::IsCollecting());
    EXPECT_TRUE(fs::is_directory(data / Platform::CrashReporter::CRASH_DIR));
    for (int i = 0; i < 5; ++i) ::sigaction(signals[i], nullptr, &during[i]);
    ASSERT_TRUE(Platform::CrashReporter::SetCollectionEnabled(false));
    EXPECT_FALSE(Platform::CrashReporter::IsCollecting());
    for (int i = 0; i < 5; ++i) {
        ::sigaction(signals[i], nullptr, &afterwards[i]);
        // On Linux sa_sigaction shares storage with sa_handler, so this comparison also works when
        // the earlier handler was the default one.
        EXPECT_NE(during[i].sa_sigaction, before[i].sa_sigaction) << signals[i];
        EXPECT_EQ(afterwards[i].sa_sigaction, before[i].sa_sigaction) << signals[i];
    }
}

TEST_F(CrashReportTest, NoDataDirectoryMeansNoCollection) {
    fs::remove_all(data);
    // A plain file in place of the directory blocks creation of anything beneath it even for root,
    // which removing write permission would not.
    WriteText(data, "a file where the directory should be");
    log.clear();
    EXPECT_FALSE(Platform::CrashReporter::SetCollectionEnabled(true));
    EXPECT_FALSE(Platform::CrashReporter::IsCollecting());
    // The log was cleared just before, so this counts exactly one message from the refused
    // attempt.
    EXPECT_EQ(log.size(), 1u);
}
