/*
 * Ties task ids to the area's task objects by name and passes task results on to them. Initialize
 * must run first: it fills the map that the other calls work from, and until then they find
 * nothing. The map holds Refs, so an object that is gone reads as missing.
 */
#include "island/AreaView.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/GameObject.h"

namespace Mivaro {

using namespace Engine;

void AreaView::Initialize(int areaId, const UserData::Stage& userData) {
    _areaId = areaId;
    _areaObjects.clear();
    // By name; a later object of the same name replaces an earlier one.
    std::unordered_map<std::string, AreaObject*> byName;
    for (AreaObject* o : gameObject()->GetComponentsInChildren<AreaObject>(true)) byName[o->gameObject()->name] = o;
    for (int key = 0; key < MAX_TASK_OBJECTS; ++key) {
        char name[16];
        std::snprintf(name, sizeof name, "Task%02d", key);
        auto it = byName.find(name);
        // The first missing number ends the search: with Task00, Task01 and Task03 present, Task03
        // is never collected.
        if (it == byName.end()) break;
        _areaObjects[key] = Ref<AreaObject>(it->second);
        it->second->Initialize(userData.IsTaskCleared(areaId, key));
    }
}

void AreaView::SetAsAllCleared() {
    // Keys run from 0 without a gap, so the map's size is also the end of the range.
    for (int key = 0; key < int(_areaObjects.size()); ++key)
        if (AreaObject* o = ObjectFor(key)) o->Initialize(true);
}

void AreaView::OnTaskFinished(int taskId, Action<> onFinished) {
    if (AreaObject* o = ObjectFor(taskId)) {
        o->OnTaskFinished(std::move(onFinished));
    } else if (onFinished) {
        // With no object to animate the finish is over at once, so the caller's next step still
        // runs.
        onFinished();
    }
}

std::vector<AreaObject*> AreaView::AllObjects() const {
    std::vector<AreaObject*> out;
    for (auto& [key, ref] : _areaObjects)
        if (AreaObject* o = ref.Get()) out.push_back(o);
    return out;
}

AreaObject* AreaView::ObjectFor(int taskId) const {
    auto it = _areaObjects.find(taskId);
    return it == _areaObjects.end() ? nullptr : it->second.Get();
}

}  // namespace Mivaro
