#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace Pelloran {

// Reusable scene objects made from one template. Idle objects are inactive and sit under the
// pool's parent (its container); handed-out objects are active and may live anywhere.
class ObjectPool {
public:
    ObjectPool() = default;
    // Builds `initialSize` idle objects from `objectPrefab` under `parent`.
    ObjectPool(Engine::Prefab objectPrefab, int initialSize, Engine::Transform* parent);

    // The first inactive pooled object, activated (and moved under `parent` when one is given),
    // or a new one from the template when every pooled object is in use. nullptr only when the
    // template builds nothing.
    Engine::GameObject* GetObject(bool activate = true, Engine::Transform* parent = nullptr);
    // Deactivates one object of this pool and puts it back under the container.
    void ReturnObjectToPool(Engine::GameObject* object);
    // Deactivates every pooled object and puts it back under the container.
    void ReturnAllObjectsToPool();

    // An empty child object of `parent` to hold idle objects.
    static Engine::Transform* CreatePoolContainer(Engine::Transform* parent, const std::string& name);

    Engine::Transform* container() const { return _parent.Get(); }
    // Live pooled objects (idle or in use).
    size_t Count() const;

private:
    Engine::GameObject* CreateObject();
    void DropDead();

    Engine::Prefab _prefab;
    Engine::Ref<Engine::Transform> _parent;
    std::vector<Engine::Ref<Engine::GameObject>> _objects;
};

}  // namespace Pelloran
