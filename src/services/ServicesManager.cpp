/*
 * Brings up analytics, remote configuration and crash reporting from the callback of one
 * dependency check, and records success in a flag.
 */
#include "services/ServicesManager.h"

#include <exception>

#include "core/Settings.h"
#include "platform/CrashReporter.h"
#include "platform/Services.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfig.h"

namespace Mivaro {

void ServicesManager::Initialize() {
    try {
        if (!Settings::ServicesEnabled()) Platform::Services::SetSwitchedOff(true);
        // The callback has its own try because it can run after Initialize() has returned, when
        // the outer one no longer covers it.
        Platform::Services::CheckDependencies([](Platform::DependencyStatus status) {
            try {
                if (status != Platform::DependencyStatus::Available) {
                    _isInitialized = false;
                    return;
                }
                AnalyticsManager::Initialize();
                RemoteConfig::Initialize();
                Platform::CrashReporter::SetCollectionEnabled(true);
                // Set last, so an exception from a start above leaves the flag unchanged.
                _isInitialized = true;
            } catch (const std::exception&) {
                // Services that fail to start stay off, quietly.
            }
        });
    } catch (const std::exception&) {
    }
}

}  // namespace Mivaro
