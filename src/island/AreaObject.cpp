#include "island/AreaObject.h"

#include "audio/SoundManager.h"
#include "engine/GameObject.h"

namespace Mivaro {

using namespace Engine;

const int AreaObject::ANIMATION_KEY_ON = Engine::Animator::StringToHash("On");
const int AreaObject::ANIMATION_KEY_OFF = Engine::Animator::StringToHash("Off");

namespace {
// Waits while layer 0 of the animator cross-fades or still plays, before its first full run
// ends, the state it was in when the wait began.
WaitUntil WaitForAnimator(Engine::Animator* animator) {
    Ref<Engine::Animator> ref(animator);
    int hash = animator ? animator->GetCurrentAnimatorStateInfo(0).fullPathHash : 0;
    return WaitUntil([ref, hash] {
        Engine::Animator* a = ref.Get();
        if (!a || !a->hasController()) return true;
        if (a->IsInTransition(0)) return false;
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        return info.fullPathHash != hash || info.normalizedTime >= 1.0f;
    });
}
}  // namespace

void AreaObject::SetLooks(GameObject* defaultLook, GameObject* resultLook) {
    _defaultLook = Ref<GameObject>(defaultLook);
    _resultLook = Ref<GameObject>(resultLook);
}

Engine::Animator* AreaObject::Animator() {
    if (!_animator.Get()) _animator = Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    return _animator.Get();
}

void AreaObject::ShowLook(bool result) {
    _showsResult = result;
    if (GameObject* d = _defaultLook.Get()) d->SetActive(!result);
    if (GameObject* r = _resultLook.Get()) r->SetActive(result);
}

void AreaObject::Initialize(bool isTaskFinished) {
    ShowLook(isTaskFinished);
    State state = isTaskFinished ? _resultState : _defaultState;
    gameObject()->SetActive(state == State::ON);
}

void AreaObject::OnTaskFinished(Action<> onFinished) {
    if (_animationRoutine) {
        StopRoutine(_animationRoutine);
        _animationRoutine = {};
    }
    // An object hidden by default must be visible to animate; one that goes away keeps the
    // drawing it goes away with.
    if (_resultState == State::ON) ShowLook(true);
    gameObject()->SetActive(true);
    if (auto* sound = Quarnell::SoundManager::Instance()) sound->Play(Mivaro::SoundId::Clear);
    int state = _resultState == State::ON ? ANIMATION_KEY_ON : ANIMATION_KEY_OFF;
    _animationRoutine = StartRoutine(FinishRoutine(state, std::move(onFinished)));
}

Routine AreaObject::FinishRoutine(int stateHash, Action<> onFinished) {
    if (Engine::Animator* a = Animator(); a && a->hasController()) a->Play(stateHash, 0, 0);
    co_await NextFrame();
    WaitUntil animation = WaitForAnimator(Animator());  // a named local: see RootCanvas's review routine
    co_await animation;
    ShowLook(true);
    if (_resultState == State::OFF) gameObject()->SetActive(false);
    _animationRoutine = {};
    if (onFinished) onFinished();
}

void AreaObject::OnDisable() {
    // Deactivation ends the routine; its onFinished is never called.
    _animationRoutine = {};
}

}  // namespace Mivaro
