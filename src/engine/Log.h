#pragma once
#include <functional>
#include <string>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine log: a level filter and an on/off switch. Messages go to stderr, or to a sink set by tests.
class Log {
public:
    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, const std::string& message);

    static void SetFilter(LogLevel minimum);
    static LogLevel Filter();
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Replaces the output (nullptr restores stderr). Used by tests to capture messages.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
};

}  // namespace Engine
