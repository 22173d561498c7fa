/*
 * Forwards both calls to the sound manager; without one, neither does anything.
 */
#include "ads/AdMusic.h"

#include "audio/MivaroSoundManager.h"

namespace Mivaro {

void AdMusic::Pause() {
    if (auto* m = SoundManager::Instance()) m->PauseBGM();
}

void AdMusic::Resume() {
    if (auto* m = SoundManager::Instance()) m->ResumeBGM();
}

}  // namespace Mivaro
