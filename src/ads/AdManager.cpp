/*
 * Starts the ad SDK and passes show requests on to the banner, interstitial and video components
 * that Setup hands over. Control runs from Awake, which registers the instance and fills in the
 * key and unit ids, to Start, which launches the SDK, and then to OnSdkInitialized, which sets up
 * the three components. Interstitial requests and video preloads do nothing until that last step
 * has set _isInitialized.
 */
#include "ads/AdManager.h"

#include "ads/AdId.h"
#include "core/Constants.h"
#include "core/Settings.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneSingleton.h"
#include "engine/Time.h"
#include "platform/AdNetwork.h"
#include "services/RemoteConfig.h"

namespace Mivaro {

using Platform::AdNetwork;
using Singleton = Engine::SceneSingleton<AdManager>;

// Makes no manager, so unlike Instance() it suits callers that must not create one as a side
// effect.
AdManager* AdManager::Existing() { return Singleton::Registered(); }

AdManager* AdManager::Instance() {
    return Singleton::RegisteredOr([]() -> AdManager* {
        Engine::GameObject* root = Engine::Instantiate(Engine::Resources::LoadPrefab(PREFAB_PATH));
        AdManager* m = root ? root->GetComponent<AdManager>() : nullptr;
        if (!m) {
            Engine::Log::Error(std::string("ads: template '") + PREFAB_PATH + "' gives no ad manager");
            // The root is already instantiated here, so it is destroyed rather than left behind
            // without a manager.
            if (root) Engine::Destroy(root);
            return nullptr;
        }
        Engine::DontDestroyOnLoad(root);
        return m;
    });
}

void AdManager::Setup(BannerAd* banner, Mivaro::InterstitialAd* interstitial, Mivaro::VideoAd* video) {
    _banner = banner;
    _interstitial = interstitial;
    _video = video;
}

void AdManager::Awake() {
    Singleton::Register(this);
    if (SDK_KEY.empty()) SDK_KEY = Settings::AdSdkKey();
    AdId::LoadFromSettings();
}

void AdManager::OnDestroy() {
    AdNetwork::Unsubscribe(_initSubscription);
    Singleton::Unregister(this);
}

void AdManager::Start() {
    AdNetwork::SetVerboseLogging(false);
    Engine::Ref<AdManager> self(this);
    // Subscribed before InitializeSdk() so that an early event is not missed; the Ref makes the
    // posted call a no-op if the manager has been destroyed by then.
    _initSubscription = AdNetwork::OnSdkInitialized([self] {
        Engine::MainThread::Post([self] {
            if (auto* m = self.Get()) m->OnSdkInitialized();
        });
    });
    AdNetwork::SetSdkKey(SDK_KEY);
    AdNetwork::InitializeSdk();
    // An SDK that started at once fills the banner before this frame is drawn (the posted call
    // then finds the work done), so the first frame is already the finished one.
    if (AdNetwork::IsInitialized()) OnSdkInitialized();
}

void AdManager::OnSdkInitialized() {
    // Start() can call this directly as well as through the event, so only the first call does the
    // work.
    if (_isInitialized) return;
    _isInitialized = true;
    if (auto* v = VideoAd()) {
        v->Initialize();
        v->PreLoad(false);
    }
    if (auto* i = InterstitialAd()) {
        i->Initialize();
        i->Load(false);
    }
    if (auto* b = Banner()) {
        b->Initialize();
        b->ShowBanner();
    }
}

void AdManager::ShowInterstitial() {
    if (!RemoteConfig::ENABLE_INTERSTITIAL_AD || !_isInitialized) return;
    if (auto* i = InterstitialAd()) i->Show();
}

bool AdManager::ShowInterstitialIfNeeded(int rate) {
    if (!UserData::Instance().tutorial.IsFinished()) return false;
    const double now = Engine::Time::time();
    // The cast drops fractions: with an interval of 120, 119.9 s counts as 119 and is refused.
    if (static_cast<long long>(now - _lastShownAt) < Constants::INTERSTITIAL_AD_INTERVAL) return false;
    if (rate != 100 && Engine::Random::Range(0, 100) > rate) return false;
    ShowInterstitial();
    _lastShownAt = now;
    return true;
}

void AdManager::ShowBanner() {
    if (auto* b = Banner()) b->ShowBanner();
}

void AdManager::HideBanner() {
    if (auto* b = Banner()) b->Hide();
}

void AdManager::PreLoadVideoIfNeeded() {
    if (!_isInitialized) return;
    if (auto* v = VideoAd()) v->PreLoadIfNeeded(false);
}

}  // namespace Mivaro
