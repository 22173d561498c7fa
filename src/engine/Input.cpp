#include "engine/Input.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<InputEvent> g_events;
std::vector<std::string> g_used;
}  // namespace

const std::vector<InputEvent>& Input::Events() { return g_events; }
void Input::SetEvents(std::vector<InputEvent> events) {
    g_events = std::move(events);
    g_used.clear();
}
bool Input::KeyDownThisFrame(const std::string& key) {
    return std::any_of(g_events.begin(), g_events.end(),
                       [&](const InputEvent& e) { return e.type == InputEvent::Type::KeyDown && e.key == key; });
}
void Input::UseKey(const std::string& key) { g_used.push_back(key); }
bool Input::KeyUsed(const std::string& key) { return std::find(g_used.begin(), g_used.end(), key) != g_used.end(); }

}  // namespace Engine
