#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace Engine {

namespace detail {
uint64_t CurrentFrame() { return Time::frameCount(); }
}  // namespace detail

struct Scheduler::Entry {
    uint64_t id = 0;
    ObjectId owner;
    bool owned = false;
    bool isRoutine = false;
    bool finished = false;
    bool running = false;
    Routine::Handle top;
    double remaining = 0;  // delayed call
    uint64_t startFrame = 0;
    std::function<void()> action;
};

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

static Routine::Handle Leaf(Routine::Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

void Scheduler::Finish(Entry& e) {
    e.finished = true;
    if (e.running) return;  // destroyed once it has suspended
    if (e.top) {
        auto h = std::exchange(e.top, {});
        h.destroy();
    }
    e.action = nullptr;
}

RoutineHandle Scheduler::Start(const Object* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = ++_nextId;
    e->owned = owner != nullptr;
    if (owner) e->owner = owner->Id();
    e->isRoutine = true;
    e->top = routine.Release();
    Entry* raw = e.get();
    _entries.push_back(std::move(e));
    raw->running = true;
    raw->top.resume();
    raw->running = false;
    RoutineHandle handle{raw->id};
    if (raw->top.done()) {
        if (auto err = raw->top.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Log::Error(std::string("routine failed: ") + ex.what());
            } catch (...) {
                Log::Error("routine failed");
            }
        }
        Finish(*raw);
    } else if (raw->finished) {
        Finish(*raw);
    }
    return handle;
}

RoutineHandle Scheduler::DelayedCall(const Object* owner, float seconds, std::function<void()> action) {
    auto e = std::make_unique<Entry>();
    e->id = ++_nextId;
    e->owned = owner != nullptr;
    if (owner) e->owner = owner->Id();
    e->remaining = seconds;
    e->startFrame = Time::frameCount();
    e->action = std::move(action);
    RoutineHandle h{e->id};
    _entries.push_back(std::move(e));
    return h;
}

void Scheduler::Stop(RoutineHandle handle) {
    for (auto& e : _entries)
        if (e->id == handle.id && !e->finished) Finish(*e);
}

void Scheduler::StopOwnedBy(ObjectId owner) {
    if (owner.IsNull()) return;
    for (auto& e : _entries)
        if (e->owned && e->owner == owner && !e->finished) Finish(*e);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : _entries)
        if (e->id == handle.id) return !e->finished;
    return false;
}

size_t Scheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries)
        if (!e->finished) ++n;
    return n;
}

static bool WaitOver(Routine::promise_type& p, uint64_t frame) {
    if (p.waitFrame >= frame) return false;  // a wait begun this frame counts from the next
    switch (p.wait) {
        case Routine::Wait::None:
        case Routine::Wait::NextFrame:
            return true;
        case Routine::Wait::Seconds:
            p.remaining -= Time::deltaTime();
            return p.remaining <= 1e-6;
        case Routine::Wait::SecondsRealtime:
            p.remaining -= Time::unscaledDeltaTime();
            return p.remaining <= 1e-6;
        case Routine::Wait::Until:
            return !p.until || p.until();
        case Routine::Wait::Child:
            return false;
    }
    return false;
}

void Scheduler::TickRoutines() {
    ++_ticking;
    const uint64_t frame = Time::frameCount();
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_entries[i];
        if (e.finished || !e.isRoutine) continue;
        if (e.owned && !Object::Alive(e.owner)) {
            Finish(e);
            continue;
        }
        Routine::Handle leaf = Leaf(e.top);
        if (!WaitOver(leaf.promise(), frame)) continue;
        leaf.promise().wait = Routine::Wait::None;
        e.running = true;
        leaf.resume();
        e.running = false;
        if (e.top.done()) {
            if (auto err = e.top.promise().error) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("routine failed: ") + ex.what());
                } catch (...) {
                    Log::Error("routine failed");
                }
            }
            Finish(e);
        } else if (e.finished) {
            Finish(e);  // stopped while it ran
        }
    }
    --_ticking;
    if (_ticking == 0) std::erase_if(_entries, [](const auto& e) { return e->finished && !e->running; });
}

void Scheduler::TickDelayedCalls() {
    ++_ticking;
    const uint64_t frame = Time::frameCount();
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_entries[i];
        if (e.finished || e.isRoutine) continue;
        if (e.owned && !Object::Alive(e.owner)) {
            Finish(e);
            continue;
        }
        if (e.startFrame >= frame) continue;
        e.remaining -= Time::unscaledDeltaTime();
        if (e.remaining > 1e-6) continue;
        auto action = std::move(e.action);
        Finish(e);
        if (action) {
            try {
                action();
            } catch (const std::exception& ex) {
                Log::Error(std::string("delayed call failed: ") + ex.what());
            }
        }
    }
    --_ticking;
    if (_ticking == 0) std::erase_if(_entries, [](const auto& e) { return e->finished && !e->running; });
}

void Scheduler::Clear() {
    for (auto& e : _entries) {
        e->running = false;
        Finish(*e);
    }
    _entries.clear();
}

}  // namespace Engine
