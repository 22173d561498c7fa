#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Engine {

// Keyboard focus inside one window (a popup, a dialog): Enter presses the focused button, Tab and
// the arrow keys move the focus between the window's buttons, Space does nothing. A ring round the
// focused button shows the focus once the keyboard is used and goes when the pointer is.
class FocusGroup : public Component {
public:
    // Focused when the window opens; none: the first of its buttons.
    Ref<Button> defaultButton;
    Color ringColor = Color::White();
    float ringWidth = 8;
    // How far the ring stands off the button's edge, and its corner radius.
    float ringGap = 10;
    float ringRadius = 40;

    // The window opened: the default button takes the focus, the ring is hidden.
    void Open();
    // One key pressed while the window is on top; true when the window took it (every key but
    // Escape, which is the back key's).
    bool HandleKey(Key key);

    // The window's buttons that can take the focus (active and interactable), in hierarchy order.
    std::vector<Button*> Buttons() const;
    Button* Focused() const;
    bool RingShown() const;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Move(int step);
    void ShowRing(bool shown);
    void PlaceRing(Button* on);

    Ref<Button> _focused;
    Ref<GameObject> _ring;
    bool _ringShown = false;
};

}  // namespace Engine
