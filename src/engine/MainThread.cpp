#include "engine/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace Engine {
namespace {
// Background threads are joined before this queue goes (BackgroundThreads is made after it, so it
// is destroyed first; the exit order is core/ExitOrder.h). After Shutdown a post is dropped.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    std::function<void()> waker;
    bool open = true;
};
Queue& State() {
    static Queue state;
    return state;
}
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

void MainThread::Initialize() {
    g_mainThread = std::this_thread::get_id();
    Queue& q = State();
    std::lock_guard lock(q.mutex);
    q.open = true;
}

void MainThread::Shutdown() {
    std::vector<std::function<void()>> dropped;
    std::function<void()> waker;
    {
        Queue& q = State();
        std::lock_guard lock(q.mutex);
        q.open = false;
        dropped.swap(q.work);
        waker.swap(q.waker);
    }
    // What the dropped work captured is released here, outside the lock.
}

bool MainThread::IsOpen() {
    Queue& q = State();
    std::lock_guard lock(q.mutex);
    return q.open;
}

bool MainThread::IsMainThread() {
    const std::thread::id main = g_mainThread.load();
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    std::function<void()> wake;
    {
        Queue& q = State();
        std::lock_guard lock(q.mutex);
        if (!q.open) return;  // the game is ending: nobody would run it
        q.work.push_back(std::move(work));
        wake = q.waker;
    }
    if (wake) wake();
}

void MainThread::SetWaker(std::function<void()> waker) {
    Queue& q = State();
    std::lock_guard lock(q.mutex);
    q.waker = std::move(waker);
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        Queue& q = State();
        std::lock_guard lock(q.mutex);
        batch.swap(q.work);
    }
    for (auto& w : batch) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread task failed: ") + e.what());
        }
    }
}

size_t MainThread::PendingCount() {
    Queue& q = State();
    std::lock_guard lock(q.mutex);
    return q.work.size();
}

void MainThread::Clear() {
    Queue& q = State();
    std::lock_guard lock(q.mutex);
    q.work.clear();
}

}  // namespace Engine
