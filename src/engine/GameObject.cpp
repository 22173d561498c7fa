/*
 * Builds the tree of game objects and keeps each object's effective active state in step with its
 * own flag and its parents. Ownership runs downwards: an object owns its components, one of which
 * is the transform, and the transform owns the child objects. Changes of the effective state or of
 * a component's enabled flag go through Lifecycle, which runs the hooks, while Destroy only queues
 * its target in World.
 */
#include "engine/GameObject.h"

#include <cassert>

#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

namespace Engine {

// ---- Component -------------------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }
const std::string& Component::name() const { return _gameObject->name; }

bool Component::isActiveAndEnabled() const {
    return _enabled && _state != State::Created && _state != State::Destroyed && _gameObject &&
           _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _state == State::Destroyed) return;
    _enabled = enabled;
    // Before Awake, or on an inactive object, only the flag is recorded and no hook runs now.
    if (_state == State::Created || !_gameObject->activeInHierarchy()) return;
    if (enabled)
        Lifecycle::Enable(this);
    else
        Lifecycle::Disable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy() || _state == State::Destroyed) {
        Log::Warning("routine not started: '" + name() + "' is inactive");
        return {};
    }
    return Scheduler::Get().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Scheduler::Get().Stop(handle); }
void Component::StopAllRoutines() { Scheduler::Get().StopOwnedBy(Id()); }

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string n, bool ui) : name(std::move(n)) {
    RectTransform* rect = ui ? new RectTransform() : nullptr;
    std::unique_ptr<Transform> t(rect ? rect : new Transform());
    t->_gameObject = this;
    // The transform does not go through Attach: it is placed first in _components by hand, where
    // the destructor counts on finding it, and is marked Awake without Lifecycle.
    t->_state = Component::State::Awake;
    _transform = t.get();
    _rectTransform = rect;
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children go first, then components (the transform last, as it owns the children).
    _transform->_children.clear();
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}

GameObject* GameObject::CreateImpl(const std::string& name, Transform* parent, bool active, bool ui) {
    World& w = World::Get();
    std::unique_ptr<GameObject> g(new GameObject(name, ui));
    GameObject* raw = g.get();
    raw->SetActive(active);  // only records activeSelf: not yet in the tree
    if (parent) {
        // A push into _children may move its storage, which would invalidate a walk in progress.
        assert(!w.Walking() && "tree changed while the engine walks it");
        raw->transform()->_parent = parent;
        parent->_children.push_back(std::move(g));
    } else {
        w.AddRoot(std::move(g), w.ActiveScene());
    }
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    // Set directly, as the object has only its transform and no other component to activate yet.
    // An active child of an inactive parent gets false here.
    raw->_activeInHierarchy = raw->activeSelf() && parentActive;
    return raw;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool active) {
    return CreateImpl(name, parent, active, false);
}
GameObject* GameObject::CreateUI(const std::string& name, Transform* parent, bool active) {
    return CreateImpl(name, parent, active, true);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->_transform->parent()) g = g->_transform->parent()->gameObject();
    return g->_scene;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    World::Get().Register(raw);
    // Registered first, so World knows the component when its hooks run. On an inactive object
    // RefreshActive activates it later.
    if (_activeInHierarchy && !_destroyQueued) Lifecycle::Activate(raw);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    if (!p && !_scene) return;  // being created
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = _activeSelf && parentActive && !_destroyQueued;
    // An unchanged state ends the descent: when a parent is switched on, a child whose own flag is
    // off keeps its whole subtree untouched.
    if (now == _activeInHierarchy) return;
    // Set before the hooks, so that a SetActive called inside one compares with the new state.
    _activeInHierarchy = now;
    if (now) {
        // Components first, then children, as each object becomes active.
        for (size_t i = 0; i < _components.size(); ++i)
            if (!Lifecycle::Activate(_components[i].get())) return;  // deactivated by an Awake
        // The field is passed, not true: a child's hook may switch this object off midway, and the
        // remaining children must then stay inactive. Indexes, unlike iterators, survive growth of
        // the vector.
        for (size_t i = 0; i < _transform->_children.size(); ++i)
            _transform->_children[i]->RefreshActive(_activeInHierarchy);
    } else {
        for (size_t i = 0; i < _transform->_children.size(); ++i) _transform->_children[i]->RefreshActive(false);
        for (size_t i = 0; i < _components.size(); ++i) Lifecycle::Deactivate(_components[i].get());
    }
}

void Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    World::Get().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    // The object keeps plain pointers to its transform, and the transform owns the children, so
    // neither can do without it.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    World::Get().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only: " + object->name);
        return;
    }
    World& w = World::Get();
    if (object->scene() == &w.Persistent()) return;
    // From here until AddRoot only this local pointer owns the object; when Detach returns
    // nothing, no root is added.
    auto owned = w.Detach(object);
    if (owned) w.AddRoot(std::move(owned), &w.Persistent());
}

}  // namespace Engine
