#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace Engine {

// The one instance of a component class that a scene holds, looked up through the loaded scenes
// and never kept alive by this record: it reads as empty once its component is destroyed.
//
// The rule of the scene singletons (`Register` in Awake, `Unregister` in OnDestroy):
// - the first registered instance wins; a second one registering while the first lives is refused
//   and stays an ordinary component;
// - when none is registered, `Instance()` takes the first T found in the loaded scenes (active
//   scene, then the persistent one), inactive objects included, so an object created inactive (whose
//   Awake has not run) is still found; an object queued for destruction is not;
// - a registered instance stays registered while its object is inactive.
// Classes with another rule build it from the same parts: `Replace` for "the last created wins",
// `Unregister` for "cleared on destroy", `RegisteredOr(make)` for "made from a template on first access".
template <class T>
class SceneSingleton {
public:
    // The registered instance, else the first one found in the loaded scenes (then registered).
    static T* Instance() {
        if (T* t = Registered()) return t;
        if (T* found = FindObjectOfType<T>(true)) _instance = Ref<T>(found);
        return _instance.Get();
    }
    // The registered instance, else the one `make` builds, registered; no search of the scenes.
    // For classes made from a template on first access.
    static T* RegisteredOr(const std::function<T*()>& make) {
        if (T* t = Registered()) return t;
        T* made = make ? make() : nullptr;
        if (!Alive(made)) return nullptr;
        _instance = Ref<T>(made);
        return made;
    }
    // The registered instance, without a search.
    static T* Registered() {
        T* t = _instance.Get();
        return Alive(t) ? t : nullptr;
    }
    static bool Exists() { return Registered() != nullptr; }

    // Registers `self` unless another live instance is registered; false then.
    static bool Register(T* self) {
        if (!self) return false;
        if (T* t = Registered(); t && t != self) return false;
        _instance = Ref<T>(self);
        return true;
    }
    // Registers `self` in place of any other (the last created wins).
    static void Replace(T* self) { _instance = Ref<T>(self); }
    // Drops the registration when it is `self`.
    static void Unregister(const T* self) {
        if (_instance.Get() == self) _instance.Reset();
    }

private:
    static bool Alive(const T* t) { return t && !static_cast<const Component*>(t)->IsDestroyed(); }
    inline static Ref<T> _instance;
};

}  // namespace Engine
