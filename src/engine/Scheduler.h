#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

// The one scheduler of routines and delayed calls. Every entry carries its owner's id and is
// dropped when the owner is gone; an owner's destruction cancels its entries at once. Routines and
// delayed calls are kept apart, each in the order they were made, and an index by owner finds an
// owner's entries without looking at anyone else's, so destroying a scene costs what it destroys.
class Scheduler {
public:
    static Scheduler& Get();

    // Starts a routine owned by `owner` (nullptr: unowned); it runs at once until its first wait.
    RoutineHandle Start(const Object* owner, Routine routine);
    // A call after `seconds` of unscaled time. The owner may be nullptr only through StartUnowned.
    RoutineHandle DelayedCall(const Object* owner, float seconds, std::function<void()> action);

    void Stop(RoutineHandle handle);
    void StopOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes the routines whose wait is over.
    void TickRoutines();
    // Fires the delayed calls that are due.
    void TickDelayedCalls();
    void Clear();

    // Real seconds from now until the nearest routine wait or delayed call can be due, on either
    // clock: 0 when one wants the next frame (a frame wait, a polled condition), infinity when
    // nothing waits. A frame counts only so much game time, however long it waited, so a scaled
    // wait asks to be woken at least every `maxGameWait` seconds; a stopped clock (time scale 0)
    // never wakes it.
    double NextWakeup(float maxGameWait) const;

private:
    struct Entry;
    using EntryList = std::vector<std::unique_ptr<Entry>>;
    Entry& Add(EntryList& list, const Object* owner);
    void Finish(Entry& e);
    // Frees the finished entries of `list` (not while a tick walks the lists).
    void Sweep(EntryList& list);
    EntryList _routines;
    EntryList _delayedCalls;
    std::unordered_map<uint64_t, Entry*> _byId;
    std::unordered_map<uint64_t, std::vector<Entry*>> _byOwner;
    uint64_t _nextId = 0;
    int _ticking = 0;
};

// Delayed calls on unscaled time, the tween timer of the game.
struct Tween {
    static RoutineHandle DelayedCall(const Object* owner, float seconds, std::function<void()> action) {
        return Scheduler::Get().DelayedCall(owner, seconds, std::move(action));
    }
    // For the rare call that belongs to no object.
    static RoutineHandle DelayedCallUnowned(float seconds, std::function<void()> action) {
        return Scheduler::Get().DelayedCall(nullptr, seconds, std::move(action));
    }
    static void Kill(RoutineHandle handle) { Scheduler::Get().Stop(handle); }
};

}  // namespace Engine
