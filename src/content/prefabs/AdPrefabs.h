#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

// The template "Prefab/AdManager": the ad facade with its banner, interstitial and rewarded video.
Engine::GameObject* BuildAdManager(Engine::Transform* parent);

// The template "Prefab/AdNetworkUI": what the local ad network draws, the banner strip under the
// game's canvas and the full-screen house ads over everything, with the house ads themselves.
Engine::GameObject* BuildAdNetworkUI(Engine::Transform* parent);

}  // namespace Content
