/*
 * Turns the tasks of the saved area into rows taken from the caller's pool and passes their clicks
 * on as typed tasks. A row carries its task in a std::any, which AsTask unpacks before the pack's
 * own actions are raised. Setup does not return earlier rows, so the caller empties the pool
 * first.
 */
#include "menus/PackItemUI.h"

#include "core/StringManager.h"
#include "core/UserData.h"
#include "engine/GameObject.h"
#include "puzzle/StageCache.h"

namespace Pelloran {

namespace {
std::shared_ptr<CategoryInfo> AsTask(const std::any& data) {
    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type.
    const auto* task = std::any_cast<std::shared_ptr<CategoryInfo>>(&data);
    return task ? *task : nullptr;
}
}  // namespace

void PackItemUI::Setup(ObjectPool& categoryItemPool) {
    const auto& stage = Mivaro::UserData::Instance().stage;
    const int area = stage.current_area_id;
    const auto& tasks = StageCache::GetOrLoad(area);
    if (auto* t = displayNameText.Get())
        t->text = Mivaro::StringManager::Find(Mivaro::StringManager::Format("area_name_{0}", std::to_string(area)));

    _rows.clear();
    Engine::Color color = Engine::Color::White();
    for (int i = 0; i < int(tasks.size()); ++i) {
        // With current_task 2 of five tasks, tasks 2, 3 and 4 are listed and the header ends in
        // the colour of task 4.
        if (i < stage.current_task) continue;  // cleared tasks are not listed
        Engine::GameObject* g = categoryItemPool.GetObject(true, categoryListContainer.Get());
        auto* row = g ? g->GetComponent<CategoryItemUI>() : nullptr;
        if (!row) continue;
        // Rows come back from the pool in any order: put each after the ones already listed.
        g->transform()->SetAsLastSibling();
        const auto& task = tasks[size_t(i)].task;
        row->Setup(area, i, task);
        row->Data = task;
        row->Index = 0;
        // Assigning replaces the handler from the row's previous use, where adding would pile them
        // up.
        row->OnListItemClicked = [ref = Engine::Ref<PackItemUI>(this)](int index, const std::any& data) {
            if (auto* self = ref.Get()) self->OnCategoryListItemClicked(index, data);
        };
        row->OnLevelsClicked = [ref = Engine::Ref<PackItemUI>(this)](const std::any& data) {
            if (auto* self = ref.Get()) Engine::Invoke(self->OnLevelsSelected, AsTask(data));
        };
        _rows.emplace_back(row);
        if (task) color = task->color;
    }
    _color = color;
    for (auto& r : coloredGraphics)
        if (auto* gr = r.Get()) gr->color = color;
}

void PackItemUI::OnCategoryListItemClicked(int, const std::any& data) { Engine::Invoke(OnCategorySelected, AsTask(data)); }

std::vector<CategoryItemUI*> PackItemUI::Rows() const {
    std::vector<CategoryItemUI*> rows;
    for (const auto& r : _rows)
        if (auto* row = r.Get(); row && row->gameObject()->activeSelf()) rows.push_back(row);
    return rows;
}

}  // namespace Pelloran
