#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace Engine {

class Scene;

class GameObject : public Object {
public:
    // A new object under `parent` (nullptr: a root of the active scene). UI objects get a RectTransform.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool active = true);
    static GameObject* CreateUI(const std::string& name, Transform* parent = nullptr, bool active = true);
    ~GameObject() override;

    std::string name;
    // The rendering layer, for cameras that pick what they draw by layer (the UI draws every one).
    int layer = 0;

    Transform* transform() const { return _transform; }
    RectTransform* rectTransform() const { return _rectTransform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyQueued; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _transform->children())
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _transform->children()) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->_transform->parent() ? g->_transform->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(std::string n, bool ui);
    static GameObject* CreateImpl(const std::string& name, Transform* parent, bool active, bool ui);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    Transform* _transform = nullptr;
    RectTransform* _rectTransform = nullptr;  // the same object for UI objects (asked for every frame)
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;  // for roots; children ask their root
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
};

template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (with its children) across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine
