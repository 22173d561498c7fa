/*
 * Keeps references to the objects it built and reuses the inactive ones. The active flag is the
 * only mark of being in use: there is no separate free list, so switching an object off elsewhere
 * also makes it available again.
 */
#include "puzzle_ui/ObjectPool.h"

#include <algorithm>

#include "engine/Transform.h"

namespace Pelloran {

ObjectPool::ObjectPool(Engine::Prefab objectPrefab, int initialSize, Engine::Transform* parent)
    : _prefab(std::move(objectPrefab)), _parent(parent) {
    for (int i = 0; i < initialSize; ++i) {
        Engine::GameObject* g = CreateObject();
        // A failed build ends the prefill; the objects made so far stay usable.
        if (!g) break;
        g->SetActive(false);
    }
}

Engine::GameObject* ObjectPool::CreateObject() {
    if (!_prefab.build) return nullptr;
    Engine::GameObject* g = Engine::Instantiate(&_prefab, _parent.Get());
    if (g) _objects.emplace_back(g);
    return g;
}

void ObjectPool::DropDead() {
    // Pooled objects can be destroyed from outside, so both empty references and objects already
    // marked destroyed are removed.
    std::erase_if(_objects, [](const Engine::Ref<Engine::GameObject>& r) {
        Engine::GameObject* g = r.Get();
        return !g || g->IsDestroyed();
    });
}

// With activate false, a reused object is still inactive and the next call may hand it out again,
// so the caller must activate it first.
Engine::GameObject* ObjectPool::GetObject(bool activate, Engine::Transform* parent) {
    // Needed before the loop, which uses each reference without a null check.
    DropDead();
    Engine::GameObject* found = nullptr;
    for (auto& r : _objects) {
        if (!r->activeSelf()) {
            found = r.Get();
            break;
        }
    }
    if (!found) found = CreateObject();
    if (!found) return nullptr;
    if (parent) found->transform()->SetParent(parent, false);
    if (activate) found->SetActive(true);
    return found;
}

void ObjectPool::ReturnObjectToPool(Engine::GameObject* object) {
    if (!object) return;
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [object](const Engine::Ref<Engine::GameObject>& r) { return r.Get() == object; });
    // An object from elsewhere is left untouched.
    if (it == _objects.end()) return;
    object->SetActive(false);
    if (Engine::Transform* c = _parent.Get(); c && object->transform()->parent() != c)
        object->transform()->SetParent(c, false);
}

void ObjectPool::ReturnAllObjectsToPool() {
    DropDead();
    Engine::Transform* c = _parent.Get();
    for (auto& r : _objects) {
        Engine::GameObject* g = r.Get();
        g->SetActive(false);
        if (c && g->transform()->parent() != c) g->transform()->SetParent(c, false);
    }
}

Engine::Transform* ObjectPool::CreatePoolContainer(Engine::Transform* parent, const std::string& name) {
    // A container under a UI parent is made as a UI object too.
    const bool ui = parent && dynamic_cast<Engine::RectTransform*>(parent) != nullptr;
    Engine::GameObject* g = ui ? Engine::GameObject::CreateUI(name, parent) : Engine::GameObject::Create(name, parent);
    return g->transform();
}

// Being const, it skips dead entries instead of removing them.
size_t ObjectPool::Count() const {
    return size_t(std::count_if(_objects.begin(), _objects.end(), [](const Engine::Ref<Engine::GameObject>& r) {
        Engine::GameObject* g = r.Get();
        return g && !g->IsDestroyed();
    }));
}

}  // namespace Pelloran
