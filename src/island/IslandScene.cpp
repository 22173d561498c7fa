#include "island/IslandScene.h"

#include "core/SceneName.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "island/AreaController.h"

namespace Mivaro {

using namespace Engine;

void IslandScene::Awake() {
    if (SafeButton* back = _backButton.Get()) {
        Ref<SafeButton> ref(back);
        back->OnClicked = [ref] {
            // Acts once: a second tap while the scene changes does nothing. (Clearing the action
            // ends this lambda; nothing of it is used after.)
            if (SafeButton* b = ref.Get()) b->OnClicked = nullptr;
            SceneManager::LoadScene(SceneName::HOME);
        };
    }
    std::string path = AreaController::PrefabPath(AreaId);
    const Prefab* prefab = Resources::LoadPrefab(path);
    if (!prefab) {
        Log::Error("IslandScene: no area template " + path + "; the scene shows no area");
        return;
    }
    GameObject* copy = Instantiate(prefab, _areaRoot.Get() ? _areaRoot.Get() : transform());
    AreaView* view = copy ? copy->GetComponent<AreaView>() : nullptr;
    if (!view) {
        Log::Error("IslandScene: the template " + path + " has no AreaView at its root");
        return;
    }
    _view = Ref<AreaView>(view);
    view->Initialize(AreaId, UserData::Instance().stage);
    view->SetAsAllCleared();
}

}  // namespace Mivaro
