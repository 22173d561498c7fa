#pragma once
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Quarnell {

// The dim around a popup's panel as a place to tap: a click on it raises onClick. Unlike a
// button it takes no keyboard focus, so the focus ring never circles the whole screen.
class PopupOutside : public Engine::UIBehaviour, public Engine::IPointerClickHandler {
public:
    Engine::Event<> onClick;

    void OnPointerClick(Engine::PointerEventData&) override { onClick.Invoke(); }
};

}  // namespace Quarnell
