#pragma once
#include <functional>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/ui/FocusGroup.h"
#include "screens/UIAnimation.h"
#include "screens/UIElement.h"

namespace Quarnell {

// A full-size screen of the scene, shown and hidden by the ScreenManager with a fade or a
// horizontal swipe. Screens stay active objects; only their canvas group changes: visible
// (alpha 1, interactive, hit-testable) or invisible (alpha 0, neither).
class Screen : public AdjustRectTransformForSafeArea {
public:
    using OnTransitionEvent = Engine::Event<>;

    struct TransitionInfo {
        enum class Type { Fade = 0, Swipe = 1 };

        bool animate = true;  // false: shows or hides at once
        Type animationType = Type::Fade;
        float animationDuration = 0.3f;  // seconds
        UIAnimation::Style animationStyle = UIAnimation::Style::EaseOut;
        Engine::AnimationCurve animationCurve;  // for Custom
        OnTransitionEvent onTransition;       // raised at the start of every show or hide
    };

    std::string id;
    // The back key reaches the screen (no popup open): when this is set and says it took the key,
    // the screen manager goes nowhere (a mode of the screen ends first).
    std::function<bool()> onBackKey;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;

    virtual void Initialize() {}
    // `back`: the navigation goes back (swipes mirror); `immediate`: no animation time.
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);

    bool IsVisible();
    // The screen's keyboard focus (made on first use): Tab goes round its buttons, Enter and
    // Space press the one the ring shows; the keys it leaves are the screen's own (typing).
    Engine::FocusGroup* Focus();

protected:
    void SetVisible(bool visible);
    void Transition(TransitionInfo& info, bool show, bool back, bool immediate);
};

}  // namespace Quarnell
