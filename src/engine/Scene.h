#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace Engine {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
    static void LoadScene(const std::string& name);
    // Loads at once; for start-up and tests, never from inside a frame.
    static bool LoadSceneNow(const std::string& name);
    static Scene* GetActiveScene();
    static Scene& PersistentScene();
    static void ClearRegistry();
};

// Every loaded object of type T (in the active and the persistent scene), first found first.
Component* FindFirstComponent(const std::function<Component*(GameObject*)>& match, bool includeInactive);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(FindFirstComponent(
        [](GameObject* g) -> Component* { return g->GetComponent<T>(); }, includeInactive));
}

}  // namespace Engine
