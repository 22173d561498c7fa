#pragma once
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Mivaro {

// Wraps the button on the same object and drops any click that comes less than CLICK_INTERVAL of
// real time after the last accepted one anywhere in the application (every SafeButton and the
// touch helpers share the throttle), so a double tap or two buttons pressed together act once.
class SafeButton : public Engine::Component {
public:
    static constexpr double CLICK_INTERVAL = 0.2;

    Engine::Action<> OnClicked;

    // The button on the same object, fetched on first use.
    Engine::Button* Button() const;
    bool Interactable() const;
    void SetInteractable(bool interactable);

    // A click as a tap would deliver it (the back key uses it): through the throttle.
    void Click();

    // The shared throttle: true, with the time recorded, when a click is accepted now.
    static bool AcceptClick();
    // Forgets the last accepted click (a fresh start: the virtual clock of a test began again).
    static void ResetClickThrottle() { _lastClickedTime = 0; }

protected:
    void Awake() override;

private:
    // Real time in seconds since the application started of the last accepted click.
    inline static double _lastClickedTime = 0;
    mutable Engine::Ref<Engine::Button> _button;
    bool _listening = false;
};

}  // namespace Mivaro
