/*
 * Gathers all that a crash report needs while the program is healthy, then writes the report from
 * inside a signal handler. SetCollectionEnabled fills the static buffers, trims old reports and
 * installs OnFatalSignal last, because a handler may run the moment it is installed. On a fatal
 * signal, WriteReport creates the file, WriteBacktrace fills its tail, and OnFatalSignal passes
 * the signal on. Code reached from the handler must keep to fixed buffers and plain system calls:
 * it may not allocate, lock or log, since the crash may have struck in the middle of any of these.
 */
#include "platform/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "platform/UserDirs.h"
#include "platform/WallClock.h"

namespace Platform {
namespace {

// g_previous shares this list's index: entry i there is the earlier action of signal i here.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Everything the handler reads is prepared when collection is switched on.
struct sigaction g_previous[kSignalCount];
char g_dir[4096];
char g_home[4096];  // written as "~" in the backtrace, so a report does not show the user's name
char g_version[64] = "unknown";
char g_symbols[64 * 1024];  // the backtrace's lines, read back before they are written
std::atomic<bool> g_installed{false};
// Set by the first fatal signal, so that a second one, from another thread or from a fault inside
// the report itself, skips the report and is only passed on.
std::atomic<bool> g_handling{false};
// A stack of its own, so a stack overflow can still be reported.
alignas(16) char g_altStack[64 * 1024];

// Bounded text building without the C library's formatting.
struct Buffer {
    // Memory of the caller, at least one byte long, since the terminator is written even when
    // nothing fits.
    char* data;
    size_t cap;
    size_t len = 0;
    // Text that does not fit is cut off silently; the last byte is kept for the terminator. With a
    // cap of 4, "crash" becomes "cra".
    void Add(const char* s) {
        while (*s && len + 1 < cap) data[len++] = *s++;
        data[len] = '\0';
    }
    // Digits are gathered last to first, then copied out backwards. Zeros fill up to the width,
    // which does not count the sign: 7 with width 2 is gathered as '7', '0' and comes out as "07".
    void AddNumber(int64_t v, int width = 0) {
        char digits[24];
        int n = 0;
        bool negative = v < 0;
        // Negating in unsigned arithmetic also holds for the smallest int64_t, which has no
        // positive counterpart in the signed type.
        uint64_t u = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
        do {
            digits[n++] = char('0' + u % 10);
            u /= 10;
        } while (u && n < 23);
        while (n < width && n < 23) digits[n++] = '0';
        if (negative && len + 1 < cap) data[len++] = '-';
        while (n > 0 && len + 1 < cap) data[len++] = digits[--n];
        data[len] = '\0';
    }
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
    }
    return "?";
}

// Carries on after short writes and interruptions. Any other failure drops the rest, as a crashing
// process has nobody to report it to.
void WriteAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

// The basic form, without "-" and ":", goes into file names. With a four-digit year it is 16
// characters: eight for the date, T, six for the time, Z.
void AddStamp(Buffer& b, const UtcTime& t, bool basic) {
    b.AddNumber(t.year, 4);
    if (!basic) b.Add("-");
    b.AddNumber(t.month, 2);
    if (!basic) b.Add("-");
    b.AddNumber(t.day, 2);
    b.Add("T");
    b.AddNumber(t.hour, 2);
    if (!basic) b.Add(":");
    b.AddNumber(t.minute, 2);
    if (!basic) b.Add(":");
    b.AddNumber(t.second, 2);
    b.Add("Z");
}

// The backtrace's lines name the program and its libraries by path: they go through a pipe and
// come back with the home directory written as "~".
void WriteBacktrace(int fd, void* const* frames, int count) {
    int pipeFds[2];
    // Nothing reads the pipe while the symbols are written into it, so a blocking write end would
    // hang the dying process once the pipe was full. Non-blocking, the excess is lost instead.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    ::backtrace_symbols_fd(frames, count, pipeFds[1]);
    ::close(pipeFds[1]);
    // With the write end closed, read answers 0 once the pipe is drained, which ends the loop.
    size_t len = 0;
    for (;;) {
        ssize_t n = ::read(pipeFds[0], g_symbols + len, sizeof g_symbols - len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        len += size_t(n);
        if (len == sizeof g_symbols) break;
    }
    ::close(pipeFds[0]);
    const size_t homeLen = std::strlen(g_home);
    size_t start = 0;
    // A match counts only where a path component ends: with the home "/home/me", "/home/me/game"
    // becomes "~/game" while "/home/me2" stays. A home of "" or "/" replaces nothing.
    for (size_t i = 0; i + homeLen <= len && homeLen > 1; ++i) {
        const bool boundary = i + homeLen == len || g_symbols[i + homeLen] == '/';
        if (boundary && std::memcmp(g_symbols + i, g_home, homeLen) == 0) {
            WriteAll(fd, g_symbols + start, i - start);
            WriteAll(fd, "~", 1);
            // The loop's own ++i adds the last step, so the scan resumes right behind the match,
            // where the next unwritten stretch starts.
            i += homeLen - 1;
            start = i + 1;
        }
    }
    WriteAll(fd, g_symbols + start, len - start);
}

void WriteReport(int sig) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const UtcTime t = SplitUtc(int64_t(now.tv_sec));

    // The 64 spare bytes cover the longest name: "/crash-" (7), the stamp (16), "-9" (2) and
    // ".txt" (4) make 29, plus the terminator.
    char path[sizeof g_dir + 64];
    int fd = -1;
    // Reports of the same second get the suffixes "-2" to "-9"; after nine taken names the report
    // is given up.
    for (int attempt = 1; attempt <= 9 && fd < 0; ++attempt) {
        Buffer p{path, sizeof path};
        p.Add(g_dir);
        p.Add("/crash-");
        AddStamp(p, t, true);
        if (attempt > 1) {
            p.Add("-");
            p.AddNumber(attempt);
        }
        p.Add(".txt");
        // O_EXCL makes an existing file or link fail with EEXIST, which leads to the next name;
        // other errors would recur under each name, so they end the attempt.
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return;
    }
    if (fd < 0) return;

    char text[512];
    Buffer b{text, sizeof text};
    b.Add("Word Island crash report\nsignal: ");
    b.AddNumber(sig);
    b.Add(" ");
    b.Add(SignalName(sig));
    b.Add("\ntime: ");
    AddStamp(b, t, false);
    b.Add("\nversion: ");
    b.Add(g_version);
    b.Add("\npid: ");
    b.AddNumber(int64_t(::getpid()));
    b.Add("\nbacktrace:\n");
    // The header goes out before the stack is walked, so it is in the file even if the unwinding
    // itself faults.
    WriteAll(fd, b.data, b.len);
    void* frames[64];
    int count = ::backtrace(frames, 64);
    WriteBacktrace(fd, frames, count);
    ::fsync(fd);
    ::close(fd);
    // The player who started the game from a terminal learns where the report is.
    char line[sizeof path + 96];
    Buffer l{line, sizeof line};
    l.Add("wordisland: crashed (");
    l.Add(SignalName(sig));
    l.Add("); the crash report is ");
    l.Add(path);
    l.Add("\n");
    WriteAll(STDERR_FILENO, l.data, l.len);
}

int IndexOf(int sig) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig) return i;
    return -1;
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    const int errnoBefore = errno;
    if (!g_handling.exchange(true)) WriteReport(sig);
    // Hand the signal to whoever handled it before us; by default that kills the process.
    int i = IndexOf(sig);
    // Zeroed, it means the default action, which then stands for a signal that is not in the list.
    struct sigaction previous {};
    if (i >= 0) previous = g_previous[i];
    ::sigaction(sig, &previous, nullptr);
    // SIG_DFL and SIG_IGN are markers, not functions, and must not be called. SA_SIGINFO tells
    // which of the two handler signatures the earlier one has.
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(sig, info, context);
        } else {
            previous.sa_handler(sig);
        }
    }
    // If the earlier handler returned, the default action is set so that the raise below ends the
    // process, even where the signal used to be ignored.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    errno = errnoBefore;
    // Blocked while we run: delivered, with the default action, as the handler returns.
    ::raise(sig);
}

