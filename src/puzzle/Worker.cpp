#include "puzzle/Worker.h"

#include <exception>

#include "engine/BackgroundThreads.h"
#include "engine/MainThread.h"

namespace Pelloran {

bool Worker::Stopping() const {
    std::lock_guard lock(stopLock);
    return stopping;
}

bool Worker::Stopped() const {
    std::lock_guard lock(stopLock);
    return stopped;
}

float Worker::Progress() const {
    std::lock_guard lock(progressLock);
    return progress;
}

void Worker::SetProgress(float value) {
    std::lock_guard lock(progressLock);
    progress = value;
}

void Worker::Stop() {
    std::lock_guard lock(stopLock);
    stopping = true;
}

std::string Worker::Error() const {
    std::lock_guard lock(stopLock);
    return error;
}

void Worker::Run() {
    // An exception must not leave the thread (that ends the process) nor leave the job
    // running forever in its owner's eyes.
    try {
        Begin();
        while (!Stopping()) DoWork();
    } catch (const std::exception& e) {
        std::lock_guard lock(stopLock);
        error = e.what();
        if (error.empty()) error = "unknown error";
    } catch (...) {
        std::lock_guard lock(stopLock);
        error = "unknown error";
    }
    SetStopped();
}

void Worker::SetStopped() {
    {
        std::lock_guard lock(stopLock);
        stopped = true;
        stopping = true;
    }
    stoppedChanged.notify_all();
    try {
        if (OnStopped) OnStopped();
    } catch (...) {
        std::lock_guard lock(stopLock);
        if (error.empty()) error = "OnStopped failed";
    }
    // The frame loop may be waiting for events: wake it, so the owner takes the result in the
    // next frame rather than at the next input.
    Engine::MainThread::Post([] {});
}

bool Worker::WaitUntilStopped(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(stopLock);
    return stoppedChanged.wait_for(lock, timeout, [this] { return stopped; });
}

void Worker::StartThread(std::shared_ptr<Worker> job) {
    if (!job) return;
    std::weak_ptr<Worker> stopper = job;
    auto requestStop = [stopper] {
        if (auto j = stopper.lock()) j->Stop();
    };
    if (Engine::BackgroundThreads::Start([job] { job->Run(); }, requestStop)) return;
    // The game is ending: the job never runs, and says so to whoever waits for it.
    {
        std::lock_guard lock(job->stopLock);
        job->error = "not started: the game is ending";
    }
    job->SetStopped();
}

}  // namespace Pelloran
