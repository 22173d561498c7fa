#pragma once

namespace Mivaro {

// Starts the services SDK at start-up without waiting for it: after its dependency check answers
// "available", analytics, the remote configuration and crash reports come up; otherwise they stay
// off for the run and the game plays with the remote defaults.
class ServicesManager {
public:
    // Returns at once; the rest runs on the main thread on later frames. The settings'
    // "services_enabled": false switches the services off first.
    static void Initialize();
    static bool IsInitialized() { return _isInitialized; }
    // Not started again (tests).
    static void Reset() { _isInitialized = false; }

private:
    static inline bool _isInitialized = false;
};

}  // namespace Mivaro
