#pragma once

namespace Mivaro {

// How the game winds down at exit, however the run ends (window closed, Escape, SIGTERM, a failed
// script). The steps, in this order:
//  1. the background jobs (the word list's and the definitions' loaders) are asked to stop and
//     joined (Engine::BackgroundThreads): they read assets and post to the main thread;
//  2. the main-thread queue is shut (Engine::MainThread::Shutdown): what is pending is dropped,
//     and so is any later post, from any thread;
//  3. the save writer writes everything queued (UserData::FlushSaves); its thread is stopped and
//     joined by its holder when the process ends, the first of the process's own statics to go;
//  4. then OpenSSL's exit handler and the settings, which the writer's jobs use: both were set up
//     before the writer, so they are wound up after it.
// The ad network's thread is stopped by its owner before the scene's objects go (main).
struct ExitOrder {
    // Steps 1 to 3; safe to run more than once. Step 4 follows by itself at the process's end.
    static void WindDown();
};

}  // namespace Mivaro
