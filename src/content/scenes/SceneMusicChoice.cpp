/*
 * Picks the music of a scene by name. Both Add functions hang a SceneMusic object under the given
 * root and give it a `choose` callback; the home one looks up the current screen and the daily
 * state at each call, the island one returns a constant.
 */
#include "content/scenes/SceneMusicChoice.h"

#include "audio/MivaroSoundManager.h"
#include "audio/SceneMusic.h"
#include "engine/GameObject.h"
#include "puzzle/GameController.h"
#include "screens/ScreenManager.h"

namespace Content {

// `daily` counts only on the "game" screen: ("game", true) gives BGM4 and ("game", false) BGM2,
// while another id, or the empty one passed when there is no screen manager, gives the default
// piece.
std::string HomeMusicFor(const std::string& screenId, bool daily) {
    if (screenId == "game") return daily ? DAILY_MUSIC : PLAY_MUSIC;
    return Mivaro::SoundManager::DEFAULT_BGM_NAME;
}

void AddHomeMusic(Engine::Transform* root) {
    auto* music = Engine::GameObject::Create("SceneMusic", root)->AddComponent<Mivaro::SceneMusic>();
    music->choose = [] {
        auto* screens = Quarnell::ScreenManager::Instance();
        std::string screen = screens ? screens->CurrentScreenId() : std::string();
        auto* gc = Pelloran::GameController::Instance();
        return HomeMusicFor(screen, gc && gc->CurrentDailyDate().has_value());
    };
}

void AddIslandMusic(Engine::Transform* root) {
    auto* music = Engine::GameObject::Create("SceneMusic", root)->AddComponent<Mivaro::SceneMusic>();
    music->choose = [] { return std::string(ISLAND_MUSIC); };
}

}  // namespace Content
