#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace Quarnell {

// A component of which the scene holds one: registered on creation, or found in the loaded scene
// on first use. The registration reads as empty once its object is destroyed.
template <class T>
class SingletonComponent : public Engine::Component {
public:
    // The registered instance; when none is, the first active T of the loaded scenes is registered.
    static T* Instance() {
        if (!instance) {
            if (T* found = Engine::FindObjectOfType<T>()) instance = Engine::Ref<T>(found);
        }
        return instance.Get();
    }
    static bool Exists() { return bool(instance); }

    // Registers this component unless another one is registered; false then.
    bool SetInstance() {
        T* self = dynamic_cast<T*>(this);
        if (!self) return false;
        if (instance && instance.Get() != self) return false;
        instance = Engine::Ref<T>(self);
        return true;
    }

protected:
    void Awake() override { SetInstance(); }

    inline static Engine::Ref<T> instance;
};

}  // namespace Quarnell
