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
#include <system_error>

#include "engine/Log.h"
#include "platform/UserDirs.h"
#include "platform/WallClock.h"

namespace Platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Everything the handler reads is prepared when collection is switched on.
struct sigaction g_previous[kSignalCount];
char g_dir[4096];
char g_version[64] = "unknown";
std::atomic<bool> g_installed{false};
std::atomic<bool> g_handling{false};
// A stack of its own, so a stack overflow can still be reported.
alignas(16) char g_altStack[64 * 1024];

// Bounded text building without the C library's formatting.
struct Buffer {
    char* data;
    size_t cap;
    size_t len = 0;
    void Add(const char* s) {
        while (*s && len + 1 < cap) data[len++] = *s++;
        data[len] = '\0';
    }
    void AddNumber(int64_t v, int width = 0) {
        char digits[24];
        int n = 0;
        bool negative = v < 0;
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

void WriteAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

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

void WriteReport(int sig) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const UtcTime t = SplitUtc(int64_t(now.tv_sec));

    char path[sizeof g_dir + 64];
    int fd = -1;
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
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
    WriteAll(fd, b.data, b.len);
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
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
    struct sigaction previous {};
    if (i >= 0) previous = g_previous[i];
    ::sigaction(sig, &previous, nullptr);
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(sig, info, context);
        } else {
            previous.sa_handler(sig);
        }
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    errno = errnoBefore;
    // Blocked while we run: delivered, with the default action, as the handler returns.
    ::raise(sig);
}

}  // namespace

bool CrashReporter::SetCollectionEnabled(bool enabled) {
    if (!enabled) {
        if (g_installed.exchange(false))
            for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
        return true;
    }
    if (g_installed) return true;

    std::error_code ec;
    auto dir = UserDirs::State() / CRASH_DIR;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Engine::Log::Error("crash reports: cannot create " + dir.string());
        return false;
    }
    ::chmod(dir.c_str(), 0700);
    const std::string text = dir.string();
    if (text.size() + 1 > sizeof g_dir) {
        Engine::Log::Error("crash reports: the data directory path is too long");
        return false;
    }
    std::memcpy(g_dir, text.c_str(), text.size() + 1);

    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frames[4];
    (void)::backtrace(frames, 4);

    stack_t current {};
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

void CrashReporter::SetVersion(const std::string& version) {
    size_t n = std::min(version.size(), sizeof g_version - 1);
    std::memcpy(g_version, version.data(), n);
    g_version[n] = '\0';
}

}  // namespace Platform
