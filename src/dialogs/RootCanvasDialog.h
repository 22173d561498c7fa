#pragma once
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"

namespace Mivaro {

class RootCanvas;

// Base of every dialog the host stacks: its own canvas with a sorting order, and an optional
// animator whose "Open" plays when the dialog is added and whose "Close" plays when it is removed;
// the host destroys the dialog once its close has played.
class RootCanvasDialog : public Engine::Component {
public:
    Engine::Action<> OnCanvasRemoved;
    Engine::Action<> OnOpenAnimationFinished;
    Engine::Action<> OnCloseAnimationFinished;
    Engine::Action<> OnCloseAnimationStarted;

    // The dialog's animator (set on the template; may be none).
    Engine::Animator* Animator() const { return _animator.Get(); }
    void SetAnimator(Engine::Animator* animator) { _animator = animator; }

    // The host the dialog is registered with; none before it is added and from its removal on.
    RootCanvas* Root() const;
    void SetRoot(RootCanvas* root);

    // The dialog's own canvas, fetched from its object on first use.
    Engine::Canvas* Canvas();
    int SortingOrder();
    void SetSortingOrder(int order);

    // Asks the host to remove this dialog; nothing without a host.
    void RemoveFromCanvas();

    void PlayOpenAnimation(Engine::Action<> onCompleted);
    // Cuts a running open short; a close already running is left alone (and this onCompleted
    // never runs).
    void PlayCloseAnimation(Engine::Action<> onCompleted);
    bool IsOpening() const;
    bool IsClosing() const;

    // The back key reached this dialog on top of the stack. The dialog takes it either way;
    // by default nothing else happens.
    virtual void OnBackKey() {}
    // The button Enter presses when the dialog opens; none: the dialog's first button.
    virtual Engine::Button* DefaultButton() const { return nullptr; }
    // The dialog's keyboard focus (made on first use).
    Engine::FocusGroup* Focus();

    // For the game's state report: what kind of dialog this is, and what it shows.
    virtual std::string Kind() const { return "dialog"; }
    virtual std::string TitleText() const { return ""; }
    virtual std::string BodyText() const { return ""; }
    virtual std::vector<std::string> ButtonNames() const { return {}; }

private:
    enum class Running { None, Open, Close };
    void StartAnimation(Running which, int trigger, Engine::Action<> onCompleted);
    void PlayChildAnimations(bool open);

    Engine::Ref<Engine::Animator> _animator;
    Engine::RoutineHandle _animationRoutine;
    Running _running = Running::None;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<RootCanvas> _root;
};

}  // namespace Mivaro
