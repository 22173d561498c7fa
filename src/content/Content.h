#pragma once
#include <string>

#include "engine/Math.h"

namespace Engine {
class Application;
}

namespace Content {

// Registers the scenes "Home" and "Island" and every "Prefab/..." template, and installs the UI
// and audio systems on the application.
void RegisterAll(Engine::Application& app);

// For scripted play: reference coordinates (1080 × 1920) to window pixels.
Engine::Vector2 ReferenceToWindow(Engine::Vector2 reference);
// The centre, in reference coordinates, of the visible, interactable button named `name`.
bool FindButtonCentre(const std::string& name, Engine::Vector2& centre);
// The game's state as one JSON line.
std::string DescribeState();

}  // namespace Content
