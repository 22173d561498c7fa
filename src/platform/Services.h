#pragma once
#include <functional>
#include <optional>

namespace Platform {

// Outcome of the services SDK's dependency check; only Available counts as success.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,  // switched off (settings or --no-services)
    UnavailableNoStorage, // no writable data directory for the services' files
};

const char* ToString(DependencyStatus status);

// The services SDK's entry point: the dependency check the other services wait on. Answers
// arrive on the main thread, at the earliest on the next frame, through Engine::MainThread.
class Services {
public:
    static void SetSwitchedOff(bool off);
    static bool SwitchedOff();
    // Checks (and on a phone would fix) what the services need; `onDone` gets the status later.
    static void CheckDependencies(std::function<void(DependencyStatus)> onDone);
    // The answer of the last completed check, nothing before the first.
    static std::optional<DependencyStatus> LastStatus();
    // Whether the last check answered Available and the services are not switched off since.
    static bool IsAvailable();
    // Forgets checks and the switch (tests).
    static void Reset();
};

}  // namespace Platform
