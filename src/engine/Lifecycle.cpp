/*
 * Moves a component through its states and calls the matching hooks. The new state is written
 * before its hook runs, so a hook that calls back in here meets the new state and is not run
 * twice.
 */
#include "engine/Lifecycle.h"

#include "engine/GameObject.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

namespace Engine {

using State = Component::State;

bool Lifecycle::Activate(Component* c) {
    if (c->_state == State::Destroyed) return true;
    if (c->_state == State::Created) {
        c->_state = State::Awake;
        c->Awake();
        if (!c->_gameObject->activeInHierarchy()) return false;  // deactivated by its own Awake
    }
    // Tested after Awake, so an Awake that clears _enabled gets no OnEnable.
    if (c->_enabled) Enable(c);
    return true;
}

void Lifecycle::Enable(Component* c) {
    if (c->_state == State::Awake) {
        c->_state = State::Enabled;
        c->OnEnable();
        World::Get().QueueStart(c);
    } else if (c->_state == State::Disabled) {
        c->_state = State::Started;
        c->OnEnable();
    }
}

void Lifecycle::Disable(Component* c) {
    if (c->_state == State::Enabled) {
        // Back to Awake, not Disabled, so the next Enable queues Start again; Disabled is for a
        // component that was Started.
        c->_state = State::Awake;
        c->OnDisable();
    } else if (c->_state == State::Started) {
        c->_state = State::Disabled;
        c->OnDisable();
    }
}

void Lifecycle::Deactivate(Component* c) {
    Scheduler::Get().StopOwnedBy(c->Id());
    Disable(c);
}

void Lifecycle::Destroy(Component* c) {
    Scheduler::Get().StopOwnedBy(c->Id());
    if (c->_state == State::Destroyed) return;
    Disable(c);
    // Read before the state is overwritten: a component still in Created never ran Awake and gets
    // no OnDestroy.
    const bool wasAwake = c->_state != State::Created;
    c->_state = State::Destroyed;
    if (wasAwake && !dynamic_cast<Transform*>(c)) c->OnDestroy();
}

}  // namespace Engine
