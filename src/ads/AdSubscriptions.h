#pragma once
#include <vector>

#include "engine/MainThread.h"
#include "engine/Object.h"
#include "platform/AdNetwork.h"

namespace Mivaro {

// The network events an ad component listens to. Events arrive on the network's thread; each
// handler's work is posted to the main thread and runs there on the next frame, for a component
// that still lives. (Every handler goes through the queue, the interstitial's loaded, hidden and
// display-failed ones too: acting at once would touch the screen from the network's thread.)
template <class T>
class AdSubscriptions {
public:
    using Handler = void (T::*)(const Platform::AdEvent&);

    ~AdSubscriptions() { Clear(); }

    void Add(T* owner, Platform::AdFormat format, Platform::AdEventKind kind, Handler handler) {
        Engine::Ref<T> ref(owner);  // only its id crosses threads
        _ids.push_back(Platform::AdNetwork::Subscribe(format, kind, [ref, handler](const Platform::AdEvent& e) {
            Engine::MainThread::Post([ref, handler, e] {
                if (T* t = ref.Get()) (t->*handler)(e);
            });
        }));
    }
    void Clear() {
        for (auto id : _ids) Platform::AdNetwork::Unsubscribe(id);
        _ids.clear();
    }
    bool Empty() const { return _ids.empty(); }

private:
    std::vector<Platform::AdNetwork::SubscriptionId> _ids;
};

}  // namespace Mivaro
