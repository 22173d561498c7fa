#pragma once
#include <string>

namespace Platform {

// The services SDK's crash reporting. Collecting installs handlers for the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) that write "crashes/crash-<UTC time>.txt" in the data directory
// (signal, time, version, backtrace) and then let the signal take its course, so the process still
// dies of it. The handlers use async-signal-safe calls only. Paths in a report are written relative
// to the home directory ("~/..."), and only the newest MAX_REPORTS reports are kept.
class CrashReporter {
public:
    static constexpr const char* CRASH_DIR = "crashes";
    static constexpr int MAX_REPORTS = 5;

    // Switches collection on or off; false when it could not be switched on (no data directory).
    static bool SetCollectionEnabled(bool enabled);
    static bool IsCollecting();
    // The version written into reports (kept to 63 bytes).
    static void SetVersion(const std::string& version);
};

}  // namespace Platform
