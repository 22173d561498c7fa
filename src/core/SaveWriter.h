#pragma once
#include <functional>
#include <string>

namespace Mivaro {

// The one thread that writes the game's files (the player record, the level progress), so that a
// durable write (syncs to disk, some milliseconds) never holds up a frame. Jobs run one at a
// time, in the order they were posted; a job still waiting for a file is replaced by a newer one
// for the same file, which takes the waiting one's place in the line. A job takes everything it needs with it (the text to
// write, the path): it never reads state the main thread may change.
//
// Post from the main thread. Flush before reading a file back and before the process ends; the
// game does so on quit, and the save layer before it loads.
class SaveWriter {
public:
    // Writes or removes `file`; true on success. It reports its own failures (log, notices).
    using Job = std::function<bool()>;

    static void Post(const std::string& file, Job job);
    // As Post, and no job posted after this one runs before it: a newer job for a file waiting
    // ahead of it goes behind it instead of taking the waiting one's place. For a job that writes
    // two files that must land together in their order (a step and the save it pays into).
    static void PostInOrder(const std::string& file, Job job);
    // Waits until every job posted so far has run.
    static void Flush();
    // Whether the last job that ran for `file` succeeded; true when none ran.
    static bool LastSucceeded(const std::string& file);
    // Whether a job for `file` is posted and has not run yet.
    static bool Pending(const std::string& file);
};

}  // namespace Mivaro
