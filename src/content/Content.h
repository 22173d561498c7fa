#pragma once
#include "engine/Resources.h"

namespace Engine {
class Application;
}

// The game's "editor": the scenes and every template, built in code.
namespace Content {

// Sets the canvas up for the game's reference resolution, installs the UI and audio systems on
// the application, loads and registers every scene and template.
void RegisterAll(Engine::Application& app);
// Registers every "Prefab/..." template (RegisterAll does it too).
void RegisterPrefabs();

// The scene the game opens with.
const char* StartScene();

// Templates that other templates build from.
Engine::Prefab LetterPrefab();
Engine::Prefab WordBoardCellPrefab();

}  // namespace Content
