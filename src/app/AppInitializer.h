#pragma once
#include <string>

namespace Mivaro {

// Brings the long-lived parts of the game up in a fixed order before the first scene loads, so
// that every scene finds the player record, the string table, the dialog host and the ad
// manager ready; the services come up over the first frames.
class AppInitializer {
public:
    static constexpr const char* LOG_FILE_NAME = "wordisland.log";
    // The run before's log, kept beside it (the first start of a process moves it there).
    static constexpr const char* PREVIOUS_LOG_FILE_NAME = "wordisland.previous.log";
    // The folder of the cache directory where drawn island art is kept between runs.
    static constexpr const char* RASTER_CACHE_DIR = "art";

    // The allocator's settings, before any thread starts: buffers of 128 KB and more always come
    // from the system and go back to it when freed (never kept in a heap after a window-sized
    // raster), and the threads share at most four heaps.
    static void TuneMemory();
    // The log: warnings and errors go to LOG_FILE_NAME in the state directory (this run's log,
    // the one before as PREVIOUS_LOG_FILE_NAME), and the terminal is silenced unless `verbose`, which keeps it at info level. Main
    // calls this as soon as the command line is read, so the window's own messages are filtered
    // too; the hook below applies it again as its first step.
    static void StartLog(bool verbose);
    // Once per process, after the content is registered and before the first scene loads. False
    // when the dialog host cannot be made (the game cannot run without it).
    static bool OnInitializeBeforeSceneLoad();
    // Once per process, after the first scene has loaded: from then on the save layer's notices
    // show as message boxes.
    static void OnInitializeAfterSceneLoad();

    // The log file's path in the state directory.
    static std::string LogPath();
    // Back to a process that has not started (tests): the log on the terminal at info level.
    static void Reset();

private:
    static void RequestAppTracking();
    static inline bool _verbose = false;
    static inline std::string _kept;  // the log already moved aside by this process
};

}  // namespace Mivaro
