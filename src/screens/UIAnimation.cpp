/*
 * Animates a single property of a game object per component. Play binds the target, settles the
 * start value and either starts the run or waits for the delay in a coroutine. Update then
 * advances the time each frame, Evaluate shapes it and Apply writes the result, until EndRun
 * loops, or finishes and reports. A waiting `_delay` and a set `isPlaying` exclude each other, so
 * restarting and stopping must clear both. The static helpers only configure a component; nothing
 * moves before Play.
 */
#include "screens/UIAnimation.h"

#include <algorithm>

#include "engine/Accessibility.h"
#include "engine/FrameRequest.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Quarnell {

using Engine::GameObject;
using Engine::RectTransform;

// At t = 0.5 EaseIn gives 0.125 and EaseOut gives 0.875: the first starts slowly, the second ends
// slowly.
float UIAnimation::Evaluate(Style style, float t, const Engine::AnimationCurve& curve) {
    switch (style) {
        case Style::Linear: return t;
        case Style::EaseIn: return t * t * t;
        case Style::EaseOut: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Style::Custom: return curve.empty() ? t : curve.Evaluate(t);
    }
    return t;
}

// ---- playing ------------------------------------------------------------------------------

bool UIAnimation::FindTarget() {
    GameObject* g = gameObject();
    switch (type) {
        case Type::PositionX:
        case Type::PositionY:
        case Type::Width:
        case Type::Height:
            // Without a RectTransform the search fails, and Play returns before it changes the
            // property or starts a delay.
            rectT = g->rectTransform();
            return bool(rectT);
        case Type::ScaleX:
        case Type::ScaleY:
        // These need no stored reference, because CurrentValue and Apply go through transform().
        case Type::RotationZ: return true;
        case Type::Color:
            graphic = g->GetComponent<Engine::Graphic>();
            return bool(graphic);
        case Type::Alpha:
            if (canvasGroup) return true;
            canvasGroup = g->GetComponent<Engine::CanvasGroup>();
            if (!canvasGroup) {
                // Fading must not make the object swallow touches.
                auto* added = g->AddComponent<Engine::CanvasGroup>();
                added->blocksRaycasts = false;
                canvasGroup = added;
                // Marks the group as owned by this animation, so DestroyAnimation removes it
                // again. A group found on the object leaves the flag alone.
                canvasGroupAdded = true;
            }
            return true;
    }
    return false;
}

void UIAnimation::Play() {
    if (isDestroyed) return;
    // A restart: a run in progress ends here; the new one starts now or after the delay.
    isPlaying = false;
    if (_delay) {
        StopRoutine(_delay);
        _delay = {};
    }
    // Must precede CurrentValue and Apply, which read the references bound here.
    if (!FindTarget()) return;
    // The start value is taken when Play is called, not when the delay ends: a PositionX of 40 at
    // this moment stays the start even if something moves the object during the wait. It is also
    // read before the first-frame Apply below can overwrite the property.
    if (useCurrentFrom) {
        if (type == Type::Color) fromColor = graphic->color;
        else fromValue = CurrentValue();
    }
    if (startOnFirstFrame) Apply(Evaluate(style, 0, animationCurve));
    if (startDelay > 0) {
        _delay = StartRoutine(DelayThenRun(startDelay));
        if (_delay) return;
        // An inactive object cannot wait; the run starts at once and moves when it is active again.
    }
    StartRun();
}

Engine::Routine UIAnimation::DelayThenRun(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // The routine is about to finish, so its handle is dropped first; a later Stop or Play then
    // has no ended wait to stop.
    _delay = {};
    StartRun();
}

void UIAnimation::StartRun() {
    isPlaying = true;
    elapsedTime = 0;
    Engine::FrameRequest::Next();
}

// Clears both states, since the animation may be running or still waiting. No finish action is
// called and no loop follows.
void UIAnimation::Stop() {
    isPlaying = false;
    if (_delay) {
        StopRoutine(_delay);
        _delay = {};
    }
}

void UIAnimation::Start() {
    if (playOnStart) Play();
}

void UIAnimation::Update() {
    if (!isPlaying || isDestroyed) return;
    // Checked on every frame, so a change of the setting also reaches a run already in progress. A
    // start delay is still waited out, because `isPlaying` is false until StartRun.
    if (Moves() && Engine::Accessibility::ReducedMotion()) {
        // Nothing moves: a run takes its end value at once, a loop (a pulse) rests where it starts.
        if (loopType != LoopType::None) {
            Apply(Evaluate(style, 0, animationCurve));
            isPlaying = false;
            return;
        }
        elapsedTime = duration;
        // The end value is written before EndRun, so the finish action finds the property in its
        // final state.
        Apply(Evaluate(style, 1, animationCurve));
        EndRun();
        return;
    }
    elapsedTime += Engine::Time::deltaTime();
    // The clamp makes the last step land on t = 1: with a duration of 0.5 and 0.6 elapsed, t is 1,
    // not 1.2. A duration of 0 avoids the division and ends on the first Update.
    const float t = duration > 0 ? std::min(elapsedTime, duration) / duration : 1.0f;
    Apply(Evaluate(style, t, animationCurve));
    if (elapsedTime >= duration) EndRun();
    // Tested again because EndRun may have finished the run, restarted it for a loop, or put it
    // back into a delay.
    if (isPlaying) Engine::FrameRequest::Next();
}

