#pragma once
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A scroll view: `content` moves inside `viewport` (clipped to it) by drag and mouse wheel, with
// inertia, and either springs back (Elastic) or stops (Clamped) at the ends.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // default: this object's rect
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 60;  // canvas units per wheel step
    Event<Vector2> onValueChanged;  // normalized position

    Vector2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    // 0 at the bottom/left end, 1 at the top/right end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    bool dragging() const { return _dragging; }
    // Scrolls the least that shows all of `item` (a row inside the content) in the view.
    void ScrollIntoView(RectTransform* item);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // How far the content lies beyond the viewport's bounds if moved by `delta` (0 inside).
    Vector2 Offset(Vector2 delta);
    void SetContentPosition(Vector2 p);
    static float RubberDelta(float overStretching, float viewSize);
    Vector2 _velocity;
    Vector2 _startContent, _startPointer, _prevPosition;
    bool _dragging = false;
};

}  // namespace Engine
