#pragma once
#include <functional>

namespace Engine {

// Work posted from any thread runs on the main thread at the start of the next frame.
class MainThread {
public:
    // Takes the calling thread as the main thread (start-up does this once, before anything posts)
    // and opens the queue again after a Shutdown.
    static void Initialize();
    // The game is ending (after the background threads are joined): what is pending is dropped
    // and so is every later post, from any thread.
    static void Shutdown();
    static bool IsOpen();
    // Whether the caller is the main thread (true before Initialize: nothing else runs yet).
    static bool IsMainThread();
    // Dropped (never run) after Shutdown.
    static void Post(std::function<void()> work);
    // Runs what was posted before this call; work posted meanwhile waits for the next frame.
    static void RunPending();
    static size_t PendingCount();
    static void Clear();
    // Called (on the posting thread) after each post, so a loop waiting for events wakes up;
    // a backend sets it. Empty: none.
    static void SetWaker(std::function<void()> waker);
};

}  // namespace Engine
