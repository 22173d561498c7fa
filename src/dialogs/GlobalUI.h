#pragma once
#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/GameObject.h"

namespace Mivaro {

// The process's touch blockers: a transparent one that swallows every touch, and one with a
// connecting indicator over a dimmed backdrop. The calls do not nest: one Disable undoes any
// number of Enables.
class GlobalUI : public Engine::Component {
public:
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
    void OnDestroy() override;

private:
    Engine::Ref<Engine::GameObject> _transparentBlocker;
    Engine::Ref<Engine::GameObject> _connectingBlocker;
};

}  // namespace Mivaro
