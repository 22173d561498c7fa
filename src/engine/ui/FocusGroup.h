#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Engine {

// Keyboard focus inside one window (a popup, a dialog, a screen): Enter presses the focused
// button or switch, Tab and the arrow keys move the focus between them (Shift+Tab, Left and Up
// backwards). A ring round the focused one shows the focus once the keyboard is used and goes
// when the pointer moves.
class FocusGroup : public Component {
public:
    // Focused when the window opens; none: the first of its buttons.
    Ref<Selectable> defaultButton;
    Color ringColor = Color::White();
    float ringWidth = 8;
    // How far the ring stands off the button's edge, and its corner radius when the button's own
    // shape says none.
    float ringGap = 10;
    float ringRadius = 40;
    // A screen's keys are shared with what is played on it: Enter and Space press only while the
    // ring shows (after Tab), and the keys the group does not use are left to the others.
    bool sharedKeys = false;
    // Whether the arrow keys move the focus (a paged window keeps them for its pages: they are
    // swallowed here, and the window reads them itself).
    bool arrowsMove = true;
    // Other parts of the window whose buttons are in its order too, after its own (a top bar
    // drawn over every screen).
    std::vector<Ref<Transform>> extraRoots;
    // Tab follows reading order (rows from the top, left to right in a row) instead of the order
    // the window's buttons were built in.
    bool readingOrder = false;

    // The window opened: the default button takes the focus, the ring is hidden.
    void Open();
    // One key pressed while the window is on top; true when the window took it (every key but
    // Escape, which is the back key's; with sharedKeys only the keys it used).
    bool HandleKey(const InputEvent& key);
    bool HandleKey(Key key);

    // The window's buttons and switches that can take the focus (active, interactable and
    // focusable), in hierarchy order (or reading order), the order Tab follows.
    std::vector<Selectable*> Buttons() const;
    Selectable* Focused() const;
    bool RingShown() const;
    // The ring goes until the keyboard moves the focus again (the player typed on the wheel), or
    // shows where the focus is (a keyboard player's next screen).
    void SetRingShown(bool shown) { ShowRing(shown); }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Move(int step);
    void ShowRing(bool shown);
    void PlaceRing(Selectable* on);
    void Collect(Transform* root, std::vector<Selectable*>& out) const;

    Ref<Selectable> _focused;
    Ref<GameObject> _ring;
    bool _ringShown = false;
};

}  // namespace Engine
