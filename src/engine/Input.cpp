/*
 * Keeps one frame's events and the keys claimed during it in two lists without a lock. SetEvents
 * replaces the first and empties the second, so it has to run before the frame's queries, which
 * scan the lists afresh on each call. Turning names into keys is separate and touches neither
 * list.
 */
#include "engine/Input.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<InputEvent> g_events;
std::vector<Key> g_used;
}  // namespace

const std::vector<InputEvent>& Input::Events() { return g_events; }
void Input::SetEvents(std::vector<InputEvent> events) {
    g_events = std::move(events);
    // Claims last one frame; left in place, they would mark the key as used in later frames too.
    g_used.clear();
}
Key KeyFromName(std::string_view name) {
    if (name == "Return") return Key::Return;
    if (name == "Escape") return Key::Escape;
    if (name == "BackSpace") return Key::Backspace;
    if (name == "space") return Key::Space;
    if (name == "Tab") return Key::Tab;
    if (name == "Left") return Key::Left;
    if (name == "Right") return Key::Right;
    if (name == "Up") return Key::Up;
    if (name == "Down") return Key::Down;
    if (name == "F11") return Key::F11;
    if (name == "F1") return Key::F1;
    // Relies on the digits being consecutive in Key: "7" gives Digit0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Key(int(Key::Digit0) + (name[0] - '0'));
    if (name.size() == 1) {
        // Clearing bit 0x20 turns 'q' (0x71) into 'Q' (0x51); the range test then drops whatever
        // is not a letter.
        const char c = char(name[0] & ~0x20);  // upper case
        if (c >= 'A' && c <= 'Z') return Key(int(Key::A) + (c - 'A'));
    }
    return Key::None;
}

KeyChord KeyChordFromName(std::string_view name) {
    KeyChord chord;
    for (;;) {
        // Each modifier is taken once: "Alt+Alt+q" leaves "Alt+q", which names no key.
        if (name.starts_with("Alt+") && !chord.alt) {
            chord.alt = true;
            name.remove_prefix(4);
        } else if (name.starts_with("Ctrl+") && !chord.ctrl) {
            chord.ctrl = true;
            name.remove_prefix(5);
        } else if (name.starts_with("Shift+") && !chord.shift) {
            chord.shift = true;
            name.remove_prefix(6);
        } else {
            break;
        }
    }
    // Modifiers already read stay set even when the key is None, so test key first.
    chord.key = KeyFromName(name);
    return chord;
}

bool Input::PlainKeyDownThisFrame(Key key) {
    return std::any_of(g_events.begin(), g_events.end(), [&](const InputEvent& e) {
        // Shift is not tested, so a shifted press still counts as plain.
        return e.type == InputEvent::Type::KeyDown && e.key == key && !e.ctrl && !e.alt;
    });
}

bool Input::KeyDownThisFrame(Key key) {
    return std::any_of(g_events.begin(), g_events.end(),
                       [&](const InputEvent& e) { return e.type == InputEvent::Type::KeyDown && e.key == key; });
}
// The event stays in the list and KeyDownThisFrame still reports it; listeners have to ask
// KeyUsed. A repeated claim changes nothing.
void Input::UseKey(Key key) { g_used.push_back(key); }
bool Input::KeyUsed(Key key) { return std::find(g_used.begin(), g_used.end(), key) != g_used.end(); }

}  // namespace Engine
