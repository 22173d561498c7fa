#pragma once
#include <string>

namespace Engine {
class Transform;
}

namespace Content {

// Which piece plays where, by music name (under "BGM/"):
//   the home menus (main, pack and level screens)  BGM1, as the music manager's default piece
//   a level on the game screen                     BGM2
//   the island scene                               BGM3
//   the daily puzzle on the game screen            BGM4
inline constexpr const char* PLAY_MUSIC = "BGM2";
inline constexpr const char* ISLAND_MUSIC = "BGM3";
inline constexpr const char* DAILY_MUSIC = "BGM4";

// The piece for the home scene's screen `screenId`; `daily` when the game screen shows the day's puzzle.
std::string HomeMusicFor(const std::string& screenId, bool daily);

// The music of each scene, following its screen (home) or fixed (island).
void AddHomeMusic(Engine::Transform* root);
void AddIslandMusic(Engine::Transform* root);

}  // namespace Content
