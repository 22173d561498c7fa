#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// The keys the game reads. Each backend maps its own key codes to these (Return also for the keypad
// Enter, Escape also for the device back key); any other key is Other.
enum class Key {
    None, Other, Return, Escape, Backspace, Space,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Tab, Left, Right, Up, Down, F11,
    F1, Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9
};

// The key a scripted-play name stands for: "Return", "Escape", "BackSpace", "space", "Tab",
// "Left", "Right", "Up", "Down", "F1", "F11", one digit, or one letter in either case; Key::None
// for any other name.
Key KeyFromName(std::string_view name);

// A key with the modifiers held: "Shift+Tab", "Ctrl+q", "Alt+Return" (any order of Alt+, Ctrl+
// and Shift+ in front of a KeyFromName name). Key::None when the name is none of these.
struct KeyChord {
    Key key = Key::None;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
};
KeyChord KeyChordFromName(std::string_view name);

// What a backend reports each frame. Pointer positions are in window pixels, origin top-left.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text, Quit, Resize,
                      WindowHidden, WindowShown,  // minimised or hidden, and back
                      PointerLeave };             // the mouse left the window
    Type type = Type::PointerMove;
    int pointerId = 0;  // mouse: 0; touch: 1 + finger index
    Vector2 position;
    Vector2 wheel;
    Key key = Key::None;  // for KeyDown and KeyUp
    bool alt = false;     // for KeyDown and KeyUp: an Alt key was held
    bool ctrl = false;    // ... a Control key
    bool shift = false;   // ... a Shift key
    std::string text;   // UTF-8, for Text
};

// This frame's input, as the frame loop received it.
class Input {
public:
    static const std::vector<InputEvent>& Events();
    static void SetEvents(std::vector<InputEvent> events);
    // A key went down this frame (with or without modifiers).
    static bool KeyDownThisFrame(Key key);
    // A key went down this frame with no Control or Alt held (what a plain press means).
    static bool PlainKeyDownThisFrame(Key key);
    // The device back key (Escape on the desktop) went down this frame.
    static bool BackKeyDown() { return KeyDownThisFrame(Key::Escape); }
    // A component that handles a key marks it used so later listeners leave it alone.
    static void UseKey(Key key);
    static bool KeyUsed(Key key);
};

}  // namespace Engine
