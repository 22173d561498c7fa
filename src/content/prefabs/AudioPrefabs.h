#pragma once

namespace Engine {
class Component;
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

// The template "Prefab/SoundManager": the background-music manager with its mixer (groups "BGM"
// and "SE", parameters "bgm_volume" and "se_volume").
Engine::GameObject* BuildSoundManager(Engine::Transform* parent);

// Adds the Home scene's sound manager (Quarnell::SoundManager) with every sound of the game (one
// row per Mivaro::SoundId) to `object`, and returns it.
Engine::Component* AddHomeSoundManager(Engine::GameObject* object);

}  // namespace Content
