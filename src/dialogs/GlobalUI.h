#pragma once
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Event.h"
#include "engine/GameObject.h"

namespace Engine {
class Application;
}

namespace Mivaro {

// The process's touch blockers: a transparent one that swallows every touch, and one with a
// connecting indicator over a dimmed backdrop. The calls do not nest: one Disable undoes any
// number of Enables. While either shows, the keys reach nothing below it, as touches do not;
// Escape during the connecting indicator runs onConnectingCancelled (when set) instead.
class GlobalUI : public Engine::Component {
public:
    // Escape while the connecting indicator shows: the wait is given up (the indicator stays
    // until the waiting side hides it).
    Engine::Action<> onConnectingCancelled;

    // The last created instance, none once that one is destroyed.
    static GlobalUI* Instance() { return Engine::SceneSingleton<GlobalUI>::Registered(); }

    // Template authoring.
    void Setup(Engine::GameObject* transparentBlocker, Engine::GameObject* connectingBlocker);

    void EnableBlocker();
    void DisableBlocker();
    void ShowConnecting();
    void HideConnecting();
    bool BlockerShown() const;
    bool ConnectingShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleKeys();
    Engine::Application* _inputApp = nullptr;
    uint64_t _inputListener = 0;
    Engine::Ref<Engine::GameObject> _transparentBlocker;
    Engine::Ref<Engine::GameObject> _connectingBlocker;
};

}  // namespace Mivaro
