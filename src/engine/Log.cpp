#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {
std::atomic<int> g_filter{int(LogLevel::Info)};
std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
std::function<void(LogLevel, const std::string&)> g_sink;
}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    if (!g_enabled.load() || int(level) < g_filter.load()) return;
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    static const char* names[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %s\n", names[int(level)], message.c_str());
}

void Log::SetFilter(LogLevel minimum) { g_filter = int(minimum); }
LogLevel Log::Filter() { return LogLevel(g_filter.load()); }
void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::Enabled() { return g_enabled.load(); }
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace Engine
