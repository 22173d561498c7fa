#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/JsonReader.h"

namespace Mivaro {

// The player's own settings of this copy of the game, kept apart from the save: where the window
// was and how large, and the comforts chosen in the settings (larger text, reduced motion, music
// while the window is hidden, and whatever else a screen wants to remember). A small JSON object
// in "settings.json" in SettingsDirectory(), read on first use and written through the save
// writer after each change. A damaged file is set aside as "settings.json.corrupt" with a line in
// the log, and the defaults are used. Main thread only.
class GameSettings {
public:
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr size_t MAX_FILE_SIZE = 64 * 1024;
    // A settings file is an object of values and small objects (the window's place).
    static constexpr Engine::JsonLimits JSON_LIMITS{MAX_FILE_SIZE, 8};
    // A damaged file is kept aside as ".corrupt", then ".corrupt.1", ".corrupt.2".
    static constexpr int MAX_CORRUPT_KEPT = 3;

    // The keys of the settings popup's switches.
    static constexpr const char* LARGE_TEXT = "large_text";
    static constexpr const char* REDUCED_MOTION = "reduced_motion";
    static constexpr const char* MUSIC_WHEN_HIDDEN = "music_when_hidden";

    // Where the window was: its size in window units (what the desktop's scale makes of pixels),
    // its position on the desktop when one was known, and whether it was full screen.
    struct Window {
        int width = 0, height = 0;
        std::optional<int> x, y;
        bool fullscreen = false;
        bool operator==(const Window&) const = default;
    };

    // The settings of the current settings directory.
    static GameSettings& Get();
    // The directory the file is kept in.
    static std::filesystem::path SettingsDirectory();
    // Forgets what was read, so the next use reads the file again (tests; a new data directory).
    static void Reset();

    bool GetBool(std::string_view key, bool fallback = false);
    void SetBool(std::string_view key, bool value);
    // The window as it was last left; nothing when no usable one was kept.
    std::optional<Window> GetWindow();
    void SetWindow(const Window& window);

    std::filesystem::path Path() const { return _path; }

private:
    GameSettings();
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;
    void Load();
    void Save();
    struct Data;
    std::filesystem::path _path;
    std::unique_ptr<Data> _data;
};

}  // namespace Mivaro
