#pragma once
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class AudioSource;

// The process's sound output. Until Open, and after Close, a headless device keeps time.
class Audio {
public:
    // Opens the sound card through SDL2_mixer, or the headless device when `headless` is set.
    // When no sound card can be opened the headless device is used, with one log line; never fails.
    static void Open(bool headless);
    // Stops every voice and closes the sound card; the headless device takes over.
    static void Close();
    static AudioDevice& Device();
    static bool Headless() { return Device().Headless(); }

    // Pushes every live source's volume (own volume × its mixer group's gain) to the device;
    // called when a mixer parameter changes.
    static void RefreshVolumes();

    // Holds every looping sound playing now (the music) while the window is out of sight, and
    // sets going again those still there and paused on release; a pause asked for by another
    // while held is not told apart, and one that started while held plays on.
    static void HoldLoops();
    static void ReleaseHeld();
    static bool Holding();

    // Kept by AudioSource.
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
};

}  // namespace Engine
