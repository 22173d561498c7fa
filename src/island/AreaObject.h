#pragma once
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Mivaro {

// One task's object on an area: shown or hidden by whether its task is finished, and the finish
// played on its animator ("On" pops it in, "Off" takes it away) with the "clear" sound. Its
// drawings may be split into a "Default" and a "Result" child, the look shown before and after.
class AreaObject : public Engine::Component {
public:
    enum class State { ON = 1, OFF = 2 };
    static const int ANIMATION_KEY_ON;
    static const int ANIMATION_KEY_OFF;

    // Template authoring.
    void SetStates(State defaultState, State resultState) {
        _defaultState = defaultState;
        _resultState = resultState;
    }
    void SetLooks(Engine::GameObject* defaultLook, Engine::GameObject* resultLook);
    State defaultState() const { return _defaultState; }
    State resultState() const { return _resultState; }

    void Initialize(bool isTaskFinished);
    void OnTaskFinished(Engine::Action<> onFinished);

    // The object's animation controller, fetched from its object on first use.
    Engine::Animator* Animator();
    // Whether it shows its result look (its finish has ended, or its task was finished).
    bool ShowsResult() const { return _showsResult; }
    bool IsPlayingFinish() const { return bool(_animationRoutine); }

protected:
    void OnDisable() override;

private:
    Engine::Routine FinishRoutine(int stateHash, Engine::Action<> onFinished);
    void ShowLook(bool result);

    State _defaultState = State::OFF;
    State _resultState = State::ON;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _defaultLook, _resultLook;
    Engine::RoutineHandle _animationRoutine;
    bool _showsResult = false;
};

}  // namespace Mivaro
