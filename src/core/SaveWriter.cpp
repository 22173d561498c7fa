#include "core/SaveWriter.h"

#include "core/CryptoUtil.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace Mivaro {
namespace {

struct Writer {
    std::mutex mutex;
    std::condition_variable wake, idle;
    struct Entry {
        std::string first;  // the file
        SaveWriter::Job second;
        bool inOrder = false;  // nothing posted later runs before it
    };
    std::deque<Entry> queue;  // oldest first
    bool busy = false;                                          // a job runs now
    bool stopping = false;
    std::map<std::string, bool> lastOk;
    std::thread thread;  // started last, once the rest is built

    Writer() : thread([this] { Run(); }) {}

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return;  // stopping, with nothing left to write
            std::string file = std::move(queue.front().first);
            SaveWriter::Job job = std::move(queue.front().second);
            queue.pop_front();
            busy = true;
            lock.unlock();
            bool ok = false;
            try {
                ok = job();
            } catch (...) {
                // A job reports its own failures; one that throws still counts as failed.
            }
            job = nullptr;  // what it captured goes before the waiters are told
            lock.lock();
            busy = false;
            lastOk[file] = ok;
            if (queue.empty()) idle.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
};

// The writer belongs to the process that started it: a child made by fork() has no thread of its
// own behind the copy, so it starts a writer of its own and leaves the copy alone.
struct Holder {
    std::mutex mutex;
    Writer* writer = nullptr;
    Writer* inherited = nullptr;  // the parent's, in a child: never touched, only kept
    pid_t owner = 0;
    // Set up before this holder is complete, the crypto library is wound up after it.
    Holder() { CryptoUtil::Prepare(); }
    Writer& Get() {
        std::lock_guard lock(mutex);
        if (!writer || owner != ::getpid()) {
            if (writer) inherited = writer;
            writer = new Writer();
            owner = ::getpid();
        }
        return *writer;
    }
    // This process's writer, or nullptr when nothing was posted yet.
    Writer* Existing() {
        std::lock_guard lock(mutex);
        return writer && owner == ::getpid() ? writer : nullptr;
    }
    // At exit, what is still queued is written before the thread stops. What the jobs use is set up
// before the writer, so it is still there: the crypto library (Prepare), and at namespace scope
// the log, the settings, the file layer's fault hook and the storage notices.
    ~Holder() {
        if (!writer || owner != ::getpid()) return;
        writer->Stop();
        delete writer;
    }
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

}  // namespace

namespace {
void Enqueue(const std::string& file, SaveWriter::Job job, bool inOrder) {
    Writer& w = TheHolder().Get();
    {
        std::lock_guard lock(w.mutex);
        auto waiting = std::find_if(w.queue.begin(), w.queue.end(), [&](const auto& e) { return e.first == file; });
        // A newer job takes the waiting one's place, unless a job posted in order is behind that
        // place: then it goes to the end of the line, after it.
        const bool overtakes = waiting != w.queue.end() &&
                               std::any_of(std::next(waiting), w.queue.end(), [](const auto& e) { return e.inOrder; });
        if (waiting != w.queue.end() && !overtakes) {
            waiting->second = std::move(job);
            waiting->inOrder = waiting->inOrder || inOrder;
        } else {
            if (waiting != w.queue.end()) w.queue.erase(waiting);
            w.queue.push_back({file, std::move(job), inOrder});
        }
    }
    w.wake.notify_all();
}
}  // namespace

void SaveWriter::Post(const std::string& file, Job job) { Enqueue(file, std::move(job), false); }

void SaveWriter::PostInOrder(const std::string& file, Job job) { Enqueue(file, std::move(job), true); }

void SaveWriter::Flush() {
    Writer* w = TheHolder().Existing();
    // A job cannot wait for itself (it would wait for ever).
    if (!w || std::this_thread::get_id() == w->thread.get_id()) return;
    std::unique_lock lock(w->mutex);
    w->idle.wait(lock, [&] { return w->queue.empty() && !w->busy; });
}

bool SaveWriter::LastSucceeded(const std::string& file) {
    Writer* w = TheHolder().Existing();
    if (!w) return true;
    std::lock_guard lock(w->mutex);
    auto it = w->lastOk.find(file);
    return it == w->lastOk.end() || it->second;
}

bool SaveWriter::Pending(const std::string& file) {
    Writer* w = TheHolder().Existing();
    if (!w) return false;
    std::lock_guard lock(w->mutex);
    return std::any_of(w->queue.begin(), w->queue.end(), [&](const auto& e) { return e.first == file; });
}

}  // namespace Mivaro
