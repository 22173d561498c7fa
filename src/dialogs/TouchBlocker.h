#pragma once
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Mivaro {

// Catches touches on its object: a tap (not a drag) invokes OnClicked, through the click
// throttle every SafeButton shares.
class TouchBlocker : public Engine::UIBehaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IPointerClickHandler {
public:
    Engine::Action<> OnClicked;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

private:
    bool _isDragged = false;
};

}  // namespace Mivaro
