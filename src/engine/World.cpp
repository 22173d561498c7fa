/*
 * Drives game objects through a frame: starts, updates, late updates, then destruction and a
 * pending scene switch. The scenes own the objects; the update list and the queues hold only Refs,
 * which read null once their target is freed. A destroy request sets a flag at once but frees
 * nothing until EndOfFrame, so the lists stay put while updates walk them. Scene switches and
 * Reset run the same destroy hooks before they drop a scene.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>

#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/audio/Audio.h"

namespace Engine {

World& World::Get() {
    static World w;
    return w;
}

World::World() : _active(std::make_unique<Scene>("")), _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // The audio state is complete before the world is: it is destroyed after the world, whose
    // sound sources unregister from it as they go.
    Audio::Device();
}

Scene* World::ActiveScene() { return _active.get(); }

void World::Register(Component* c) { _components.emplace_back(c); }

void World::QueueStart(Component* c) { _startQueue.emplace_back(c); }

void World::RunStarts() {
    // Taken out first, so a component queued by a Start waits for the next call instead of growing
    // the list being walked.
    auto batch = std::move(_startQueue);
    _startQueue.clear();
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c) continue;
        // Queued again after a disable and enable: the first entry started it.
        if (c->_state != Component::State::Enabled || !c->isActiveAndEnabled() || c->_destroyQueued) continue;
        c->_state = Component::State::Started;
        c->Start();
    }
}

// Started, enabled, and neither it nor its object asked to be destroyed.
bool World::Runs(const Component* c) {
    return c->state() == Component::State::Started && !c->_destroyQueued && !c->gameObject()->IsDestroyed();
}

void World::RunUpdates() {
    // The count is fixed up front and entries are reached by index, because an Update may register
    // components and reallocate the vector: with 5 entries and two added on the way, this pass
    // still ends at the fifth.
    const size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i].Get();
        if (!c) {
            _componentsDirty = true;
            continue;
        }
        if (Runs(c)) c->Update();
    }
}

void World::RunLateUpdates() {
    const size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i].Get();
        if (c && Runs(c)) c->LateUpdate();
    }
}

void World::QueueDestroy(GameObject* g) {
    g->_destroyQueued = true;
    _destroyObjects.emplace_back(g);
}

void World::QueueDestroy(Component* c) {
    c->_destroyQueued = true;
    _destroyComponents.emplace_back(c);
}

void World::AddRoot(std::unique_ptr<GameObject> g, Scene* scene) {
    g->_scene = scene;
    g->transform()->_parent = nullptr;
    scene->_roots.push_back(std::move(g));
}

// Takes g out of its owner's list, the parent's children or the scene's roots, and passes
// ownership to the caller; nullptr if it is not listed. A root must still have its scene here. Its
// _parent is left as it was; AddRoot clears it.
std::unique_ptr<GameObject> World::Detach(GameObject* g) {
    Transform* p = g->transform()->parent();
    auto& list = p ? p->_children : g->_scene->_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == g) {
            auto owned = std::move(*it);
            list.erase(it);
            owned->_scene = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void World::RunDestroyHooks(GameObject* g) {
    // Disable the whole subtree, then destroy hooks, children before parents.
    for (auto& child : g->transform()->_children) RunDestroyHooks(child.get());
    for (auto& up : g->_components) Lifecycle::Destroy(up.get());
    // Comes after the component hooks, so a routine that a hook starts with this object as owner
    // is cancelled too.
    Scheduler::Get().StopOwnedBy(g->Id());
    g->_activeInHierarchy = false;
}

void World::DestroyNow(GameObject* g) {
    // Walking() reads true while the hooks run inside loops over the child lists. Detach changes
    // such a list, so it has to come after the walk.
    ++_walking;
    RunDestroyHooks(g);
    --_walking;
    auto owned = Detach(g);
    _componentsDirty = true;
    owned.reset();
}

void World::EndOfFrame() {
    // Destruction may queue more destruction (OnDestroy hooks): loop until none is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || c->_state == Component::State::Destroyed) continue;
            GameObject* g = c->_gameObject;
            Lifecycle::Destroy(c);
            auto& list = g->_components;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
            _componentsDirty = true;
        }
        // Taken after the component loop, so an object queued by a component's hook goes in this
        // same pass.
        auto objs = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& r : objs) {
            GameObject* g = r.Get();
            if (g) DestroyNow(g);  // a child of an object destroyed before is gone already
        }
    }
    if (_componentsDirty) {
        std::erase_if(_components, [](const Ref<Component>& r) { return !r; });
        _componentsDirty = false;
    }
    if (!pendingScene.empty()) {
        // The name is moved out and cleared before the switch because SwitchScene calls EndOfFrame
        // again, and a name left here would switch a second time. A scene asked for by the builder
        // is taken up by that nested call.
        std::string name = std::move(pendingScene);
        pendingScene.clear();
        SwitchScene(name);
    }
}

void World::SwitchScene(const std::string& name) {
    // The old scene's objects go through the same destruction as any other.
    for (auto& root : _active->_roots) root->_destroyQueued = true;
    std::vector<GameObject*> roots;
    for (auto& root : _active->_roots) roots.push_back(root.get());
    for (GameObject* g : roots) {
        ++_walking;
        RunDestroyHooks(g);
        --_walking;
    }
    _active = std::make_unique<Scene>(name);  // frees the old objects
    _componentsDirty = true;
    std::erase_if(_components, [](const Ref<Component>& r) { return !r; });
    _componentsDirty = false;
    // A name with no builder still ends the old scene and leaves an empty one active.
    auto it = builders.find(name);
    if (it != builders.end() && it->second) it->second(*_active);
    EndOfFrame();  // anything the builder destroyed at once
}

void World::Reset() {
    for (Scene* s : {_active.get(), _persistent.get()}) {
        std::vector<GameObject*> roots;
        for (auto& root : s->_roots) roots.push_back(root.get());
        for (GameObject* g : roots) {
            g->_destroyQueued = true;
            ++_walking;
            RunDestroyHooks(g);
            --_walking;
        }
    }
    // Both scenes are replaced only after the hooks of both have run, and the queues are cleared
    // afterwards since hooks may have filled them. The registered builders stay.
    _active = std::make_unique<Scene>("");
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    _components.clear();
    _startQueue.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    pendingScene.clear();
    Scheduler::Get().Clear();
}

}  // namespace Engine
