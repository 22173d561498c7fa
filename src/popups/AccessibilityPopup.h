#pragma once

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "screens/Popup.h"

namespace Pelloran {

// Opened from the settings: the comforts kept in the game's settings file, each applied at once
// — larger text, reduced motion, and the music playing on while the window is minimised.
class AccessibilityPopup : public Quarnell::Popup {
public:
    Engine::Ref<Engine::ToggleSlider> largeTextToggle;
    Engine::Ref<Engine::ToggleSlider> reducedMotionToggle;
    Engine::Ref<Engine::ToggleSlider> musicWhenHiddenToggle;
    Engine::Ref<Engine::Button> closeButton;

    void Initialize() override { Refresh(); }
    void OnShowing(const Quarnell::PopupData& inData) override;

    void OnLargeTextChanged(bool on);
    void OnReducedMotionChanged(bool on);
    void OnMusicWhenHiddenChanged(bool on);

protected:
    void Awake() override;

private:
    // The switches as the settings file has them, without animation or notification.
    void Refresh();
};

}  // namespace Pelloran
