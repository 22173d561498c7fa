#pragma once

namespace Engine {
struct SdlOptions;
class SdlBackend;
}  // namespace Engine

namespace App {

// The window between runs and while out of sight, through the player's own settings file.
class DesktopWindow {
public:
    // A window not given a size on the command line opens where and as large as the player left
    // it (full screen too), or fitted to the display the first time.
    static void PlaceFromSettings(Engine::SdlOptions& options);
    // Keeps the window's place for the next run: its size and position out of full screen, and
    // whether it is full screen.
    static void Remember(const Engine::SdlBackend& backend);
    // The comforts of the settings file, applied to the engine: larger text, reduced motion.
    static void ApplyComforts();
    // For each frame's input: the music holds while the window is minimised or hidden, unless
    // the player keeps it playing, and goes on when the window comes back.
    static void FollowVisibility();
};

}  // namespace App
