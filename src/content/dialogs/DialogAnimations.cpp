/*
 * Builds the three-state controller a dialog's Animator runs: it rests in Hidden, and two triggers
 * lead to Open and Close from any state. The fade drives the alpha on the animated object itself,
 * while the scale goes to a card below it, found by path. Curve keys run from 0 to 1; the clip
 * lengths are in seconds.
 */
#include "content/dialogs/Dialogs.h"

#include "core/Constants.h"

namespace Content {

using Engine::AnimationCurve;
using Engine::AnimationTrack;
using Engine::Keyframe;
using P = AnimationTrack::Property;

namespace {

// Things arriving ease out: fast at first, settling at the end.
AnimationCurve EaseOut(float from, float to) {
    // Twice the average slope at the start and zero at the end make a parabola. From 0.92 to 1 the
    // slope is 0.16, and halfway through the value is already 0.98.
    const float slope = 2 * (to - from);
    return AnimationCurve{Keyframe(0, from, slope, slope), Keyframe(1, to, 0, 0)};
}
// Things leaving ease in: slow at first, gone quickly.
AnimationCurve EaseIn(float from, float to) {
    // The mirror image: fading from 1 to 0 has an end slope of -2, and halfway through the value
    // is still 0.75.
    const float slope = 2 * (to - from);
    return AnimationCurve{Keyframe(0, from, 0, 0), Keyframe(1, to, slope, slope)};
}

constexpr float kCardStartScale = 0.92f;

}  // namespace

std::shared_ptr<const Engine::AnimatorController> DialogAnimations(const std::string& cardPath, float openSeconds,
                                                                   float closeSeconds) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorLayer& layer = controller->AddLayer();

    Engine::AnimationClip hidden;
    // The tracks of this clip are constant, so its length does not affect the pose.
    hidden.length = 0.1f;
    hidden.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, AnimationCurve::Constant(0, 1, 0)));

    Engine::AnimationClip open;
    open.length = openSeconds;
    open.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, EaseOut(0, 1)));

    Engine::AnimationClip close;
    close.length = closeSeconds;
    close.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, EaseIn(1, 0)));

    // An empty path means there is no card, and the clips then only fade.
    if (!cardPath.empty()) {
        for (P axis : {P::ScaleX, P::ScaleY}) {
            hidden.tracks.push_back(AnimationTrack::Float(axis, AnimationCurve::Constant(0, 1, kCardStartScale), cardPath));
            open.tracks.push_back(AnimationTrack::Float(axis, EaseOut(kCardStartScale, 1), cardPath));
            // Holds the card at full size, so the close shows as a fade alone.
            close.tracks.push_back(AnimationTrack::Float(axis, AnimationCurve::Constant(0, 1, 1), cardPath));
        }
    }
    layer.AddState("Hidden", std::move(hidden));
    layer.AddState("Open", std::move(open));
    layer.AddState("Close", std::move(close));
    layer.defaultState = "Hidden";
    layer.AddAnyStateTransition("Open", Mivaro::Constants::AnimationName::Open);
    layer.AddAnyStateTransition("Close", Mivaro::Constants::AnimationName::Close);
    return controller;
}

}  // namespace Content
