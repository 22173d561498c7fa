#pragma once
#include <vector>

#include "dialogs/RootCanvasDialog.h"
#include "dialogs/SafeButton.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "island/ClearedAreaListCell.h"

namespace Mivaro {

// The list of finished areas ("Prefab/ClearedArea"): a row per area before the current one;
// choosing a row shows that area in the "Island" scene.
class ClearedAreaListWindow : public RootCanvasDialog {
public:
    static constexpr const char* PREFAB_PATH = "Prefab/ClearedArea";

    // Template authoring.
    // `emptyNote` (optional) shows only while the list has no row.
    void Bind(SafeButton* backButton, const Engine::Prefab* cellPrefab, Engine::Transform* scrollRoot,
              Engine::GameObject* emptyNote = nullptr) {
        _backButton = Engine::Ref<SafeButton>(backButton);
        _cellPrefab = cellPrefab;
        _scrollRoot = Engine::Ref<Engine::Transform>(scrollRoot);
        _emptyNote = Engine::Ref<Engine::GameObject>(emptyNote);
    }

    // Adds the list from its template to the dialog host and fills it (the island button's
    // action); none, logged, without a host or a template.
    static ClearedAreaListWindow* Open();

    // Fills the list from the player's record.
    void Initialize();
    std::vector<ClearedAreaListCell*> Cells() const;

    std::string Kind() const override { return "cleared_area_list"; }
    std::vector<std::string> ButtonNames() const override;

private:
    void AddCell(int areaId);
    void Close();

    Engine::Ref<SafeButton> _backButton;
    const Engine::Prefab* _cellPrefab = nullptr;
    Engine::Ref<Engine::Transform> _scrollRoot;
    Engine::Ref<Engine::GameObject> _emptyNote;
    std::vector<Engine::Ref<ClearedAreaListCell>> _cells;
};

}  // namespace Mivaro
