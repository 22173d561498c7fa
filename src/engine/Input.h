#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// What a backend reports each frame. Pointer positions are in window pixels, origin top-left.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text, Quit, Resize };
    Type type = Type::PointerMove;
    int pointerId = 0;  // mouse: 0; touch: 1 + finger index
    Vector2 position;
    Vector2 wheel;
    std::string key;    // SDL key names: "Return", "Escape", "Backspace", "Space", "A", ...
    std::string text;   // UTF-8, for Text
};

// This frame's input, as the frame loop received it.
class Input {
public:
    static const std::vector<InputEvent>& Events();
    static void SetEvents(std::vector<InputEvent> events);
    static bool KeyDownThisFrame(const std::string& key);
    // The device back key (Escape on the desktop) went down this frame.
    static bool BackKeyDown() { return KeyDownThisFrame("Escape"); }
    // A component that handles a key marks it used so later listeners leave it alone.
    static void UseKey(const std::string& key);
    static bool KeyUsed(const std::string& key);
};

}  // namespace Engine
