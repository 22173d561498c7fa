/*
 * Decides whether the services may be used from a switch and the stored result of the last
 * dependency check. The check runs as a posted task, and the other methods answer at once from the
 * shared state, so CheckDependencies must complete before IsAvailable can be true.
 */
#include "platform/Services.h"

#include <system_error>

#include "engine/MainThread.h"
#include "platform/OsBridge.h"

namespace Platform {
namespace {
struct ServicesState {
    bool switchedOff = false;
    std::optional<DependencyStatus> last;
};

ServicesState& State() {
    static ServicesState s;
    return s;
}

DependencyStatus Check() {
    if (State().switchedOff) return DependencyStatus::UnavailableDisabled;
    std::error_code ec;
    auto dir = OsBridge::WritablePath();
    // With an error code the test does not throw; a failed lookup counts as no storage.
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return DependencyStatus::UnavailableNoStorage;
    return DependencyStatus::Available;
}
}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::UnavailableDisabled: return "unavailable (switched off)";
        case DependencyStatus::UnavailableNoStorage: return "unavailable (no data directory)";
    }
    return "unavailable";
}

void Services::SetSwitchedOff(bool off) { State().switchedOff = off; }
bool Services::SwitchedOff() { return State().switchedOff; }

void Services::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    Engine::MainThread::Post([onDone = std::move(onDone)] {
        DependencyStatus status = Check();
        State().last = status;
        if (onDone) onDone(status);
    });
}

std::optional<DependencyStatus> Services::LastStatus() { return State().last; }

bool Services::IsAvailable() {
    const auto& s = State();
    // An empty status never equals Available. Switching off acts at once; after a check made while
    // off, switching on needs a new check.
    return !s.switchedOff && s.last == DependencyStatus::Available;
}

void Services::Reset() { State() = ServicesState{}; }

}  // namespace Platform
