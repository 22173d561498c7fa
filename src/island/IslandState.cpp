#include "island/IslandState.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "island/AreaController.h"
#include "island/IslandScene.h"

namespace Mivaro {

using namespace Engine;

nlohmann::json DescribeIsland() {
    nlohmann::json out = nlohmann::json::object();
    Scene* scene = SceneManager::GetActiveScene();
    out["scene"] = scene ? scene->name() : "";
    AreaView* view = nullptr;
    if (AreaController* controller = AreaController::Instance()) {
        view = controller->LoadedView();
        out["clearEffect"] = controller->ClearEffectShowing();
    } else if (auto* island = FindObjectOfType<IslandScene>(true)) {
        view = island->View();
    }
    out["area"] = view ? view->AreaId() : 0;
    nlohmann::json objects = nlohmann::json::array();
    if (view)
        for (AreaObject* o : view->AllObjects())
            objects.push_back({{"name", o->gameObject()->name},
                               {"active", o->gameObject()->activeSelf()},
                               {"look", o->ShowsResult() ? "result" : "default"},
                               {"finishing", o->IsPlayingFinish()}});
    out["objects"] = objects;
    return out;
}

}  // namespace Mivaro
