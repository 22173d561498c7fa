#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace Engine {

// The engine's object world: scenes, the update list, queued starts and destructions.
class World {
public:
    static World& Get();

    Scene* ActiveScene();
    Scene& Persistent() { return *_persistent; }

    // Frame phases, in order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void EndOfFrame();  // deferred destruction, then a queued scene switch

    // Destroys every object of every scene at once, clears the scheduler and the queues. For tests
    // and shutdown.
    void Reset();

    // Internal, for GameObject and Component.
    void Register(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* g);
    void QueueDestroy(Component* c);
    void AddRoot(std::unique_ptr<GameObject> g, Scene* scene);
    std::unique_ptr<GameObject> Detach(GameObject* g);
    bool Walking() const { return _walking > 0; }
    // Components waiting for their Start, or a scene switch asked for: the next frame has work.
    bool HasQueuedWork() const { return !_startQueue.empty() || !pendingScene.empty(); }

    std::map<std::string, SceneManager::Builder> builders;
    std::string pendingScene;
    size_t ComponentCount() const { return _components.size(); }

private:
    World();
    static bool Runs(const Component* c);
    void DestroyNow(GameObject* g);
    void RunDestroyHooks(GameObject* g);
    void SwitchScene(const std::string& name);
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<Ref<Component>> _components;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    int _walking = 0;
    bool _componentsDirty = false;
    friend class SceneManager;
};

}  // namespace Engine
