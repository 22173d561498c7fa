#pragma once
#include <cstdint>

namespace Mivaro {

// The two remote values that steer interstitial ads. They hold their built-in defaults until
// the remote configuration has been fetched and activated; the ad code reads them.
class RemoteConfig {
public:
    static inline bool ENABLE_INTERSTITIAL_AD = true;
    static inline int32_t INTERSTITIAL_AD_INTERVAL = 3;
    static constexpr int64_t CACHE_EXPIRATION_SECONDS = 24 * 60 * 60;

    // Registers the current values as the service's defaults, then fetches (a day's cache),
    // activates and, when the fetch succeeded, takes the remote values. Returns at once.
    static void Initialize();
    // Back to the built-in defaults (each run starts there; tests use it between cases).
    static void ResetToDefaults();

private:
    static void UpdateByRemote();
};

}  // namespace Mivaro
