#pragma once
#include "engine/Application.h"
#include "platform/AdNetwork.h"

// The game's start once its window is open, in the order main runs it (scene_bench's frames are
// checked against the scenes these make).
namespace App {

// The content registered, the ad network set up in `ads` mode with its banner's strip left free,
// then the player record, string table, dialog host and services (AppInitializer). False when
// that start-up failed (the game cannot run).
bool StartBeforeFirstScene(Engine::Application& app, Platform::AdMode ads);
// The window's title in the UI language, the first scene, and what follows its load.
bool LoadFirstScene(Engine::Application& app);

}  // namespace App
