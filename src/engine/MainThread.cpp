#include "engine/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace Engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::function<void()> g_waker;
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

void MainThread::Initialize() { g_mainThread = std::this_thread::get_id(); }

bool MainThread::IsMainThread() {
    const std::thread::id main = g_mainThread.load();
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    std::function<void()> wake;
    {
        std::lock_guard lock(g_mutex);
        g_queue.push_back(std::move(work));
        wake = g_waker;
    }
    if (wake) wake();
}

void MainThread::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(g_mutex);
    g_waker = std::move(waker);
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_queue);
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
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

}  // namespace Engine
