#include "screens/Screen.h"

#include "engine/GameObject.h"

namespace Quarnell {

using Type = Screen::TransitionInfo::Type;

void Screen::Show(bool back, bool immediate) { Transition(showTransition, true, back, immediate); }

void Screen::Hide(bool back, bool immediate) { Transition(hideTransition, false, back, immediate); }

bool Screen::IsVisible() {
    Engine::CanvasGroup* g = canvasGroup();
    return g->alpha > 0 && g->interactable && g->blocksRaycasts;
}

Engine::FocusGroup* Screen::Focus() {
    if (auto* focus = GetComponent<Engine::FocusGroup>()) return focus;
    auto* focus = gameObject()->AddComponent<Engine::FocusGroup>();
    focus->sharedKeys = true;
    return focus;
}

void Screen::SetVisible(bool visible) {
    Engine::CanvasGroup* g = canvasGroup();
    g->alpha = visible ? 1.0f : 0.0f;
    g->interactable = visible;
    g->blocksRaycasts = visible;
}

void Screen::Transition(TransitionInfo& info, bool show, bool back, bool immediate) {
    // A new transition takes over from one still running: the other kind's animation stops and
    // its property comes to rest, and a reused animation loses the finish action of a hide (which
    // would otherwise make a screen that is showing again invisible).
    const UIAnimation::Type used = info.animationType == Type::Fade ? UIAnimation::Type::Alpha : UIAnimation::Type::PositionX;
    // Every live one counts: one that ended this frame stays on the object, destroyed, until the
    // frame is over, ahead of the one the helpers reuse.
    for (UIAnimation* running : gameObject()->GetComponents<UIAnimation>()) {
        const UIAnimation::Type t = running->type;
        if (running->isDestroyed || (t != UIAnimation::Type::Alpha && t != UIAnimation::Type::PositionX)) continue;
        running->OnAnimationFinished = nullptr;
        if (info.animate && !immediate && t == used) continue;
        running->Stop();
        if (t == UIAnimation::Type::PositionX && rectTransform()) rectTransform()->anchoredPosition.x = 0;
    }

    if (!info.animate || immediate) {
        // Nothing to wait for: the screen is at rest this very frame (the first frame shows it).
        SetVisible(show);
    } else {
        SetVisible(true);
        const float duration = info.animationDuration;
        UIAnimation* anim = nullptr;
        if (info.animationType == Type::Fade) {
            anim = UIAnimation::Alpha(gameObject(), show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
        } else {
            const float w = rectTransform() ? rectTransform()->rect().width : 0;
            // Forward: the new screen enters from the right, the old leaves to the left; back mirrors.
            const float from = show ? (back ? -w : w) : 0;
            const float to = show ? 0 : (back ? w : -w);
            anim = UIAnimation::PositionX(rectTransform(), from, to, duration);
        }
        if (anim) {
            anim->style = info.animationStyle;
            anim->animationCurve = info.animationCurve;
            anim->startOnFirstFrame = true;
            anim->startDelay = 0;
            anim->loopType = UIAnimation::LoopType::None;
            if (!show) {
                Engine::Ref<Screen> self(this);
                anim->OnAnimationFinished = [self](Engine::GameObject*) {
                    if (Screen* s = self.Get()) s->SetVisible(false);
                };
            }
            anim->Play();
        }
    }
    info.onTransition.Invoke();
}

}  // namespace Quarnell
