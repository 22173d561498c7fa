#pragma once
#include <map>
#include <vector>

#include "core/UserData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "island/AreaObject.h"

namespace Mivaro {

// The root of an area template: finds the task objects "Task00", "Task01", … by name and gives
// each the look its task calls for.
class AreaView : public Engine::Component {
public:
    static constexpr int MAX_TASK_OBJECTS = 500;

    void Initialize(int areaId, const UserData::Stage& userData);
    void SetAsAllCleared();
    void OnTaskFinished(int taskId, Engine::Action<> onFinished);

    std::vector<AreaObject*> AllObjects() const;
    // The collected object of a task, or none.
    AreaObject* ObjectFor(int taskId) const;
    int AreaId() const { return _areaId; }

private:
    std::map<int, Engine::Ref<AreaObject>> _areaObjects;
    int _areaId = 0;
};

}  // namespace Mivaro
