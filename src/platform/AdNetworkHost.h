#pragma once
#include "engine/Component.h"
#include "engine/Event.h"

namespace Platform {

// The ad network's object on the screen, kept across scene loads: it advances the full-screen ad
// and the banner each frame on unscaled time, keeps the keys from the game while a full-screen ad
// is up (Escape closes it once it may be closed), and holds the views of "Prefab/AdNetworkUI".
class AdNetworkHost : public Engine::Component {
public:
    // The host, made (with the views when their template exists) when there is none.
    static AdNetworkHost* Ensure();
    static AdNetworkHost* Existing();
    // Reserves the banner's strip below the game's canvas, or gives it back.
    static void BannerShown(bool shown);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnInput();
    Engine::Event<>::ListenerId _inputListener = 0;
};

}  // namespace Platform
