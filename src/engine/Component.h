#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class UIBehaviour;
class ILayoutElement;

// Base of everything attached to a GameObject. Hooks run in this order: Awake (on creation, or on
// first activation when created inactive), OnEnable, Start (before the first Update), Update,
// LateUpdate, OnDisable, OnDestroy. None runs twice or after destruction: the sequences live in
// Lifecycle, which moves the one state below.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return _state == State::Destroyed; }

    // Where a component is in its life. Enabled: OnEnable ran, Start has not; Disabled: Start ran,
    // then OnDisable.
    enum class State { Created, Awake, Enabled, Started, Disabled, Destroyed };
    State state() const { return _state; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The UI component this is, or nullptr: the UI walks every node's components each frame,
    // and a virtual call costs less than a dynamic_cast.
    virtual UIBehaviour* AsUIBehaviour() { return nullptr; }
    // The same for the sizes layout groups read: every frame, for every child of every group.
    virtual ILayoutElement* AsLayoutElement() { return nullptr; }

    // The routine stops when stopped, or when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend struct Lifecycle;
    GameObject* _gameObject = nullptr;
    State _state = State::Created;
    // The two requests made from outside; the state above follows them at the next step.
    bool _enabled = true;
    bool _destroyQueued = false;
};

}  // namespace Engine
