#pragma once
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Mivaro {

// Touches on a whole area: a tap reports where it was (screen position, through the shared click
// throttle), a drag reports each movement (no throttle).
class ScreenInput : public Engine::UIBehaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IPointerClickHandler {
public:
    Engine::Action<float, float> OnClicked;
    Engine::Action<float, float> OnDragged;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

private:
    bool _isDragged = false;
};

}  // namespace Mivaro
