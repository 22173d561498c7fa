#pragma once

namespace Engine {
class Component;
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

// The sound id buttons play when clicked (the ButtonSound of each button).
inline constexpr const char* BUTTON_CLICK_SOUND = "button-click";
// The id of the Home scene's music.
inline constexpr const char* HOME_MUSIC_SOUND = "bgm-home";

// The template "Prefab/SoundManager": the background-music manager with its mixer (groups "BGM"
// and "SE", parameters "bgm_volume" and "se_volume").
Engine::GameObject* BuildSoundManager(Engine::Transform* parent);

// Adds the Home scene's sound manager (Quarnell::SoundManager) with every sound of the game to
// `object`, and returns it.
Engine::Component* AddHomeSoundManager(Engine::GameObject* object);

}  // namespace Content
