#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "island/AreaView.h"

namespace Mivaro {

// The player's current area behind the "Home" scene's menus, and the clear of a task on it: the
// task's object plays its finish, then the clear effect shows for 3 s of real time.
class AreaController : public Engine::Component {
public:
    static constexpr float CLEAR_EFFECT_SECONDS = 3.0f;
    static constexpr const char* PREFAB_AREA_FORMAT = "Prefab/Area/area_{0}";

    // The scene's controller, or none.
    static AreaController* Instance();

    // Scene authoring.
    void SetRoot(Engine::Transform* root) { _root = Engine::Ref<Engine::Transform>(root); }
    void SetClearEffect(Engine::GameObject* effect) { _clearEffect = Engine::Ref<Engine::GameObject>(effect); }

    // Shows the current area of the player's record in place of the one shown.
    void LoadArea();
    // Plays the clear of a task on the shown area, then calls onFinished; with no view, or no
    // object for the task, only the clear effect shows.
    void ClearTask(int taskId, Engine::Action<> onFinished);

    // The area template for max(areaId, 1); none (logged) when it does not resolve.
    static const Engine::Prefab* LoadPrefab(int areaId);
    // "Prefab/Area/area_{0}" for an id.
    static std::string PrefabPath(int areaId);

    AreaView* LoadedView() const { return _loadedView.Get(); }
    Engine::GameObject* ClearEffect() const { return _clearEffect.Get(); }
    bool ClearEffectShowing() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowClearEffect(int taskId, Engine::Action<> onFinished);

    Engine::Ref<Engine::Transform> _root;
    Engine::Ref<Engine::GameObject> _clearEffect;
    Engine::Ref<AreaView> _loadedView;
    int _effectsPending = 0;
};

}  // namespace Mivaro
