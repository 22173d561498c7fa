#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/AdId.h"
#include "ads/AdManager.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/AdNetwork.h"
#include "services/RemoteConfig.h"
#include "support/GameDirs.h"
#include "support/HeadlessApp.h"

// The ad components on a headless scene, talking to the local network in instant mode (each event
// is delivered from the network's thread before the call that caused it returns, so a test steps
// the virtual clock and sees every event on the next frame). Counts what reaches the network.
class AdsTest : public HeadlessAppTest {
protected:
    static constexpr const char* SDK_KEY =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv";

    AdsTest() : HeadlessAppTest(0.25f) {}

    void SetUp() override {
        HeadlessAppTest::SetUp();
        dirs = std::make_unique<Support::GameDirs>("wi-ads");
        Mivaro::Settings::Reset();
        ASSERT_TRUE(Mivaro::Settings::LoadFromText(std::string(R"({"save_password":"TestPassword0123","ad_sdk_key":")") +
                                                   SDK_KEY + R"(","ad_interstitial_id":"00000000000000a1",)" +
                                                   R"("ad_banner_id":"00000000000000b2","ad_reward_id":"00000000000000c3"})"));
        Mivaro::UserData::Reload();
        Mivaro::AdId::LoadFromSettings();
        Mivaro::RemoteConfig::ResetToDefaults();
        Platform::AdNetwork::Reset();
        Platform::AdNetworkSettings s;
        s.videoSeconds = 5;
        s.closeDelaySeconds = 3;
        s.latencySeconds = 0;  // every mode answers at once; one test sets a latency
        Platform::AdNetwork::Configure(s);
        Platform::AdNetwork::SetMode(Platform::AdMode::Instant);
        Engine::Log::SetSink([this](Engine::LogLevel, const std::string& m) {
            std::lock_guard lock(logMutex);
            log.push_back(m);
        });
        using K = Platform::AdEventKind;
        for (auto format : {Platform::AdFormat::Interstitial, Platform::AdFormat::Rewarded})
            for (auto kind : {K::Loaded, K::LoadFailed})
                Platform::AdNetwork::Subscribe(format, kind, [this](const Platform::AdEvent& e) {
                    (e.format == Platform::AdFormat::Interstitial ? interstitialLoads : videoLoads) += 1;
                });
    }
    void TearDown() override {
        Platform::AdNetwork::Reset();
        Engine::World::Get().Reset();
        dirs.reset();
        Mivaro::Settings::Reset();
        Mivaro::RemoteConfig::ResetToDefaults();
        HeadlessAppTest::TearDown();
    }

    // The facade as "Prefab/AdManager" builds it, kept across scene loads.
    Mivaro::AdManager* MakeManager() {
        Engine::GameObject* root = Engine::GameObject::Create("AdManager", nullptr, false);
        auto* banner = Engine::GameObject::Create("BannerAd", root->transform())->AddComponent<Mivaro::BannerAd>();
        auto* inter = Engine::GameObject::Create("InterstitialAd", root->transform())->AddComponent<Mivaro::InterstitialAd>();
        auto* video = Engine::GameObject::Create("VideoAd", root->transform())->AddComponent<Mivaro::VideoAd>();
        auto* m = root->AddComponent<Mivaro::AdManager>();
        m->Setup(banner, inter, video);
        root->SetActive(true);
        Engine::DontDestroyOnLoad(root);
        return m;
    }
    // A video on its own, subscribed, with its two actions counted.
    Mivaro::VideoAd* MakeVideo() {
        auto* v = Engine::GameObject::Create("VideoAd")->AddComponent<Mivaro::VideoAd>();
        v->Initialize();
        v->OnVideoAdCompleted = [this] { ++completed; };
        v->OnVideoAdFailed = [this] { ++failed; };
        return v;
    }
    Mivaro::InterstitialAd* MakeInterstitial() {
        return Engine::GameObject::Create("InterstitialAd")->AddComponent<Mivaro::InterstitialAd>();
    }
    // Starts the SDK (with the facade's key) and lets its initialized event through.
    void InitializeSdk() {
        Platform::AdNetwork::SetSdkKey(SDK_KEY);
        Platform::AdNetwork::InitializeSdk();
        ASSERT_TRUE(Platform::AdNetwork::IsInitialized());
    }
    // Steps until `seconds` of unscaled time have passed.
    void Run(double seconds) {
        const double end = Engine::Time::unscaledTime() + seconds - 1e-6;
        while (Engine::Time::unscaledTime() < end) Step();
    }
    // Steps one frame at a time for `seconds`, noting the unscaled time of each frame in which
    // `counter` grew.
    std::vector<double> TimesOf(const std::atomic<int>& counter, double seconds) {
        std::vector<double> at;
        const double end = Engine::Time::unscaledTime() + seconds;
        int seen = counter;
        while (Engine::Time::unscaledTime() < end) {
            Step();
            for (; seen < counter; ++seen) at.push_back(Engine::Time::unscaledTime());
        }
        return at;
    }
    bool Logged(const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Support::GameDirs> dirs;
    std::atomic<int> interstitialLoads{0}, videoLoads{0};
    int completed = 0, failed = 0;
    std::mutex logMutex;
    std::vector<std::string> log;
};
