/*
 * Sets up the two sound managers. One is a new object that receives a mixer with separate volume
 * parameters for music and effects; the other is a component added to an existing object, with the
 * table of sounds it can play. Sounds are found by id, so the strings used elsewhere must match
 * the ones listed here.
 */
#include "content/prefabs/AudioPrefabs.h"

#include <memory>
#include <string>

#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioMixer.h"

namespace Content {
namespace {

// Describes a one-shot effect whose clip path follows from its id: "clear" becomes "Sound/clear".
// Renaming an id therefore also changes the file it needs.
Quarnell::SoundInfo Effect(const char* id, float volume) {
    Quarnell::SoundInfo info;
    info.id = id;
    info.clipPath = std::string("Sound/") + id;
    info.type = Quarnell::SoundType::SoundEffect;
    info.clipVolume = volume;
    return info;
}

}  // namespace

Engine::GameObject* BuildSoundManager(Engine::Transform* parent) {
    auto mixer = std::make_shared<Engine::AudioMixer>("MainMixer");
    // Each parameter is bound to the group created in the same call, so a volume change reaches
    // that group alone.
    mixer->ExposeVolume(Mivaro::SoundManager::BGM_VOLUME, mixer->AddGroup("BGM"));
    mixer->ExposeVolume(Mivaro::SoundManager::SE_VOLUME, mixer->AddGroup("SE"));
    auto* object = Engine::GameObject::Create("SoundManager", parent);
    object->AddComponent<Mivaro::SoundManager>(std::move(mixer));
    return object;
}

Engine::Component* AddHomeSoundManager(Engine::GameObject* object) {
    auto* manager = object->AddComponent<Quarnell::SoundManager>();

    // The letter sound climbs the pentatonic scale along one selection; a pause starts it low again.
    Quarnell::SoundInfo letter = Effect("letter-selected", 0.5f);
    // Adds "Sound/letter-selected-1" up to "-7" as variants; the plain "Sound/letter-selected"
    // stays as the clip path.
    for (int i = 1; i <= 7; ++i) letter.variantClipPaths.push_back("Sound/letter-selected-" + std::to_string(i));
    letter.variantWindow = 0.6f;

    // The music sits well under the effects.
    Quarnell::SoundInfo music;
    music.id = HOME_MUSIC_SOUND;
    music.clipPath = "BGM/Home";
    music.type = Quarnell::SoundType::Music;
    // Marks the music to start by itself and repeat, so no play call is needed for it.
    music.playAndLoopOnStart = true;
    music.clipVolume = 0.35f;

    manager->soundInfos = {
        letter,
        Effect("word-correct", 0.8f),
        Effect("word-extra", 0.8f),
        Effect("word-already-found", 0.6f),
        Effect("word-invalid", 0.6f),
        Effect("hint-used", 0.8f),
        Effect("clear", 0.9f),
        Effect(BUTTON_CLICK_SOUND, 0.5f),
        music,
    };
    return manager;
}

}  // namespace Content