// Loops return early through Play, so neither `destroyOnFinish` nor the finish action applies to
// them. Play also repeats the start delay before each pass.
void UIAnimation::EndRun() {
    isPlaying = false;
    switch (loopType) {
        case LoopType::Repeat: Play(); return;
        case LoopType::Reverse:
            // A run from 0 to 10 is followed by one from 10 to 0. `useCurrentFrom` has to go off,
            // or Play would replace the swapped start value with the current one.
            std::swap(fromValue, toValue);
            std::swap(fromColor, toColor);
            useCurrentFrom = false;
            Play();
            return;
        case LoopType::None: break;
    }
    // Done before the finish action, so an action that requests the same property through the
    // helpers gets a fresh animation instead of this finished one.
    if (destroyOnFinish) DestroyAnimation();
    // A copy: the action may replace itself.
    auto finished = OnAnimationFinished;
    if (finished) finished(gameObject());
}

// Only reads references that FindTarget has bound; a missing one yields a neutral value, 1 for
// alpha and 0 otherwise. Color returns 0 because Play takes the start colour from the graphic
// directly.
float UIAnimation::CurrentValue() const {
    const Engine::Transform* t = transform();
    switch (type) {
        case Type::PositionX: return rectT ? rectT->anchoredPosition.x : 0;
        case Type::PositionY: return rectT ? rectT->anchoredPosition.y : 0;
        case Type::ScaleX: return t->localScale().x;
        case Type::ScaleY: return t->localScale().y;
        case Type::RotationZ: return t->localRotationZ();
        case Type::Width: return rectT ? rectT->sizeDelta.x : 0;
        case Type::Height: return rectT ? rectT->sizeDelta.y : 0;
        case Type::Alpha: return canvasGroup ? canvasGroup->alpha : 1;
        case Type::Color: return 0;
    }
    return 0;
}

// `s` is the shaped progress and is not clamped: from 100 to 200, 0.875 gives 187.5, and a custom
// curve returning 1.1 overshoots to 210.
void UIAnimation::Apply(float s) {
    Engine::Transform* t = transform();
    const float v = fromValue + (toValue - fromValue) * s;
    switch (type) {
        case Type::PositionX:
            if (rectT) rectT->anchoredPosition.x = v;
            break;
        case Type::PositionY:
            if (rectT) rectT->anchoredPosition.y = v;
            break;
        case Type::ScaleX: {
            // The whole scale is read and written back with one axis changed, so ScaleX and ScaleY
            // animations can run on the same object together.
            auto scale = t->localScale();
            scale.x = v;
            t->SetLocalScale(scale);
            break;
        }
        case Type::ScaleY: {
            auto scale = t->localScale();
            scale.y = v;
            t->SetLocalScale(scale);
            break;
        }
        case Type::RotationZ: t->SetLocalRotationZ(v); break;
        case Type::Width:
            if (rectT) rectT->sizeDelta.x = v;
            break;
        case Type::Height:
            if (rectT) rectT->sizeDelta.y = v;
            break;
        case Type::Color:
            if (graphic) graphic->color = Engine::Color::Lerp(fromColor, toColor, s);
            break;
        case Type::Alpha:
            // The group may have gone meanwhile (removed by an earlier animation): find or add again.
            if (!canvasGroup) {
                // Ownership is reset before the search, so a group that already belongs to the
                // object is not destroyed with this animation. FindTarget sets the flag again if
                // it has to add one.
                canvasGroupAdded = false;
                FindTarget();
            }
            if (canvasGroup) canvasGroup->alpha = v;
            break;
    }
}

// The flag makes repeated calls harmless and turns later Play and Update calls into no-ops. The
// property keeps its current value and the finish action is not called here.
void UIAnimation::DestroyAnimation() {
    if (isDestroyed) return;
    isDestroyed = true;
    isPlaying = false;
    if (_delay) {
        StopRoutine(_delay);
        _delay = {};
    }
    if (canvasGroupAdded && canvasGroup) Engine::Destroy(canvasGroup.Get());
    Engine::Destroy(this);
}

// ---- creation helpers ---------------------------------------------------------------------