// Keeps the newest `keep` reports of `dir` (their names sort by time) and removes the others.
void PruneReports(const std::filesystem::path& dir, int keep) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("crash-", 0) == 0 && name.size() > 4 && name.ends_with(".txt")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // Names are sorted oldest first, so the surplus is at the front: with 7 reports and keep 4,
    // the entries 0 to 2 go.
    for (size_t i = 0; i + size_t(std::max(keep, 0)) < names.size(); ++i) {
        // A report that cannot be removed costs a warning, not the start of the collection.
        try {
            Engine::FileUtil::Remove(dir / names[i]);
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("crash reports: ") + e.what());
        }
    }
}

}  // namespace

bool CrashReporter::SetCollectionEnabled(bool enabled) {
    if (!enabled) {
        // The exchange lets the earlier actions be restored once per installation; without one,
        // g_previous holds nothing valid to restore.
        if (g_installed.exchange(false))
            for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
        return true;
    }
    // Installing twice would store OnFatalSignal as its own predecessor in g_previous, and it
    // would then call itself.
    if (g_installed) return true;

    const auto state = UserDirs::State();
    if (state.empty()) {
        Engine::Log::Error("crash reports: there is no directory to keep them in");
        return false;
    }
    const auto dir = state / CRASH_DIR;
    // Never through a link, never another user's directory.
    if (!Engine::FileUtil::MakeOwnDirectory(dir)) {
        Engine::Log::Error("crash reports: cannot create " + dir.string());
        return false;
    }
    const std::string text = dir.string();
    const std::string home = UserDirs::Home().string();
    // The + 1 is for the terminator that both copies below include.
    if (text.size() + 1 > sizeof g_dir || home.size() + 1 > sizeof g_home) {
        Engine::Log::Error("crash reports: the data directory path is too long");
        return false;
    }
    std::memcpy(g_dir, text.c_str(), text.size() + 1);
    std::memcpy(g_home, home.c_str(), home.size() + 1);
    // One fewer than the limit, leaving room for the report this run may write.
    PruneReports(dir, MAX_REPORTS - 1);

    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frames[4];
    (void)::backtrace(frames, 4);

    stack_t current {};
    // An alternate stack that is already set up, by a library for instance, is left in place.
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours {};
        ours.ss_sp = g_altStack;
        ours.ss_size = sizeof g_altStack;
        ::sigaltstack(&ours, nullptr);
    }

    g_handling = false;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
    g_installed = true;
    return true;
}

bool CrashReporter::IsCollecting() { return g_installed; }

// May be called before or after collection starts, as the handler reads the buffer only when a
// crash happens.
void CrashReporter::SetVersion(const std::string& version) {
    size_t n = std::min(version.size(), sizeof g_version - 1);
    std::memcpy(g_version, version.data(), n);
    g_version[n] = '\0';
}

}  // namespace Platform
