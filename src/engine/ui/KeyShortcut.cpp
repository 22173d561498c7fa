/*
 * Turns an unused plain key press into the action or else a button press, marking the key used
 * before either one runs.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/GameObject.h"

namespace Engine {

void KeyShortcut::Update() {
    if (key == Key::None || Input::KeyUsed(key) || !Input::PlainKeyDownThisFrame(key)) return;
    if (action) {
        Input::UseKey(key);
        action();
        return;
    }
    auto* target = GetComponent<Selectable>();
    if (!target || !target->IsInteractable()) return;
    Input::UseKey(key);
    target->Press();
}

}  // namespace Engine
