#pragma once

namespace Engine {

class Component;

// The hook sequences of a component, written once for GameObject and World. Each moves the
// component's state one step and runs the hook that step stands for, so no hook runs twice.
struct Lifecycle {
    // On activation of its object: Awake (first time only), then OnEnable when the component is
    // enabled. False when Awake deactivated the object, so activation stops there.
    static bool Activate(Component* c);
    // OnEnable, and Start queued when it has not run.
    static void Enable(Component* c);
    // OnDisable, when OnEnable is in effect.
    static void Disable(Component* c);
    // On deactivation of its object: its routines and delayed calls stop, then OnDisable.
    static void Deactivate(Component* c);
    // Stops its routines, then OnDisable and OnDestroy (OnDestroy only when Awake ran).
    static void Destroy(Component* c);
};

}  // namespace Engine
