#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace Engine {

template <class... Args>
using Action = std::function<void(Args...)>;

// Calls an action when it is set; a missing action does nothing.
template <class F, class... Args>
void Invoke(const F& action, Args&&... args) {
    if (action) action(std::forward<Args>(args)...);
}

// A list of listeners. Invoke walks a snapshot: listeners added meanwhile wait for the next
// invocation; a listener removed, or whose owner is gone, is skipped.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Handler handler) { return Add(ObjectId{}, false, std::move(handler)); }
    // The listener lives as long as its owner.
    ListenerId AddListener(const Object* owner, Handler handler) {
        return Add(owner ? owner->Id() : ObjectId{}, owner != nullptr, std::move(handler));
    }
    void RemoveListener(ListenerId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                _entries.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        for (auto& e : _entries) e->removed = true;
        _entries.clear();
    }
    size_t ListenerCount() const { return _entries.size(); }

    void Invoke(Args... args) const {
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->owned && !Object::Alive(e->owner)) continue;
            e->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        ListenerId id;
        ObjectId owner;
        bool owned;
        bool removed = false;
        Handler handler;
    };
    ListenerId Add(ObjectId owner, bool owned, Handler handler) {
        ListenerId id = ++_nextId;
        _entries.push_back(std::make_shared<Entry>(Entry{id, owner, owned, false, std::move(handler)}));
        return id;
    }
    std::vector<std::shared_ptr<Entry>> _entries;
    ListenerId _nextId = 0;
};

}  // namespace Engine
