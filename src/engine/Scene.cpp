/*
 * Keeps named scene builders in the World singleton and searches the loaded scenes for components.
 * A builder has to be registered before its name can be loaded: a load either leaves the name for
 * the World to act on later or switches at once. The searches walk the object trees held by the
 * active and the persistent scene.
 */
#include "engine/Scene.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace Engine {

Scene::~Scene() = default;

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    World::Get().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return World::Get().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("unknown scene: " + name);
        return;
    }
    // Only the name is kept, so a second request before the switch replaces the first.
    World::Get().pendingScene = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("unknown scene: " + name);
        return false;
    }
    World::Get().SwitchScene(name);
    return true;
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }
Scene& SceneManager::PersistentScene() { return World::Get().Persistent(); }
void SceneManager::ClearRegistry() { World::Get().builders.clear(); }

static Component* FindIn(GameObject* g, const std::function<Component*(GameObject*)>& match, bool includeInactive) {
    // Returning here skips the children too, so nothing beneath a destroyed object is found. The
    // object itself is tried before its children, depth first.
    if (g->IsDestroyed()) return nullptr;
    if (!includeInactive && !g->activeInHierarchy()) return nullptr;
    if (auto* c = match(g)) return c;
    for (auto& child : g->transform()->children())
        if (auto* c = FindIn(child.get(), match, includeInactive)) return c;
    return nullptr;
}

Component* FindFirstComponent(const std::function<Component*(GameObject*)>& match, bool includeInactive) {
    World& w = World::Get();
    for (Scene* s : {w.ActiveScene(), &w.Persistent()}) {
        for (auto& root : s->roots())
            if (auto* c = FindIn(root.get(), match, includeInactive)) return c;
    }
    return nullptr;
}

}  // namespace Engine
