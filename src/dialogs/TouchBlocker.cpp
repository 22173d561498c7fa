#include "dialogs/TouchBlocker.h"

#include "dialogs/SafeButton.h"

namespace Mivaro {

void TouchBlocker::OnPointerDown(Engine::PointerEventData&) { _isDragged = false; }

void TouchBlocker::OnBeginDrag(Engine::PointerEventData&) { _isDragged = true; }

// Taking drags is what lets a moving touch become one, so it is not a tap.
void TouchBlocker::OnDrag(Engine::PointerEventData&) {}

void TouchBlocker::OnPointerClick(Engine::PointerEventData&) {
    if (_isDragged || !SafeButton::AcceptClick()) return;
    Engine::Invoke(OnClicked);
}

}  // namespace Mivaro
