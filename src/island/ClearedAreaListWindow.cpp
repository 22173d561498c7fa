/*
 * Opens the list on the dialog host, makes a row for each area before the current one, and turns a
 * tap on a row into a scene change. Open runs Initialize, which calls AddCell per area, and the
 * resulting cells feed Cells and ButtonNames. The chosen area reaches the next scene through the
 * static IslandScene::AreaId.
 */
#include "island/ClearedAreaListWindow.h"

#include "core/SceneName.h"
#include "core/UserData.h"
#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "island/IslandScene.h"

namespace Mivaro {

using namespace Engine;

ClearedAreaListWindow* ClearedAreaListWindow::Open() {
    RootCanvas* host = RootCanvas::Instance();
    if (!host) {
        Log::Error("ClearedAreaListWindow: no dialog host to open the list on");
        return nullptr;
    }
    auto* window = host->AddDialogPrefab<ClearedAreaListWindow>(PREFAB_PATH);
    if (window) window->Initialize();
    return window;
}

void ClearedAreaListWindow::Initialize() {
    if (SafeButton* back = _backButton.Get()) {
        Ref<ClearedAreaListWindow> self(this);
        back->OnClicked = [self] {
            if (ClearedAreaListWindow* w = self.Get()) w->Close();
        };
    }
    // The current area itself is left out: with current_area_id 3 the rows are areas 1 and 2, and
    // with 1 there are none and the note shows.
    for (int areaId = 1; areaId < UserData::Instance().stage.current_area_id; ++areaId) AddCell(areaId);
    if (GameObject* note = _emptyNote.Get()) note->SetActive(_cells.empty());
}

void ClearedAreaListWindow::AddCell(int areaId) {
    // Without a scroll root the rows go directly under the window.
    GameObject* copy = _cellPrefab ? Instantiate(_cellPrefab, _scrollRoot.Get() ? _scrollRoot.Get() : transform())
                                   : nullptr;
    auto* cell = copy ? copy->GetComponent<ClearedAreaListCell>() : nullptr;
    if (!cell) {
        Log::Error("ClearedAreaListWindow: the row template makes no ClearedAreaListCell; area " +
                   std::to_string(areaId) + " is not listed");
        // The half-made row is removed so that it does not show; the remaining areas are still
        // tried.
        if (copy) Destroy(copy);
        return;
    }
    copy->name = "ClearedArea" + std::to_string(areaId);  // what a script clicks
    cell->Initialize(areaId);
    Ref<ClearedAreaListWindow> self(this);
    Ref<ClearedAreaListCell> row(cell);
    cell->OnClicked = [self, row, areaId] {
        // Acts once. Clearing the action ends this lambda's captures: only copies are used after.
        Ref<ClearedAreaListWindow> window = self;
        const int area = areaId;
        if (ClearedAreaListCell* c = row.Get()) c->OnClicked = nullptr;
        if (ClearedAreaListWindow* w = window.Get()) w->RemoveFromCanvas();
        // Set before the load, since IslandScene reads it in Awake to choose the template.
        IslandScene::AreaId = area;
        SceneManager::LoadScene(SceneName::ISLAND);
    };
    _cells.emplace_back(cell);
}

void ClearedAreaListWindow::Close() { RemoveFromCanvas(); }

std::vector<ClearedAreaListCell*> ClearedAreaListWindow::Cells() const {
    std::vector<ClearedAreaListCell*> out;
    for (auto& r : _cells)
        if (ClearedAreaListCell* c = r.Get()) out.push_back(c);
    return out;
}

std::vector<std::string> ClearedAreaListWindow::ButtonNames() const {
    std::vector<std::string> names;
    // Rows come first, in area order, and the back button last. The names are those of the
    // buttons' own objects, which match the row names only where the button sits on the row's
    // root.
    for (ClearedAreaListCell* c : Cells())
        if (SafeButton* b = c->Button()) names.push_back(b->gameObject()->name);
    if (SafeButton* back = _backButton.Get()) names.push_back(back->gameObject()->name);
    return names;
}

}  // namespace Mivaro
