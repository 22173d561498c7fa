#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Platform {

// Where analytics calls go. Tests swap in a recording stand-in.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// The services SDK's analytics. While the services are unavailable it records nothing; otherwise
// each event and each user property becomes one JSON line in "analytics.jsonl" in the data
// directory ({"time":"…Z","type":"event","name":…} or {…,"type":"user_property","name":…,"value":…}).
// A line is written whole or not at all; past 1 MB the file moves to "analytics.1.jsonl".
class Analytics {
public:
    static constexpr const char* LOG_FILE = "analytics.jsonl";
    static constexpr const char* ROLLED_FILE = "analytics.1.jsonl";
    static constexpr uintmax_t MAX_LOG_BYTES = 1 << 20;

    static void LogEvent(const std::string& name);
    static void SetUserProperty(const std::string& name, const std::string& value);

    // Replaces where the calls go (nullptr restores the JSON Lines log).
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);
};

// The JSON Lines log behind Analytics.
class JsonLinesAnalytics : public AnalyticsSink {
public:
    void LogEvent(const std::string& name) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    // Appends one line to the log in `dir`, rolling the log over first when the line would take it
    // past MAX_LOG_BYTES. False (and the log unchanged) when it could not be written.
    static bool AppendLine(const std::filesystem::path& dir, const std::string& line);
};

}  // namespace Platform
