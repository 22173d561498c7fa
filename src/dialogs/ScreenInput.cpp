/*
 * A flag cleared on pointer down and set when a drag begins decides whether the click that follows
 * is reported as a tap.
 */
#include "dialogs/ScreenInput.h"

#include "dialogs/SafeButton.h"

namespace Mivaro {

void ScreenInput::OnPointerDown(Engine::PointerEventData&) { _isDragged = false; }

void ScreenInput::OnBeginDrag(Engine::PointerEventData&) { _isDragged = true; }

void ScreenInput::OnDrag(Engine::PointerEventData& data) { Engine::Invoke(OnDragged, data.delta.x, data.delta.y); }

void ScreenInput::OnPointerClick(Engine::PointerEventData& data) {
    // The drag test comes first, so the release of a drag never reaches the shared throttle.
    if (_isDragged || !SafeButton::AcceptClick()) return;
    Engine::Invoke(OnClicked, data.position.x, data.position.y);
}

}  // namespace Mivaro
