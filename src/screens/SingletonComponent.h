#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneSingleton.h"

namespace Quarnell {

// A component of which the scene holds one, by the rule of Engine::SceneSingleton: registered in
// Awake (the first one wins), or found in the loaded scenes on first use.
template <class T>
class SingletonComponent : public Engine::Component {
public:
    static T* Instance() { return Engine::SceneSingleton<T>::Instance(); }
    static bool Exists() { return Engine::SceneSingleton<T>::Exists(); }

    // Registers this component unless another one is registered; false then.
    bool SetInstance() {
        T* self = dynamic_cast<T*>(this);
        return self && Engine::SceneSingleton<T>::Register(self);
    }

protected:
    void Awake() override { SetInstance(); }
};

}  // namespace Quarnell
