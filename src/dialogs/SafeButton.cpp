/*
 * Passes clicks on to OnClicked through a throttle shared by the application, whether they come
 * from the button's listener or from a direct call of Click.
 */
#include "dialogs/SafeButton.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Mivaro {

Engine::Button* SafeButton::Button() const {
    if (!_button) _button = GetComponent<Engine::Button>();
    return _button.Get();
}

bool SafeButton::Interactable() const {
    Engine::Button* b = Button();
    return b && b->interactable;
}

void SafeButton::SetInteractable(bool interactable) {
    if (Engine::Button* b = Button()) b->interactable = interactable;
}

bool SafeButton::AcceptClick() {
    const double now = Engine::Time::realtimeSinceStartup();
    // A refused click does not move the time, so steady tapping still gets through: after one
    // accepted at 1.00, 1.15 is dropped and 1.25 accepted.
    if (now - _lastClickedTime < CLICK_INTERVAL) return false;
    _lastClickedTime = now;
    return true;
}

void SafeButton::Click() {
    if (!AcceptClick()) return;
    Engine::Invoke(OnClicked);
}

void SafeButton::Awake() {
    Engine::Button* b = Button();
    // The flag keeps a repeated Awake from adding a second listener.
    if (!b || _listening) return;
    _listening = true;
    Engine::Ref<SafeButton> self(this);
    b->onClick.AddListener(this, [self] {
        if (SafeButton* s = self.Get()) s->Click();
    });
}

}  // namespace Mivaro
