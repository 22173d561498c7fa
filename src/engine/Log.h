#pragma once
#include <functional>
#include <string>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine log: a level filter and an on/off switch for the terminal. Messages go to stderr, or
// to a sink set by tests. Warnings and errors also go to the record (the log file), whatever the
// filter and the switch say, so that problems can be reported after a run.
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
    // Receives every warning and error (nullptr: none).
    static void SetRecord(std::function<void(LogLevel, const std::string&)> record);
};

// The last run's log in a file: truncated when opened, warnings and errors only, and never larger
// than `maxBytes` (one line says where it stopped).
class LogFile {
public:
    static constexpr size_t MAX_BYTES = 256u * 1024u;
    // False when the file cannot be written (the log then stays on the terminal only).
    static bool Open(const std::string& path, size_t maxBytes = MAX_BYTES);
    static void Close();
};

}  // namespace Engine
