/*
 * Plays the clips of a controller's state machine on an object and its descendants. On an update,
 * Advance moves the layers' normalized times forward and lets CheckTransitions start a change of
 * state, then ApplyPose samples the clips and writes the values to the targets. The controller is
 * shared and constant; the progress of the layers, the pending triggers and the found targets
 * belong to the Animator. Play and SetTrigger only record what is wanted, and the next Advance
 * acts on it. Settled decides whether Update asks for another frame.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// ---- tracks -------------------------------------------------------------------------------

AnimationTrack AnimationTrack::Float(Property property, AnimationCurve curve, std::string path) {
    AnimationTrack t;
    t.property = property;
    t.curve = std::move(curve);
    t.path = std::move(path);
    return t;
}

AnimationTrack AnimationTrack::Colour(std::vector<ColorKey> keys, std::string path) {
    AnimationTrack t;
    t.property = Property::GraphicColor;
    // EvaluateColor needs the keys in time order. The stable sort keeps keys of equal time as
    // given, so red and then blue at 0.5 make a hard change that shows blue from 0.5 on.
    std::stable_sort(keys.begin(), keys.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    t.colorKeys = std::move(keys);
    t.path = std::move(path);
    return t;
}

AnimationTrack AnimationTrack::ActiveFlag(std::vector<std::pair<float, bool>> keys, std::string path) {
    AnimationTrack t;
    t.property = Property::Active;
    // Flags are kept as 1 and 0 in the curve; ApplyPose turns them back with a threshold of 0.5.
    for (auto& [time, on] : keys) t.curve.AddKey(time, on ? 1.0f : 0.0f);
    t.path = std::move(path);
    return t;
}

AnimationTrack AnimationTrack::Custom(AnimationCurve curve, std::function<void(float)> setter) {
    AnimationTrack t;
    t.property = Property::Setter;
    t.curve = std::move(curve);
    t.setter = std::move(setter);
    return t;
}

float AnimationTrack::EvaluateFloat(float t) const {
    if (property != Property::Active) return curve.Evaluate(t);
    // A flag does not blend between keys: it holds the last key's value.
    const auto& keys = curve.keys();
    // A flag track without keys means active.
    if (keys.empty()) return 1;
    // Before the first key its value already holds. With keys 1 at 0.2 and 0 at 0.6, times 0.1 and
    // 0.5 give 1, and 0.6 gives 0.
    float v = keys.front().value;
    for (const Keyframe& k : keys) {
        if (k.time > t) break;
        v = k.value;
    }
    return v;
}

Color AnimationTrack::EvaluateColor(float t) const {
    if (colorKeys.empty()) return Color::White();
    if (t <= colorKeys.front().time) return colorKeys.front().color;
    if (t >= colorKeys.back().time) return colorKeys.back().color;
    for (size_t i = 1; i < colorKeys.size(); ++i) {
        const ColorKey& b = colorKeys[i];
        // The first key later than t closes the segment. Between keys at 0.2 and 0.6, t = 0.3
        // blends by 0.1 / 0.4 = 0.25.
        if (t < b.time) {
            const ColorKey& a = colorKeys[i - 1];
            const float span = b.time - a.time;
            return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return colorKeys.back().color;
}

// ---- controller ---------------------------------------------------------------------------

AnimatorState& AnimatorLayer::AddState(std::string stateName, AnimationClip clip, float stateSpeed) {
    // Has to come before the push_back, which moves stateName away.
    if (clip.name.empty()) clip.name = stateName;
    states.push_back(AnimatorState{std::move(stateName), std::move(clip), stateSpeed});
    return states.back();
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to, std::string trigger, float duration) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    t.duration = duration;
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string to, std::string trigger, float duration) {
    // An empty source name is the mark of an any-state transition; CheckTransitions and Settled
    // test for it.
    return AddTransition("", std::move(to), std::move(trigger), duration);
}

AnimatorLayer& AnimatorController::AddLayer(std::string name) {
    layers.emplace_back();
    layers.back().name = std::move(name);
    return layers.back();
}

bool AnimatorStateInfo::IsName(const std::string& name) const {
    // Both the bare state name and "Layer.State" match, as in FindState.
    const int h = Animator::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

// ---- animator -----------------------------------------------------------------------------

int Animator::StringToHash(const std::string& name) {
    // This is the 32-bit FNV-1a hash. The arithmetic is unsigned so that overflow wraps, and the
    // cast can give a negative int, so a negative hash is an ordinary value and no sign of
    // failure.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // The cached targets were found for the old controller's paths; Resolve fills the map again on
    // demand.
    _targets.clear();
    Rebind();
}

void Animator::Rebind() {
    FrameRequest::Next();
    _triggers.clear();
    ResetLayers();
}

void Animator::ResetLayers() {
    // Without a controller there are no layer runs; otherwise there is one for each controller
    // layer, at the same index.
    _layers.assign(_controller ? _controller->layers.size() : 0, LayerRun{});
    for (size_t i = 0; i < _layers.size(); ++i) {
        const AnimatorLayer& layer = _controller->layers[i];
        if (layer.states.empty()) continue;
        // No default state, or a name that is not found, falls back to the first state.
        int index = layer.defaultState.empty() ? 0 : FindState(int(i), layer.defaultState);
        _layers[i].state = index < 0 ? 0 : index;
    }
    _initialized = true;
}

void Animator::OnEnable() {
    // A Rebind here also discards triggers and any Play made while disabled. With
    // keepAnimatorStateOnDisable set, it happens only if the layers were never initialized.
    if (!keepAnimatorStateOnDisable || !_initialized) Rebind();
}

void Animator::OnDisable() {}

void Animator::Update() {
    Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // Asked after the step, so a cross-fade that the step began or ended is taken into account.
    if (!Settled()) FrameRequest::Next();
}

namespace {
// Whether a track sets the same value all along the clip (a looping "idle" that holds a pose).
bool Constant(const AnimationTrack& track) {
    if (track.property == AnimationTrack::Property::GraphicColor) {
        for (const ColorKey& k : track.colorKeys)
            if (!(k.color == track.colorKeys.front().color)) return false;
        return true;
    }
    const auto& keys = track.curve.keys();
    for (const Keyframe& k : keys) {
        if (k.value != keys.front().value) return false;
        // Equal values with a slope between them still bulge; a stepped key (infinite) does not.
        if ((std::isfinite(k.inTangent) && k.inTangent != 0) || (std::isfinite(k.outTangent) && k.outTangent != 0))
            return false;
    }
    return true;
}

bool Static(const AnimationClip& clip) {
    return std::all_of(clip.tracks.begin(), clip.tracks.end(), Constant);
}
}  // namespace

bool Animator::Settled() const {
    if (!_controller) return true;
    // The next Advance still has to reset the layers.
    if (!_initialized || _layers.size() != _controller->layers.size()) return false;
    // Advance multiplies the elapsed time by speed, so at 0 neither the clips nor the fades
    // progress.
    if (speed == 0) return true;
    for (int i = 0; i < int(_layers.size()); ++i) {
        const LayerRun& run = _layers[size_t(i)];
        if (run.next >= 0) return false;  // cross-fading
        const AnimatorState* current = StateAt(i, run.state);
        // A state with speed 0 stays at its time, so it can neither move its clip nor reach a
        // later exit time.
        if (!current || current->speed == 0) continue;
        // A transition waiting for an exit time: a looping state passes it every loop.
        for (const AnimatorTransition& t : _controller->layers[size_t(i)].transitions) {
            // Without its trigger such a transition cannot fire however long the state plays, and
            // SetTrigger requests a frame itself.
            if (!t.hasExitTime || (!t.trigger.empty() && !IsTriggerSet(StringToHash(t.trigger)))) continue;
            // The exit time can lie beyond the end of the clip: at time 1.2 a non-looping clip
            // already holds its last pose, but an exit time of 1.5 still needs frames to be
            // reached.
            if ((current->clip.loop || t.exitTime > run.time) && (t.from.empty() || FindState(i, t.from) == run.state))
                return false;
        }
        // A clip that holds one pose is at rest however long it plays.
        if ((current->clip.loop || run.time < 1) && !Static(current->clip)) return false;
    }
    return true;
}

const AnimatorState* Animator::StateAt(int layer, int index) const {
    if (!_controller || layer < 0 || size_t(layer) >= _controller->layers.size()) return nullptr;
    const auto& states = _controller->layers[size_t(layer)].states;
    if (index < 0 || size_t(index) >= states.size()) return nullptr;
    return &states[size_t(index)];
}

int Animator::FindState(int layer, int hash) const {
    if (!_controller || layer < 0 || size_t(layer) >= _controller->layers.size()) return -1;
    const AnimatorLayer& l = _controller->layers[size_t(layer)];
    for (size_t i = 0; i < l.states.size(); ++i) {
        // The first match in list order wins, so of two states with the same name in a layer only
        // the first can be found.
        if (StringToHash(l.states[i].name) == hash || StringToHash(l.name + "." + l.states[i].name) == hash)
            return int(i);
    }
    return -1;
}

int Animator::FindState(int layer, const std::string& name) const { return FindState(layer, StringToHash(name)); }

int Animator::layerCount() const { return _controller ? int(_controller->layers.size()) : 0; }

bool Animator::HasState(int layer, int stateHash) const { return FindState(layer, stateHash) >= 0; }

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    return Play(StringToHash(stateName), layer, normalizedTime);
}

bool Animator::Play(int stateHash, int layer, float normalizedTime) {
    // Lets Play work before the first enable or update has set up the layers.
    if (!_initialized) ResetLayers();
    int foundLayer = -1, found = -1;
    if (layer >= 0) {
        found = FindState(layer, stateHash);
        foundLayer = layer;
    } else {
        // A negative layer searches them all; the loop stops at the first match, with foundLayer
        // left on that layer.
        for (int i = 0; i < layerCount() && found < 0; ++i) {
            found = FindState(i, stateHash);
            foundLayer = i;
        }
    }
    if (found < 0 || size_t(foundLayer) >= _layers.size()) {
        Log::Warning("Animator: no state with hash " + std::to_string(stateHash) + " on " + name());
        return false;
    }
    LayerRun& run = _layers[size_t(foundLayer)];
    const bool same = run.state == found;
    run.state = found;
    // A time that is not finite means "none given": the state already playing goes on from where
    // it is, another one starts at 0. A finite 0 restarts even the same state.
    if (std::isfinite(normalizedTime)) run.time = normalizedTime;
    else if (!same) run.time = 0;
    // Drops a running cross-fade. During one, run.state is still the state being left, so that is
    // the one compared above.
    run.next = -1;
    run.fadeElapsed = run.fadeDuration = 0;
    FrameRequest::Next();  // the pose is applied by the next update
    return true;
}

void Animator::SetTrigger(int id) {
    // A trigger is held once, however often it is set, and stays pending until a transition takes
    // it or ResetTrigger or Rebind removes it.
    if (!IsTriggerSet(id)) _triggers.push_back(id);
    FrameRequest::Next();  // a transition may take it in the next update
}

void Animator::ResetTrigger(int id) { std::erase(_triggers, id); }

bool Animator::IsTriggerSet(int id) const {
    return std::find(_triggers.begin(), _triggers.end(), id) != _triggers.end();
}

AnimatorStateInfo Animator::InfoFor(int layer, int state, float time) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(layer, state);
    if (!s) return info;
    const AnimatorLayer& l = _controller->layers[size_t(layer)];
    info.fullPathHash = StringToHash(l.name + "." + s->name);
    info.shortNameHash = StringToHash(s->name);
    info.normalizedTime = time;
    info.length = s->clip.length;
    info.speed = s->speed;
    info.loop = s->clip.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || size_t(layer) >= _layers.size()) return {};
    // During a cross-fade this is still the state being left; the one coming in is reported by
    // GetNextAnimatorStateInfo until the fade ends.
    return InfoFor(layer, _layers[size_t(layer)].state, _layers[size_t(layer)].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || size_t(layer) >= _layers.size()) return {};
    const LayerRun& run = _layers[size_t(layer)];
    if (run.next < 0) return {};
    return InfoFor(layer, run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && size_t(layer) < _layers.size() && _layers[size_t(layer)].next >= 0;
}

namespace {
// Normalized time gained over `dt` seconds in a state.
float NormalizedStep(const AnimatorState& s, float dt) {
    const float length = s.clip.length > 0 ? s.clip.length : 1e-4f;
    return dt * s.speed / length;
}
}  // namespace

void Animator::Advance(float deltaTime) {
    if (!_controller) return;
    // StepLayer and ApplyPose use one index for the runs and the controller's layers, so the two
    // counts must agree.
    if (!_initialized || _layers.size() != _controller->layers.size()) ResetLayers();
    const float dt = deltaTime * speed;
    for (int i = 0; i < int(_layers.size()); ++i) StepLayer(i, dt);
    // Runs after the layers have stepped, so a state entered without a fade shows in this same
    // update.
    ApplyPose();
}

void Animator::StepLayer(int layer, float dt) {
    LayerRun& run = _layers[size_t(layer)];
    const AnimatorState* current = StateAt(layer, run.state);
    if (!current) return;
    // CheckTransitions needs the time before the step to see whether an exit time was crossed.
    const float previous = run.time;
    run.time += NormalizedStep(*current, dt);
    if (run.next >= 0) {
        // Both states keep playing while they blend, each at its own speed and length.
        if (const AnimatorState* next = StateAt(layer, run.next)) run.nextTime += NormalizedStep(*next, dt);
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeDuration) {
            run.state = run.next;
            // The new state goes on from the time it reached during the fade; starting it at 0
            // here would make the pose jump back.
            run.time = run.nextTime;
            run.next = -1;
            run.fadeElapsed = run.fadeDuration = 0;
        }
        return;  // no new transition while one is running
    }
    CheckTransitions(layer, previous);
}

void Animator::CheckTransitions(int layer, float previousTime) {
    LayerRun& run = _layers[size_t(layer)];
    const AnimatorLayer& l = _controller->layers[size_t(layer)];
    const AnimatorState* current = StateAt(layer, run.state);
    const bool loop = current && current->clip.loop;

    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        // Time counts whole loops too, so an exit time of 2.5 is reached after two and a half
        // passes.
        if (!loop || t.exitTime >= 1) return run.time >= t.exitTime;
        // A looping state passes its exit time once every loop.
        return std::floor(previousTime - t.exitTime) < std::floor(run.time - t.exitTime) || run.time == t.exitTime;
    };
    auto consider = [&](const AnimatorTransition& t) -> bool {
        if (t.trigger.empty() && !t.hasExitTime) return false;  // would fire every frame
        const int to = FindState(layer, t.to);
        if (to < 0) return false;
        // Otherwise an any-state transition could keep restarting the state it leads to.
        if (t.from.empty() && to == run.state && !t.canTransitionToSelf) return false;
        const int trigger = t.trigger.empty() ? 0 : StringToHash(t.trigger);
        if (!t.trigger.empty() && !IsTriggerSet(trigger)) return false;
        if (!exitReached(t)) return false;
        // The trigger is used up only once the other checks have passed, so one that waits for an
        // exit time stays pending. The list is shared by all layers and these step in order, so a
        // trigger taken by a lower layer is gone for the higher ones.
        if (!t.trigger.empty()) ResetTrigger(trigger);
        StartTransition(layer, to, t.duration);
        return true;
    };
    // Any-state transitions first, then the current state's, each in list order.
    for (const AnimatorTransition& t : l.transitions)
        if (t.from.empty() && consider(t)) return;
    if (!current) return;
    for (const AnimatorTransition& t : l.transitions)
        if (!t.from.empty() && FindState(layer, t.from) == run.state && consider(t)) return;
}

void Animator::StartTransition(int layer, int to, float duration) {
    LayerRun& run = _layers[size_t(layer)];
    // Without a duration there is no cross-fade: the switch is complete at once.
    if (duration <= 0) {
        run.state = to;
        run.time = 0;
        run.next = -1;
        return;
    }
    run.next = to;
    run.nextTime = 0;
    run.fadeElapsed = 0;
    run.fadeDuration = duration;
}

// One sampled track. The pointer leads into the controller's clips, so the value serves only
// within one ApplyPose; number and colour are both sampled, and the property decides which is
// written.
struct Animator::PoseValue {
    const AnimationTrack* track;
    float value;
    Color color;
};

namespace {
// Maps played time to a position in the clip: looping, 2.25 gives 0.25 and 2 gives 1; not looping,
// 1.4 gives 1.
float ClipTime(const AnimatorState& s, float normalized) {
    if (s.clip.loop) {
        float f = normalized - std::floor(normalized);
        // The end of a loop shows the last key, not the first.
        if (f == 0 && normalized > 0) f = 1;
        return f;
    }
    return Mathf::Clamp01(normalized);
}
bool SameBinding(const AnimationTrack& a, const AnimationTrack& b) {
    // Setter tracks never match, since their functions cannot be told apart; in a cross-fade both
    // run, each with its own unblended value.
    return a.property == b.property && a.property != AnimationTrack::Property::Setter && a.path == b.path;
}
}  // namespace

GameObject* Animator::Resolve(const std::string& path) {
    if (path.empty()) return gameObject();
    auto it = _targets.find(path);
    if (it != _targets.end()) {
        // A cached target is used as long as it lives, even if it was renamed or moved since. A
        // path that was not found is stored as null and searched again at the next call.
        if (GameObject* g = it->second.Get(); g && !g->IsDestroyed()) return g;
    }
    Transform* t = transform();
    size_t begin = 0;
    while (t && begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        // Goes down one name at a time: "Panel/Icon" finds Panel under this object, then Icon
        // under Panel.
        t = t->Find(path.substr(begin, end - begin));
        begin = end + 1;
        if (end == path.size()) break;
    }
    GameObject* g = t ? t->gameObject() : nullptr;
    _targets[path] = Ref<GameObject>(g);
    return g;
}

void Animator::ApplyPose() {
    // Values are collected first and written afterwards, so a cross-fade is blended before
    // anything reaches a target. Layers are written in order, so on the same property a later
    // layer wins.
    std::vector<PoseValue> pose;
    for (int li = 0; li < int(_layers.size()); ++li) {
        const LayerRun& run = _layers[size_t(li)];
        const AnimatorState* cur = StateAt(li, run.state);
        if (!cur) continue;
        const AnimatorState* next = run.next >= 0 ? StateAt(li, run.next) : nullptr;
        // The weight of the incoming state: 0.05 seconds into a fade of 0.2 gives 0.25.
        const float w = next && run.fadeDuration > 0 ? Mathf::Clamp01(run.fadeElapsed / run.fadeDuration) : 0;
        const float tc = ClipTime(*cur, run.time);
        // Marks where this layer's values begin, so the fade blends only with them and not with
        // those of a lower layer.
        const size_t layerBegin = pose.size();
        // With reduced motion nothing moves: a moving track shows its end pose from the start.
        const bool still = Accessibility::ReducedMotion();
        for (const AnimationTrack& track : cur->clip.tracks)
            pose.push_back({&track, track.EvaluateFloat(still && track.Moves() ? 1.0f : tc), track.EvaluateColor(tc)});
        if (next) {
            const float tn = ClipTime(*next, run.nextTime);
            for (const AnimationTrack& track : next->clip.tracks) {
                const float v = track.EvaluateFloat(still && track.Moves() ? 1.0f : tn);
                const Color c = track.EvaluateColor(tn);
                auto it = std::find_if(pose.begin() + std::ptrdiff_t(layerBegin), pose.end(),
                                       [&](const PoseValue& p) { return SameBinding(*p.track, track); });
                if (it != pose.end()) {
                    // The stored value is that of the state being left: from 10 to 20 at weight
                    // 0.25 gives 12.5.
                    it->value = Mathf::LerpUnclamped(it->value, v, w);
                    it->color = Color::Lerp(it->color, c, w);
                } else {
                    // A track found only in the incoming clip has nothing to blend with and
                    // applies in full from the start of the fade.
                    pose.push_back({&track, v, c});
                }
            }
        }
    }

    using P = AnimationTrack::Property;
    for (const PoseValue& p : pose) {
        const AnimationTrack& track = *p.track;
        if (track.property == P::Setter) {
            if (track.setter) track.setter(p.value);
            continue;
        }
        GameObject* target = Resolve(track.path);
        // A missing target skips only its own track.
        if (!target) continue;
        Transform* tr = target->transform();
        RectTransform* rt = target->rectTransform();
        switch (track.property) {
            case P::AnchoredPositionX:
                // A RectTransform is placed by its anchored position; a plain transform takes the
                // value as its local position and keeps the other axes.
                if (rt) rt->anchoredPosition.x = p.value;
                else tr->SetLocalPosition({p.value, tr->localPosition().y, tr->localPosition().z});
                break;
            case P::AnchoredPositionY:
                if (rt) rt->anchoredPosition.y = p.value;
                else tr->SetLocalPosition({tr->localPosition().x, p.value, tr->localPosition().z});
                break;
            case P::ScaleX: {
                Vector3 s = tr->localScale();
                s.x = p.value;
                tr->SetLocalScale(s);
                break;
            }
            case P::ScaleY: {
                Vector3 s = tr->localScale();
                s.y = p.value;
                tr->SetLocalScale(s);
                break;
            }
            case P::RotationZ: tr->SetLocalRotationZ(p.value); break;
            case P::Width:
                // Width and height have no meaning without a RectTransform, so there the track
                // does nothing.
                if (rt) rt->sizeDelta.x = p.value;
                break;
            case P::Height:
                if (rt) rt->sizeDelta.y = p.value;
                break;
            case P::CanvasGroupAlpha:
                if (auto* g = target->GetComponent<CanvasGroup>()) g->alpha = p.value;
                break;
            case P::GraphicAlpha:
                if (auto* g = target->GetComponent<Graphic>()) g->color.a = p.value;
                break;
            case P::GraphicColor:
                // Writes the whole colour, alpha included, so with an alpha track on the same
                // graphic the one later in the pose decides the alpha.
                if (auto* g = target->GetComponent<Graphic>()) g->color = p.color;
                break;
            // In a cross-fade from on to off the blended flag is 1 minus the weight, so the object
            // stays active until the weight passes 0.5.
            case P::Active: target->SetActive(p.value >= 0.5f); break;
            case P::Setter: break;
        }
    }
}

}  // namespace Engine
