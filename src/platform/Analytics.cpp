#include "platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "platform/UserDirs.h"
#include "platform/Services.h"
#include "platform/WallClock.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

std::shared_ptr<AnalyticsSink>& Sink() {
    static std::shared_ptr<AnalyticsSink> sink;
    // Built on first use and again after SetSink(nullptr), so callers never get a null sink.
    if (!sink) sink = std::make_shared<JsonLinesAnalytics>();
    return sink;
}

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

std::string Line(nlohmann::json entry) {
    // Names come from code, but a bad byte must not lose the line: replace it.
    return entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Record(const std::string& line) {
    if (!JsonLinesAnalytics::AppendLine(UserDirs::State(), line))
        Engine::Log::Warning("analytics: could not write to " + std::string(Analytics::LOG_FILE));
}

}  // namespace

void Analytics::LogEvent(const std::string& name) { Sink()->LogEvent(name); }

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    Sink()->SetUserProperty(name, value);
}

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) { Sink() = std::move(sink); }

void JsonLinesAnalytics::LogEvent(const std::string& name) {
    // Checked here and not in Analytics, so a sink set through SetSink also gets calls made while
    // the services are unavailable.
    if (!Services::IsAvailable()) return;
    Record(Line({{"time", WallClock::FormatUtc(WallClock::Now())}, {"type", "event"}, {"name", name}}));
}

void JsonLinesAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (!Services::IsAvailable()) return;
    Record(Line({{"time", WallClock::FormatUtc(WallClock::Now())},
                 {"type", "user_property"},
                 {"name", name},
                 {"value", value}}));
}

bool JsonLinesAnalytics::AppendLine(const fs::path& dir, const std::string& line) {
    std::lock_guard lock(LogMutex());
    if (dir.empty()) return false;
    const fs::path log = dir / Analytics::LOG_FILE;
    std::error_code ec;
    auto size = fs::file_size(log, ec);
    if (!ec && size > 0 && size + line.size() > Analytics::MAX_LOG_BYTES) {
        fs::rename(log, dir / Analytics::ROLLED_FILE, ec);
        if (ec) return false;
    }
    int fd = -1;
    try {
        // Never through a link, never into a FIFO or a file that is not ours alone: such an
        // entry is set aside once and the log starts afresh (a directory there is left alone).
        try {
            fd = Engine::FileUtil::OpenOwnFile(log, false);
        } catch (const Engine::FileError& e) {
            if (e.code == EACCES || e.code == EISDIR) throw;  // a directory may hold someone's files
            (void)Engine::FileUtil::SetAside(log, log, 3);
            fd = Engine::FileUtil::OpenOwnFile(log, false);
        }
    } catch (const std::exception&) {
        return false;
    }
    struct stat before {};
    bool ok = ::fstat(fd, &before) == 0;
    // One write call per line: appends of a whole line never interleave. A short write (a full
    // disk) is cut back off, so the log never holds half a line.
    ssize_t written = 0;
    if (ok) {
        do {
            written = ::write(fd, line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        ok = written == ssize_t(line.size());
        if (!ok && written > 0 && ::ftruncate(fd, before.st_size) != 0) ok = false;
    }
    ::close(fd);
    return ok;
}

}  // namespace Platform
