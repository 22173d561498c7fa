#pragma once
#include <filesystem>
#include <string>

namespace Mivaro {

// One copy of the game per data directory: the first holds an advisory lock (flock) on
// FILE_NAME there for its whole run, so a second copy cannot race its saves.
class InstanceLock {
public:
    static constexpr const char* FILE_NAME = "wordisland.lock";

    enum class Result {
        Held,            // this process holds the lock
        AlreadyRunning,  // another process holds it
        Unavailable,     // no lock file could be made (the saves will say what is wrong)
    };
    // Takes the lock on `dir`'s lock file, kept until Release() or the end of the process.
    static Result Acquire(const std::filesystem::path& dir, std::string* error = nullptr);
    static void Release();
};

}  // namespace Mivaro