UIAnimation* UIAnimation::GetUIAnimation(GameObject* object, Type type) {
    if (!object) return nullptr;
    // A reused animation keeps its earlier style, delay, loop, curve and finish action, and may
    // still be playing; callers that need other settings must set them again.
    for (UIAnimation* a : object->GetComponents<UIAnimation>())
        if (a->type == type && !a->isDestroyed) return a;
    auto* a = object->AddComponent<UIAnimation>();
    a->type = type;
    return a;
}

UIAnimation* UIAnimation::CreateUIAnimation(GameObject* object, Type type, float duration, bool useCurrentFrom) {
    UIAnimation* a = GetUIAnimation(object, type);
    if (!a) return nullptr;
    a->duration = duration;
    a->useCurrentFrom = useCurrentFrom;
    a->destroyOnFinish = true;
    return a;
}

// With `useCurrentFrom` set, `from` is only a placeholder that Play overwrites.
UIAnimation* UIAnimation::CreateAnimation(Type type, GameObject* object, bool useCurrentFrom, float from, float to,
                                          float duration) {
    UIAnimation* a = CreateUIAnimation(object, type, duration, useCurrentFrom);
    if (!a) return nullptr;
    a->fromValue = from;
    a->toValue = to;
    return a;
}

UIAnimation* UIAnimation::CreateColorAnimation(GameObject* object, bool useCurrentFrom, Engine::Color from,
                                               Engine::Color to, float duration) {
    UIAnimation* a = CreateUIAnimation(object, Type::Color, duration, useCurrentFrom);
    if (!a) return nullptr;
    a->fromColor = from;
    a->toColor = to;
    return a;
}

namespace {
// Turns a null component into a null object, which the creation helpers pass on as a nullptr
// result.
GameObject* ObjectOf(const Engine::Component* c) { return c ? c->gameObject() : nullptr; }
}  // namespace

// Name serves as both the function and the Type enumerator, so they must match. PositionX(rect,
// 100, 0.3f) starts from the current value; PositionX(rect, 20, 100, 0.3f) starts from 20.
#define WI_RECT_HELPERS(Name)                                                                          \
    UIAnimation* UIAnimation::Name(RectTransform* rect, float to, float duration) {                   \
        return CreateAnimation(Type::Name, ObjectOf(rect), true, 0, to, duration);                     \
    }                                                                                                  \
    UIAnimation* UIAnimation::Name(RectTransform* rect, float from, float to, float duration) {       \
        return CreateAnimation(Type::Name, ObjectOf(rect), false, from, to, duration);                 \
    }
WI_RECT_HELPERS(PositionX)
WI_RECT_HELPERS(PositionY)
WI_RECT_HELPERS(ScaleX)
WI_RECT_HELPERS(ScaleY)
WI_RECT_HELPERS(RotationZ)
WI_RECT_HELPERS(Width)
WI_RECT_HELPERS(Height)
#undef WI_RECT_HELPERS

UIAnimation* UIAnimation::Alpha(GameObject* object, float to, float duration) {
    return CreateAnimation(Type::Alpha, object, true, 0, to, duration);
}
UIAnimation* UIAnimation::Alpha(GameObject* object, float from, float to, float duration) {
    return CreateAnimation(Type::Alpha, object, false, from, to, duration);
}
UIAnimation* UIAnimation::Color(Engine::Graphic* graphic, Engine::Color to, float duration) {
    return CreateColorAnimation(ObjectOf(graphic), true, Engine::Color::White(), to, duration);
}
UIAnimation* UIAnimation::Color(Engine::Graphic* graphic, Engine::Color from, Engine::Color to, float duration) {
    return CreateColorAnimation(ObjectOf(graphic), false, from, to, duration);
}

// ---- group operations ---------------------------------------------------------------------

UIAnimation* UIAnimation::GetAnimation(GameObject* object, Type type) {
    // A pure lookup: unlike GetUIAnimation, it adds nothing when no animation matches.
    if (!object) return nullptr;
    for (UIAnimation* a : object->GetComponents<UIAnimation>())
        if (a->type == type) return a;
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(GameObject* object, const std::string& id) {
    std::vector<UIAnimation*> out;
    if (!object) return out;
    for (UIAnimation* a : object->GetComponents<UIAnimation>())
        if (a->id == id) out.push_back(a);
    return out;
}

// Several animations may share an id. The matches are collected first, so a canvas group added by
// Play does not disturb the loop.
void UIAnimation::PlayAllById(GameObject* object, const std::string& id) {
    for (UIAnimation* a : GetAnimationsById(object, id)) a->Play();
}

void UIAnimation::StopAllById(GameObject* object, const std::string& id) {
    for (UIAnimation* a : GetAnimationsById(object, id)) a->Stop();
}

// Ends running and waiting animations alike, leaving each property where it is.
void UIAnimation::DestroyAllAnimations(GameObject* object) {
    if (!object) return;
    for (UIAnimation* a : object->GetComponents<UIAnimation>()) a->DestroyAnimation();
}

}  // namespace Quarnell
