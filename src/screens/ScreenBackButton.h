#pragma once
#include <string>

#include "engine/Component.h"

namespace Quarnell {

// A button that goes back a screen. Hidden (alpha 0, still clickable) on the home screen: it
// fades in when the home screen is left and out when it is reached again.
class ScreenBackButton : public Engine::Component {
public:
    float fadeDuration = 0.25f;  // seconds

protected:
    void Start() override;

private:
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
};

}  // namespace Quarnell
