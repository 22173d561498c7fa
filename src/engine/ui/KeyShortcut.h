#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Engine {

// A key of its own for a button: a plain press of `key` (no Control or Alt) presses the button on
// this object, as a tap would, while it can be pressed (its screen shows, nothing covers it that
// takes the keys: a popup or dialog marks every key used before the frame's updates). With an
// action, the key runs the action instead, wherever the object is (a key of the whole scene).
class KeyShortcut : public Component {
public:
    Key key = Key::None;
    Action<> action;

protected:
    void Update() override;
};

}  // namespace Engine
