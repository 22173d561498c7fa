/*
 * Shows the player's current area as a copy of its prefab and plays task clears on it. A clear
 * runs in steps: the view finishes the task's object, ShowClearEffect turns the effect on, and a
 * delayed call reports back. Callbacks hold a Ref to the controller, because it may be gone when
 * they run.
 */
#include "island/AreaController.h"

#include <algorithm>

#include "core/StringManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneSingleton.h"
#include "engine/Scheduler.h"

namespace Mivaro {

using namespace Engine;

AreaController* AreaController::Instance() { return SceneSingleton<AreaController>::Instance(); }

void AreaController::Awake() { SceneSingleton<AreaController>::Register(this); }

void AreaController::OnDestroy() { SceneSingleton<AreaController>::Unregister(this); }

void AreaController::Start() {
    if (GameObject* effect = _clearEffect.Get()) effect->SetActive(false);
    LoadArea();
}

std::string AreaController::PrefabPath(int areaId) {
    return StringManager::Format(PREFAB_AREA_FORMAT, std::to_string(areaId));
}

const Prefab* AreaController::LoadPrefab(int areaId) {
    // Ids below 1 use the first area, so 0 loads "Prefab/Area/area_1".
    std::string path = PrefabPath(std::max(areaId, 1));
    const Prefab* prefab = Resources::LoadPrefab(path);
    if (!prefab) Log::Error("AreaController: no area template " + path + "; the island view stays empty");
    return prefab;
}

void AreaController::LoadArea() {
    // The old view goes before the new template is looked up, so a failed load leaves no area
    // shown. Resetting the reference keeps LoadedView from returning the outgoing one.
    if (AreaView* shown = _loadedView.Get()) Destroy(shown->gameObject());
    _loadedView.Reset();
    const UserData::Stage& stage = UserData::Instance().stage;
    const Prefab* prefab = LoadPrefab(stage.current_area_id);
    if (!prefab) return;
    GameObject* copy = Instantiate(prefab, _root.Get() ? _root.Get() : transform());
    AreaView* view = copy ? copy->GetComponent<AreaView>() : nullptr;
    if (!view) {
        Log::Error("AreaController: the template " + prefab->path + " has no AreaView at its root");
        if (copy) Destroy(copy);
        return;
    }
    _loadedView = Ref<AreaView>(view);
    view->Initialize(stage.current_area_id, stage);
}

void AreaController::ClearTask(int taskId, Action<> onFinished) {
    Ref<AreaController> self(this);
    auto showEffect = [self, taskId, onFinished = std::move(onFinished)]() mutable {
        if (AreaController* c = self.Get()) c->ShowClearEffect(taskId, std::move(onFinished));
    };
    // With a view, the effect waits for its callback; without one it starts at once.
    if (AreaView* view = _loadedView.Get())
        view->OnTaskFinished(taskId, std::move(showEffect));
    else
        showEffect();
}

void AreaController::ShowClearEffect(int taskId, Action<> onFinished) {
    if (GameObject* effect = _clearEffect.Get()) {
        // Centred on the object that was rebuilt, where there is one.
        AreaView* view = _loadedView.Get();
        AreaObject* object = view ? view->ObjectFor(taskId) : nullptr;
        RectTransform* at = object ? object->gameObject()->rectTransform() : nullptr;
        if (at) effect->transform()->SetPosition(at->position());
        effect->SetActive(false);  // starts over when a clear comes during another's
        effect->SetActive(true);
    }
    // Counts overlapping clears. With clears at 0 s and 1 s the count is 2; at 3 s it drops to 1
    // and the effect stays, and at 4 s it reaches 0 and the effect hides.
    ++_effectsPending;
    Ref<AreaController> self(this);
    // Every clear calls back after its 3 s; the effect hides when the last one is over.
    Tween::DelayedCall(this, CLEAR_EFFECT_SECONDS, [self, onFinished = std::move(onFinished)] {
        if (AreaController* c = self.Get()) {
            if (--c->_effectsPending == 0)
                if (GameObject* effect = c->_clearEffect.Get()) effect->SetActive(false);
        }
        // Outside the controller check, so the caller is told even if the controller is gone by
        // then.
        if (onFinished) onFinished();
    });
}

bool AreaController::ClearEffectShowing() const {
    GameObject* effect = _clearEffect.Get();
    return effect && effect->activeSelf();
}

}  // namespace Mivaro
