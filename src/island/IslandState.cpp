/*
 * Collects what the island shows into one JSON object, looking everything up afresh on each call.
 * The view comes from AreaController when there is one and otherwise from an IslandScene; task
 * objects are read through that view, while list rows and the camera turn have their own lookups.
 * A missing view, dialog host or camera gives a zero, an empty array or null, so the report can be
 * asked for in any scene.
 */
#include "island/IslandState.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "dialogs/RootCanvas.h"
#include "island/AreaController.h"
#include "island/CameraRotate.h"
#include "island/ClearedAreaListWindow.h"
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
        // Written only when a controller exists, so a reader must expect this key to be absent
        // otherwise.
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
    // The rows of an open cleared-area list.
    nlohmann::json rows = nlohmann::json::array();
    if (RootCanvas* host = RootCanvas::Instance())
        for (auto& r : host->Dialogs())
            if (auto* list = dynamic_cast<ClearedAreaListWindow*>(r.Get()))
                for (ClearedAreaListCell* cell : list->Cells())
                    rows.push_back({{"area", cell->AreaId()},
                                    {"name", cell->Text()},
                                    {"button", cell->gameObject()->name}});
    out["clearedAreas"] = rows;
    // Where the view's turn is heading (Q and E), in degrees of yaw; null with no view to turn.
    const CameraRotate* rotate = FindObjectOfType<CameraRotate>();
    // The yaw is not wrapped: from −45, one Q gives 45 and four give 315, not −45 again.
    out["turn"] = rotate ? nlohmann::json(rotate->destEuler.y) : nlohmann::json(nullptr);
    return out;
}

}  // namespace Mivaro
