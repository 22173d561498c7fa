#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class GameObject;

struct ColorKey {
    float time = 0;
    Color color;
};

// One animated property of the animator's object, or of a descendant named by `path`
// ("Panel/Title"; empty: the animator's own object). Keys are over the clip's normalized time 0..1.
struct AnimationTrack {
    enum class Property {
        AnchoredPositionX,
        AnchoredPositionY,
        ScaleX,
        ScaleY,
        RotationZ,         // degrees
        Width,             // size delta
        Height,
        CanvasGroupAlpha,  // the CanvasGroup on the target (none: skipped)
        GraphicAlpha,      // alpha of the target's Graphic colour
        GraphicColor,      // the whole colour, from `colorKeys`
        Active,            // the target's active flag: the last key at or before t, on when >= 0.5
        Setter,            // `setter` called with the curve's value
    };
    Property property = Property::ScaleX;
    std::string path;
    AnimationCurve curve;
    std::vector<ColorKey> colorKeys;  // GraphicColor: blended linearly between keys
    std::function<void(float)> setter;

    static AnimationTrack Float(Property property, AnimationCurve curve, std::string path = "");
    static AnimationTrack Colour(std::vector<ColorKey> keys, std::string path = "");
    // Keys of (normalized time, active).
    static AnimationTrack ActiveFlag(std::vector<std::pair<float, bool>> keys, std::string path = "");
    static AnimationTrack Custom(AnimationCurve curve, std::function<void(float)> setter);

    float EvaluateFloat(float t) const;
    // Whether the track moves, turns or resizes its target (not a fade, a colour or a flag):
    // with reduced motion such a track holds its end pose.
    bool Moves() const {
        return property == Property::AnchoredPositionX || property == Property::AnchoredPositionY ||
               property == Property::ScaleX || property == Property::ScaleY || property == Property::RotationZ ||
               property == Property::Width || property == Property::Height;
    }
    Color EvaluateColor(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
};

// A change of state, fired by a trigger and/or by the source state's normalized time.
struct AnimatorTransition {
    std::string from;             // empty: any state
    std::string to;
    std::string trigger;          // empty: no trigger needed
    float duration = 0;           // seconds of cross-fade
    bool hasExitTime = false;     // also (or only) when the source reaches `exitTime`
    float exitTime = 1;           // normalized time of the source state
    bool canTransitionToSelf = true;  // any-state transitions into the state already playing
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;

    AnimatorState& AddState(std::string stateName, AnimationClip clip, float speed = 1);
    AnimatorTransition& AddTransition(std::string from, std::string to, std::string trigger, float duration = 0);
    AnimatorTransition& AddAnyStateTransition(std::string to, std::string trigger, float duration = 0);
};

// States and transitions, shared by every Animator that plays them.
struct AnimatorController {
    std::vector<AnimatorLayer> layers;
    AnimatorLayer& AddLayer(std::string name = "Base Layer");
};

struct AnimatorStateInfo {
    int fullPathHash = 0;   // StringToHash("Layer.State")
    int shortNameHash = 0;  // StringToHash("State")
    float normalizedTime = 0;  // grows past 1; its whole part counts the loops played
    float length = 0;       // seconds
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& name) const;
};

// Plays the states of a controller on the object's properties. Each layer is in one state (or
// cross-fading into another); layers later in the list win over earlier ones.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;
    // Keep the states and triggers when the object is deactivated; otherwise they start over on
    // the next activation.
    bool keepAnimatorStateOnDisable = false;

    // A stable 32-bit hash (FNV-1a of the UTF-8 bytes) of a state's or trigger's name.
    static int StringToHash(const std::string& name);

    // Sets the controller and puts every layer in its default state at time 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return _controller.get(); }
    bool hasController() const { return _controller != nullptr; }

    // Jumps to a state (short name or "Layer.State", or their hash) on `layer` (-1: the first
    // layer that has it), cancelling a transition. Without a normalized time, a state already
    // playing keeps its time and another one starts at 0. Unknown states are logged and ignored.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    bool Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);

    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;

    int layerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded into (zeros when not in a transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // Advances every layer by `deltaTime` seconds (times speed) and applies the pose. Update calls
    // it with the frame's scaled or unscaled delta.
    void Advance(float deltaTime);
    // Back to the default states at time 0, triggers cleared.
    void Rebind();
    // Whether every layer is at rest: no cross-fade, no looping state, each state played to its
    // end and no transition waiting for a later exit time. Triggers alone move nothing.
    bool Settled() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct LayerRun {
        int state = -1;
        float time = 0;  // normalized
        int next = -1;
        float nextTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };
    struct PoseValue;
    void ResetLayers();
    const AnimatorState* StateAt(int layer, int index) const;
    int FindState(int layer, int hash) const;
    int FindState(int layer, const std::string& name) const;
    void StepLayer(int layer, float dt);
    void CheckTransitions(int layer, float previousTime);
    void StartTransition(int layer, int to, float duration);
    void ApplyPose();
    GameObject* Resolve(const std::string& path);
    AnimatorStateInfo InfoFor(int layer, int state, float time) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerRun> _layers;
    std::vector<int> _triggers;
    std::map<std::string, Ref<GameObject>> _targets;
    bool _initialized = false;
};

}  // namespace Engine
