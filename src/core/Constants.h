#pragma once
#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/ui/Canvas.h"

namespace Mivaro {

// Fixed values shared across the game. The links are deployment settings (assets/settings.json).
class Constants {
public:
    static constexpr std::array<const char*, 4> BGM_NAMES = {"BGM1", "BGM2", "BGM3", "BGM4"};
    static constexpr int LAST_AREA_ID = 4;
    static constexpr int REWARD_AD_INTERVAL = 3600;
    static constexpr int INTERSTITIAL_AD_INTERVAL = 120;

    // Animation parameters that open and close dialogs and the scene transition.
    struct AnimationName {
        static constexpr const char* Open = "Open";
        static constexpr const char* Close = "Close";
    };
    struct AnimationKey {
        static inline const int Open = Engine::Animator::StringToHash("Open");
        static inline const int Close = Engine::Animator::StringToHash("Close");
    };
    struct SortingLayer {
        static inline const int Default = Engine::Canvas::SortingLayerIndex("Default");
        static inline const int UI = Engine::Canvas::SortingLayerIndex("UI");
    };

    struct Url {
        static const std::string& SUPPORT();
        static const std::string& LICENSE();
        static const std::string& OUR_APPS();
    };
};

}  // namespace Mivaro
