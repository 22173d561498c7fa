#include "engine/BackgroundThreads.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/MainThread.h"

namespace Engine {
namespace {

struct Job {
    std::thread thread;
    std::function<void()> requestStop;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

struct Owner {
    std::mutex mutex;
    std::list<Job> jobs;
    bool closed = false;

    // The main-thread queue is made before this owner, so it is destroyed after it: a job that
    // posts while it is being stopped at exit still finds the queue (which drops the post).
    Owner() { MainThread::PendingCount(); }
    ~Owner() { StopAndJoin(); }

    void StopAndJoin() {
        std::list<Job> stopping;
        {
            std::lock_guard lock(mutex);
            closed = true;
            stopping.swap(jobs);
        }
        for (Job& job : stopping)
            if (job.requestStop) job.requestStop();
        for (Job& job : stopping)
            if (job.thread.joinable()) job.thread.join();
    }
};

Owner& TheOwner() {
    static Owner owner;
    return owner;
}

}  // namespace

bool BackgroundThreads::Start(std::function<void()> body, std::function<void()> requestStop) {
    Owner& o = TheOwner();
    std::lock_guard lock(o.mutex);
    if (o.closed || !body) return false;
    // Threads of jobs that have ended are joined here rather than kept until exit.
    for (auto it = o.jobs.begin(); it != o.jobs.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = o.jobs.erase(it);
        } else {
            ++it;
        }
    }
    Job& job = o.jobs.emplace_back();
    job.requestStop = std::move(requestStop);
    job.thread = std::thread([body = std::move(body), done = job.done] {
        body();
        done->store(true);
    });
    return true;
}

void BackgroundThreads::StopAndJoinAll() { TheOwner().StopAndJoin(); }

size_t BackgroundThreads::Running() {
    Owner& o = TheOwner();
    std::lock_guard lock(o.mutex);
    size_t n = 0;
    for (const Job& job : o.jobs) n += job.done->load() ? 0 : 1;
    return n;
}

void BackgroundThreads::Reopen() {
    Owner& o = TheOwner();
    std::lock_guard lock(o.mutex);
    o.closed = false;
}

}  // namespace Engine
