/*
 * Fills one row of the list: the button's action, the area's name, and a picture made from a live
 * copy of the area's template. A missing button, text or picture holder skips only its own step.
 * Every call of Initialize adds another copy under the holder.
 */
#include "island/ClearedAreaListCell.h"

#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "island/AreaController.h"
#include "island/AreaView.h"

namespace Mivaro {

using namespace Engine;

void ClearedAreaListCell::Initialize(int areaId) {
    _areaId = areaId;
    if (SafeButton* button = _button.Get()) {
        Ref<ClearedAreaListCell> self(this);
        // OnClicked is looked up at the tap, so the window can set it after Initialize.
        button->OnClicked = [self] {
            // A copy runs: the row's action may clear itself.
            ClearedAreaListCell* c = self.Get();
            if (Engine::Action<> action = c ? c->OnClicked : nullptr) action();
        };
    }
    if (Engine::Text* text = _text.Get()) text->text = StringManager::GetAreaName(areaId);
    // The picture: the area itself, every task rebuilt, drawn small.
    if (Transform* picture = _picture.Get()) {
        const Prefab* prefab = Resources::LoadPrefab(AreaController::PrefabPath(areaId));
        GameObject* copy = prefab ? Instantiate(prefab, picture) : nullptr;
        if (AreaView* view = copy ? copy->GetComponent<AreaView>() : nullptr) {
            // Initialize comes first because SetAsAllCleared reaches only the objects it has
            // collected.
            view->Initialize(areaId, UserData::Instance().stage);
            view->SetAsAllCleared();
        }
    }
}

std::string ClearedAreaListCell::Text() const {
    Engine::Text* text = _text.Get();
    return text ? text->text : "";
}

}  // namespace Mivaro
