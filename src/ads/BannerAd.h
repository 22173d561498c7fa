#pragma once
#include "engine/Component.h"

namespace Mivaro {

// The banner at the bottom centre: black background, refreshed by the network. Once shown it stays.
class BannerAd : public Engine::Component {
public:
    void Initialize();
    void ShowBanner();
    void Hide();
};

}  // namespace Mivaro
