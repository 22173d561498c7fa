#pragma once
#include <functional>

namespace Engine {

// The owner of the game's background jobs (the word list's and the definitions' loaders). A job
// started here runs on a thread of its own; at exit, StopAndJoinAll asks each running job to stop
// and waits for it, so no job outlives what it reads or posts to. The exit order of the whole
// process is written down in core/ExitOrder.h: these threads go first.
class BackgroundThreads {
public:
    // Runs `body` on a new thread. `requestStop` (called from the thread that stops them all) asks
    // it to end soon. False, and nothing runs, once StopAndJoinAll has begun.
    static bool Start(std::function<void()> body, std::function<void()> requestStop);
    // Asks every running job to stop and joins its thread; jobs started later are refused. Safe
    // to call more than once; the process's end calls it too, before the main-thread queue goes.
    static void StopAndJoinAll();
    // Jobs whose thread has not been joined yet (finished ones are joined at the next Start).
    static size_t Running();
    // For tests: accept jobs again after StopAndJoinAll.
    static void Reopen();
};

}  // namespace Engine
