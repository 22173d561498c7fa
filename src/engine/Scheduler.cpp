/*
 * Runs coroutines and timed calls as heap entries in two lists, with indexes by id and by owner
 * pointing into them. A routine runs inside Start until its first wait; after that TickRoutines
 * tests the wait of its innermost child and resumes it when over, while TickDelayedCalls counts
 * the calls down. An entry ends in two steps: Finish marks it and releases what it holds, and a
 * later Sweep frees it, so stopping an entry does not shift the list a tick is walking. Time has
 * to advance between ticks for waits to progress.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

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
    bool finished = false;
    bool running = false;
    Routine::Handle top;
    double remaining = 0;  // delayed call
    uint64_t startFrame = 0;
    std::function<void()> action;
};

// Packs slot and generation into one key, so a reused slot gets a different key: index 2,
// generation 3 gives 0x0000000200000003.
static uint64_t OwnerKey(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

// Follows the chain of awaited children to the innermost one, which holds the wait that counts. A
// null handle comes back as null.
static Routine::Handle Leaf(Routine::Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

// The error lives in the coroutine's promise, so this has to run before Finish destroys the frame.
// Rethrowing is the way to reach the message behind an exception_ptr.
static void ReportFailure(Routine::Handle top) {
    auto err = top.promise().error;
    if (!err) return;
    try {
        std::rethrow_exception(err);
    } catch (const std::exception& ex) {
        Log::Error(std::string("routine failed: ") + ex.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

Scheduler::Entry& Scheduler::Add(EntryList& list, const Object* owner) {
    auto e = std::make_unique<Entry>();
    Entry* raw = e.get();
    // Ids start at 1 and Clear does not reset the counter, so a handle from before a Clear matches
    // no later entry.
    raw->id = ++_nextId;
    raw->owned = owner != nullptr;
    if (owner) {
        raw->owner = owner->Id();
        _byOwner[OwnerKey(raw->owner)].push_back(raw);
    }
    _byId.emplace(raw->id, raw);
    list.push_back(std::move(e));
    return *raw;
}

void Scheduler::Finish(Entry& e) {
    e.finished = true;
    // A coroutine may only be destroyed while suspended. A routine that stops itself is therefore
    // just marked here, and the code that resumed it calls Finish again afterwards.
    if (e.running) return;  // destroyed once it has suspended
    if (e.top) {
        // The handle is taken out first because destroying the frame runs its destructors, which
        // may call back into the scheduler; the entry then already reads as finished and empty.
        auto h = std::exchange(e.top, {});
        h.destroy();
    }
    e.action = nullptr;
}

void Scheduler::Sweep(EntryList& list) {
    std::erase_if(list, [this](const std::unique_ptr<Entry>& e) {
        if (!e->finished || e->running) return false;
        _byId.erase(e->id);
        if (e->owned) {
            auto it = _byOwner.find(OwnerKey(e->owner));
            // The owner's list may be gone already, since StopOwnedBy removes it before finishing
            // its entries.
            if (it != _byOwner.end()) {
                std::erase(it->second, e.get());
                if (it->second.empty()) _byOwner.erase(it);
            }
        }
        return true;
    });
}

RoutineHandle Scheduler::Start(const Object* owner, Routine routine) {
    if (!routine.Valid()) return {};
    Entry& e = Add(_routines, owner);
    e.top = routine.Release();
    // Marks the entry so that a Stop from inside the routine's first stretch leaves the frame
    // alone until resume returns.
    e.running = true;
    e.top.resume();
    e.running = false;
    // The handle is returned even when the routine ended without waiting; IsRunning then answers
    // false for it.
    RoutineHandle handle{e.id};
    if (e.top.done()) {
        ReportFailure(e.top);
        Finish(e);
    } else if (e.finished) {
        Finish(e);
    }
    return handle;
}

RoutineHandle Scheduler::DelayedCall(const Object* owner, float seconds, std::function<void()> action) {
    Entry& e = Add(_delayedCalls, owner);
    // Zero or negative seconds means due at the first tick of a later frame, not at once.
    e.remaining = seconds;
    e.startFrame = Time::frameCount();
    e.action = std::move(action);
    return RoutineHandle{e.id};
}

void Scheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    if (it != _byId.end() && !it->second->finished) Finish(*it->second);
}

void Scheduler::StopOwnedBy(ObjectId owner) {
    if (owner.IsNull()) return;
    auto it = _byOwner.find(OwnerKey(owner));
    if (it == _byOwner.end()) return;
    // Finishing may run a routine's destructors, which may start or stop entries: take the list.
    std::vector<Entry*> entries = std::move(it->second);
    _byOwner.erase(it);
    for (Entry* e : entries)
        if (!e->finished) Finish(*e);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    return it != _byId.end() && !it->second->finished;
}

size_t Scheduler::Count() const {
    size_t n = 0;
    for (const EntryList* list : {&_routines, &_delayedCalls})
        for (auto& e : *list)
            if (!e->finished) ++n;
    return n;
}

// Besides answering, this uses up time: each call on a seconds wait takes one frame's delta off
// it, so it must be called once per routine and frame.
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
    const size_t count = _routines.size();  // routines started during the tick wait for the next
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index on each pass because a resumed routine may start others and
        // reallocate the vector; the entry itself stays where it is on the heap.
        Entry& e = *_routines[i];
        if (e.finished) continue;
        if (e.owned && !Object::Alive(e.owner)) {
            Finish(e);
            continue;
        }
        Routine::Handle leaf = Leaf(e.top);
        if (!WaitOver(leaf.promise(), frame)) continue;
        // Cleared before resuming, since clearing it afterwards would wipe out a wait the routine
        // has just begun.
        leaf.promise().wait = Routine::Wait::None;
        e.running = true;
        leaf.resume();
        e.running = false;
        if (e.top.done()) {
            ReportFailure(e.top);
            Finish(e);
        } else if (e.finished) {
            Finish(e);  // stopped while it ran
        }
    }
    --_ticking;
    // The counter is shared by both ticks, so with nested ticks only the outermost one frees
    // entries.
    if (_ticking == 0) Sweep(_routines);
}

void Scheduler::TickDelayedCalls() {
    ++_ticking;
    const uint64_t frame = Time::frameCount();
    const size_t count = _delayedCalls.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_delayedCalls[i];
        if (e.finished) continue;
        if (e.owned && !Object::Alive(e.owner)) {
            Finish(e);
            continue;
        }
        // A call made in frame 10 first counts down in frame 11, so the delta of the frame that
        // made it is not charged to it.
        if (e.startFrame >= frame) continue;
        e.remaining -= Time::unscaledDeltaTime();
        // The tolerance absorbs float rounding: 0.3f less three steps of 0.1f leaves about 7.5e-9,
        // which would otherwise cost a fourth frame.
        if (e.remaining > 1e-6) continue;
        // Moved out because Finish clears the stored action. Finishing first also means the call
        // no longer counts as running while its own action executes.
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
    if (_ticking == 0) Sweep(_delayedCalls);
}

double Scheduler::NextWakeup(float maxGameWait) const {
    constexpr double never = std::numeric_limits<double>::infinity();
    double nearest = never;
    for (auto& e : _routines) {
        if (e->finished || !e->top) continue;
        const Routine::promise_type& p = Leaf(e->top).promise();
        switch (p.wait) {
            case Routine::Wait::None:
            case Routine::Wait::NextFrame:
            case Routine::Wait::Until:
                return 0;
            case Routine::Wait::Seconds:
                // Game time left is turned into real time, then capped: 1 second left at scale 2
                // is 0.5 real seconds, or 0.1 when maxGameWait is 0.1. The scale test also
                // prevents a division by zero.
                if (Time::timeScale() > 0)
                    nearest = std::min(nearest, std::min(p.remaining / Time::timeScale(), double(maxGameWait)));
                break;
            case Routine::Wait::SecondsRealtime:
                nearest = std::min(nearest, p.remaining);
                break;
            case Routine::Wait::Child:
                break;
        }
    }
    for (auto& e : _delayedCalls)
        if (!e->finished) nearest = std::min(nearest, e->remaining);
    // A wait already overdue has a negative remainder and is reported as 0.
    return std::max(nearest, 0.0);
}

void Scheduler::Clear() {
    for (EntryList* list : {&_routines, &_delayedCalls})
        for (auto& e : *list) {
            e->running = false;
            Finish(*e);
        }
    _routines.clear();
    _delayedCalls.clear();
    _byId.clear();
    _byOwner.clear();
}

}  // namespace Engine
