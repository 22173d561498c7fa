/*
 * Builds the two sound objects: a music manager that owns a mixer with two volume groups, and the
 * Home scene's sound manager, filled from a constant table. Each table row is turned into a
 * SoundInfo by Info(), which also adds the pitch variants of the letter sound. The table is
 * checked against SoundId while compiling, so a new sound needs both an id and a row at the same
 * position.
 */
#include "content/prefabs/AudioPrefabs.h"

#include <memory>
#include <iterator>
#include <string>

#include "audio/MivaroSoundManager.h"
#include "audio/SoundManager.h"
#include "core/SoundId.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioMixer.h"

namespace Content {
namespace {

using Mivaro::SoundId;
using Quarnell::SoundType;

// The game's sounds, one row each, in the order of SoundId: the clip and how loud it plays.
struct SoundRow {
    SoundId id;
    const char* clipPath;
    float volume;
    SoundType type;
};
constexpr SoundRow SOUNDS[] = {
    {SoundId::LetterSelected, "Sound/letter-selected", 0.7f, SoundType::SoundEffect},
    {SoundId::WordCorrect, "Sound/word-correct", 0.8f, SoundType::SoundEffect},
    {SoundId::WordExtra, "Sound/word-extra", 0.8f, SoundType::SoundEffect},
    {SoundId::WordAlreadyFound, "Sound/word-already-found", 0.6f, SoundType::SoundEffect},
    {SoundId::WordInvalid, "Sound/word-invalid", 0.6f, SoundType::SoundEffect},
    {SoundId::HintUsed, "Sound/hint-used", 0.8f, SoundType::SoundEffect},
    {SoundId::Clear, "Sound/clear", 0.9f, SoundType::SoundEffect},
    {SoundId::ButtonClick, "Sound/button-click", 0.5f, SoundType::SoundEffect},
    // The music plays through the music manager (content/scenes/SceneMusicChoice.h).
};
// Compares each row's id with its index, so two swapped rows, a repeated id or a missing row stop
// the build. The length is checked first, since a table cut short at the end would still pass the
// loop.
constexpr bool EverySoundOnceInOrder() {
    if (std::size(SOUNDS) != Mivaro::SOUND_COUNT) return false;
    for (size_t i = 0; i < std::size(SOUNDS); ++i)
        if (size_t(SOUNDS[i].id) != i) return false;
    return true;
}
static_assert(EverySoundOnceInOrder(), "the sound table has one row per SoundId, in its order");

Quarnell::SoundInfo Info(const SoundRow& row) {
    Quarnell::SoundInfo info;
    info.id = Mivaro::SoundIdString(row.id);
    info.clipPath = row.clipPath;
    info.type = row.type;
    info.clipVolume = row.volume;
    // The music plays from the start, looping.
    info.playAndLoopOnStart = row.type == SoundType::Music;
    // Adds the clips "Sound/letter-selected-1" to "-7" beside the row's own clip; each must exist
    // under that name.
    if (row.id == SoundId::LetterSelected) {
        // The letter sound climbs the pentatonic scale along one selection; a pause starts it low again.
        for (int i = 1; i <= 7; ++i) info.variantClipPaths.push_back("Sound/letter-selected-" + std::to_string(i));
        info.variantWindow = 0.6f;
    }
    return info;
}

}  // namespace

Engine::GameObject* BuildSoundManager(Engine::Transform* parent) {
    auto mixer = std::make_shared<Engine::AudioMixer>("MainMixer");
    // Each exposed parameter is tied to the group created in the same call. Both must be set up
    // before the mixer is moved into the manager, as the local pointer is empty afterwards.
    mixer->ExposeVolume(Mivaro::SoundManager::BGM_VOLUME, mixer->AddGroup("BGM"));
    mixer->ExposeVolume(Mivaro::SoundManager::SE_VOLUME, mixer->AddGroup("SE"));
    auto* object = Engine::GameObject::Create("SoundManager", parent);
    object->AddComponent<Mivaro::SoundManager>(std::move(mixer));
    return object;
}

Engine::Component* AddHomeSoundManager(Engine::GameObject* object) {
    auto* manager = object->AddComponent<Quarnell::SoundManager>();
    for (const SoundRow& row : SOUNDS) manager->soundInfos.push_back(Info(row));
    return manager;
}

}  // namespace Content
