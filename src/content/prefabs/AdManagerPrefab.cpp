/*
 * Assembles the ad manager as an inactive root with one child object per kind of ad, passes the
 * three components to Setup, and only then activates the root. Setup has to come before
 * activation, or the manager would wake without its ads.
 */
#include "ads/AdManager.h"
#include "content/prefabs/AdPrefabs.h"
#include "engine/GameObject.h"

namespace Content {

Engine::GameObject* BuildAdManager(Engine::Transform* parent) {
    // Inactive while it is put together, so Awake sees the finished fields.
    Engine::GameObject* root = Engine::GameObject::Create("AdManager", parent, false);
    auto* banner = Engine::GameObject::Create("BannerAd", root->transform())->AddComponent<Mivaro::BannerAd>();
    auto* interstitial =
        Engine::GameObject::Create("InterstitialAd", root->transform())->AddComponent<Mivaro::InterstitialAd>();
    auto* video = Engine::GameObject::Create("VideoAd", root->transform())->AddComponent<Mivaro::VideoAd>();
    root->AddComponent<Mivaro::AdManager>()->Setup(banner, interstitial, video);
    root->SetActive(true);
    return root;
}

}  // namespace Content
