/*
 * Gives each test of the service facades the same start by resetting their process-wide state both
 * before and after it. SetUp loads the settings before the facades are reset, and TearDown undoes
 * the steps in reverse, ending with the platform fixture.
 */
#pragma once
#include "core/Settings.h"
#include "platform/CrashReporter.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfig.h"
#include "services/ServicesManager.h"
#include "support/PlatformTestEnv.h"
#include "support/RecordingAnalytics.h"

// Leaves services_enabled out, so the tests count on the services being on by default.
inline const char* kServicesOn = R"({"save_password":"TestPassword0123"})";
inline const char* kServicesOff = R"({"save_password":"TestPassword0123","services_enabled":false})";

// The platform fixture plus the game's service facades, each back at its start-of-run state.
class ServicesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Mivaro::Settings::Reset();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(kServicesOn));
        ResetFacades();
    }
    void TearDown() override {
        ResetFacades();
        Mivaro::Settings::Reset();
        PlatformTest::TearDown();
    }
    static void ResetFacades() {
        Platform::CrashReporter::SetCollectionEnabled(false);
        Mivaro::RemoteConfig::ResetToDefaults();
        Mivaro::AnalyticsManager::Reset();
        Mivaro::ServicesManager::Reset();
    }
};

