/*
 * Sends messages to the terminal or a sink, and warnings and errors also to a record callback,
 * which LogFile uses to write a size-limited file. Log::Write decides on the terminal from two
 * atomics without locking, then runs the callbacks under g_mutex. That same mutex guards the sink,
 * the record and the open file.
 */
#include "engine/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/FileUtil.h"

namespace Engine {
namespace {
std::atomic<int> g_filter{int(LogLevel::Info)};
std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
std::function<void(LogLevel, const std::string&)> g_sink;
std::function<void(LogLevel, const std::string&)> g_record;
const char* kNames[] = {"info", "warning", "error"};

struct File {
    std::FILE* f = nullptr;
    size_t written = 0;
    size_t max = 0;
    bool full = false;
};
File g_file;  // guarded by g_mutex
}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    const bool terminal = g_enabled.load() && int(level) >= g_filter.load();
    // An info message nobody will show returns before the lock; a warning or error goes on,
    // because the record may still want it.
    if (!terminal && level == LogLevel::Info) return;
    // Held while the record and the sink run, and not recursive: neither callback may log or
    // replace a callback.
    std::lock_guard lock(g_mutex);
    if (level != LogLevel::Info && g_record) g_record(level, message);
    if (!terminal) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", kNames[int(level)], message.c_str());
}

void Log::SetFilter(LogLevel minimum) { g_filter = int(minimum); }
LogLevel Log::Filter() { return LogLevel(g_filter.load()); }
void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::Enabled() { return g_enabled.load(); }
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}
void Log::SetRecord(std::function<void(LogLevel, const std::string&)> record) {
    std::lock_guard lock(g_mutex);
    g_record = std::move(record);
}

bool LogFile::Open(const std::string& path, size_t maxBytes) {
    Close();
    // Each run starts a fresh log of its own: whatever has the name (a link planted there, a FIFO,
    // a file with other names) goes, and the new file is owner-only.
    std::FILE* f = nullptr;
    try {
        FileUtil::ClearAway(path);
        const int fd = FileUtil::OpenOwnFile(path, true);
        f = ::fdopen(fd, "a");
        // fdopen takes over the descriptor only when it succeeds.
        if (!f) ::close(fd);
    } catch (const std::exception&) {
        return false;
    }
    if (!f) return false;
    {
        // This scope ends before SetRecord, which locks the same mutex.
        std::lock_guard lock(g_mutex);
        g_file = File{f, 0, maxBytes, false};
    }
    // Runs under the log's lock.
    Log::SetRecord([](LogLevel level, const std::string& message) {
        if (!g_file.f || g_file.full) return;
        char stamp[32] = "";
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        if (gmtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::string line = std::string(stamp) + " [" + kNames[int(level)] + "] " + message + "\n";
        // With max 100 and 90 written, a 20-byte line would reach 110, so the note goes out in its
        // place and `full` silences all later messages.
        if (g_file.written + line.size() > g_file.max) {
            g_file.full = true;
            line = "[log full: later messages dropped]\n";
        }
        g_file.written += std::fwrite(line.data(), 1, line.size(), g_file.f);
        // Flushed line by line, so what was logged survives a crash of the process.
        std::fflush(g_file.f);
    });
    return true;
}

void LogFile::Close() {
    // Comes before the lock because SetRecord takes it too. Once it returns, no record callback
    // can be using the file closed below.
    Log::SetRecord(nullptr);
    std::lock_guard lock(g_mutex);
    if (g_file.f) std::fclose(g_file.f);
    g_file = File{};
}

}  // namespace Engine
