#pragma once
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Quarnell {

// Moves one property of its object from a start to an end value over a duration, with an easing
// style, an optional start delay and an optional loop. The static helpers find (or add) the
// animation of a property on an object and return it unplayed, with `destroyOnFinish` set; set
// style, delay, curve or finish action on it, then Play().
class UIAnimation : public Engine::Component {
public:
    enum class Type { PositionX = 0, PositionY = 1, ScaleX = 2, ScaleY = 3, RotationZ = 4, Width = 5, Height = 6, Color = 7, Alpha = 8 };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;           // seconds of one run
    float startDelay = 0;         // seconds of scaled time before each run
    bool startOnFirstFrame = false;  // apply the start value when played, also during the delay
    bool useCurrentFrom = false;  // the property's value when played becomes the start value
    bool playOnStart = false;
    Engine::AnimationCurve animationCurve;  // Custom: the shaped t for t in 0..1
    float fromValue = 0;
    float toValue = 0;
    Engine::Color fromColor = Engine::Color::White();
    Engine::Color toColor = Engine::Color::White();
    bool isPlaying = false;
    float elapsedTime = 0;
    bool destroyOnFinish = false;
    bool isDestroyed = false;
    Engine::Ref<Engine::RectTransform> rectT;
    Engine::Ref<Engine::Graphic> graphic;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool canvasGroupAdded = false;
    // Called with the animated object when a run without loop ends.
    Engine::Action<Engine::GameObject*> OnAnimationFinished;

    void Play();
    // Ends the run (or the wait before it); the property keeps its current value.
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    // Whether it moves, scales, turns or resizes (not a fade or a colour): with reduced motion
    // such a run ends at once at its end value, and such a loop does not run.
    bool Moves() const { return type != Type::Color && type != Type::Alpha; }

    // t in 0..1 shaped by a style: t, t³, 1 − (1 − t)³, or the curve's value (t itself when the
    // curve has no keys).
    static float Evaluate(Style style, float t, const Engine::AnimationCurve& curve);

    // ---- creation helpers (nullptr for a missing target) ----
    static UIAnimation* PositionX(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* PositionX(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* PositionY(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* PositionY(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* ScaleX(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* ScaleX(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* ScaleY(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* ScaleY(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* RotationZ(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* RotationZ(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* Width(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* Width(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* Height(Engine::RectTransform* rect, float to, float duration);
    static UIAnimation* Height(Engine::RectTransform* rect, float from, float to, float duration);
    static UIAnimation* Alpha(Engine::GameObject* object, float to, float duration);
    static UIAnimation* Alpha(Engine::GameObject* object, float from, float to, float duration);
    static UIAnimation* Color(Engine::Graphic* graphic, Engine::Color to, float duration);
    static UIAnimation* Color(Engine::Graphic* graphic, Engine::Color from, Engine::Color to, float duration);

    static UIAnimation* CreateAnimation(Type type, Engine::GameObject* object, bool useCurrentFrom, float from, float to,
                                        float duration);
    static UIAnimation* CreateColorAnimation(Engine::GameObject* object, bool useCurrentFrom, Engine::Color from,
                                             Engine::Color to, float duration);
    static UIAnimation* CreateUIAnimation(Engine::GameObject* object, Type type, float duration, bool useCurrentFrom);
    // The first live animation of that type on the object, or a new one with default fields.
    static UIAnimation* GetUIAnimation(Engine::GameObject* object, Type type);

    // ---- group operations ----
    static UIAnimation* GetAnimation(Engine::GameObject* object, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(Engine::GameObject* object, const std::string& id);
    static void PlayAllById(Engine::GameObject* object, const std::string& id);
    static void StopAllById(Engine::GameObject* object, const std::string& id);
    static void DestroyAllAnimations(Engine::GameObject* object);

protected:
    void Start() override;
    void Update() override;

private:
    bool FindTarget();
    Engine::Routine DelayThenRun(float seconds);
    void StartRun();
    void EndRun();
    void Apply(float shaped);
    float CurrentValue() const;
    void DestroyAnimation();

    Engine::RoutineHandle _delay;
};

}  // namespace Quarnell

namespace Pelloran {
using Quarnell::UIAnimation;
}  // namespace Pelloran
