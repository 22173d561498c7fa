#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Event.h"

namespace Pelloran {

// A job that runs on its own thread: Begin once, then DoWork until a stop is requested.
// Owners read Stopped (and Progress) from any thread; each read takes its lock.
class Worker {
public:
    virtual ~Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool Stopping() const;
    bool Stopped() const;
    float Progress() const;
    // Requests a stop; the loop of Run ends after the current unit.
    void Stop();
    // The thread body: Begin, DoWork while not Stopping, SetStopped. A failure in Begin or
    // DoWork ends the job as stopped, with the message kept in Error.
    void Run();

    // Runs `job` on a new thread that holds its own reference to it, so the owner may drop the
    // job at any time. The thread belongs to Engine::BackgroundThreads, which asks the job to
    // stop and joins it at exit. Once the game is ending the job does not run: it is stopped at
    // once, with the reason in Error.
    static void StartThread(std::shared_ptr<Worker> job);

    // Waits until the job has stopped, at most `timeout`; true when it has.
    bool WaitUntilStopped(std::chrono::milliseconds timeout) const;
    // Why the job ended early; empty when it ran to its end.
    std::string Error() const;

    // Called on the worker thread once the job has stopped. Set it before the thread starts.
    Engine::Action<> OnStopped;

protected:
    Worker() = default;
    virtual void DoWork() = 0;
    virtual void Begin() = 0;
    // Marks the job finished; an override calls this one.
    virtual void SetStopped();
    void SetProgress(float value);

private:
    mutable std::mutex stopLock;
    mutable std::mutex progressLock;
    mutable std::condition_variable stoppedChanged;
    bool stopping = false;
    bool stopped = false;
    float progress = 0;
    std::string error;  // guarded by stopLock
};

}  // namespace Pelloran
