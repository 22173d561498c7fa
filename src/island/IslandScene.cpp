#include "island/IslandScene.h"

#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "island/AreaController.h"

namespace Mivaro {

using namespace Engine;

void IslandScene::Awake() {
    if (Button* back = _backButton.Get()) {
        Ref<Button> ref(back);
        back->onClick.AddListener(this, [ref] {
            // Acts once: a second tap while the scene changes does nothing.
            if (Button* b = ref.Get()) b->onClick.RemoveAllListeners();
            SceneManager::LoadScene(HOME_SCENE);
        });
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
