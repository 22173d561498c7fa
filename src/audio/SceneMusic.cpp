/*
 * Passes the chosen music name to the music manager when it is non-empty and differs from the last
 * one.
 */
#include "audio/SceneMusic.h"

#include "audio/MivaroSoundManager.h"

namespace Mivaro {

void SceneMusic::Follow() {
    std::string name = choose ? choose() : std::string(SoundManager::DEFAULT_BGM_NAME);
    if (name.empty() || name == _chosen) return;
    _chosen = name;
    if (auto* music = SoundManager::Instance()) music->ChangeBGM(name);
}

}  // namespace Mivaro
