/*
 * Checks the animator frame by frame: a test builds a controller of named states, hands it to an
 * Animator, runs frames of 0.25 s and then reads the state info and the pose written to the scene
 * objects. The shared clips drive the x scale, so one number shows which state is playing and how
 * far it has got. Triggers set between frames are acted on in a later frame, so the order of
 * SetTrigger, Step and the checks matters. Hashes and curves are tested first on their own,
 * without an application.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/HeadlessApp.h"

using namespace Engine;
using P = AnimationTrack::Property;

namespace {

// The curve runs over normalized time, 0 to 1, whatever the length: a 2 s clip from 0 to 1 has
// scale 0.5 after 1 s.
AnimationClip ScaleClip(float length, float from, float to, bool loop = false) {
    AnimationClip c;
    c.length = length;
    c.loop = loop;
    c.tracks.push_back(AnimationTrack::Float(P::ScaleX, AnimationCurve::Linear(0, from, 1, to)));
    return c;
}

// Idle (2 s, scale 0→1), Open (1 s, scale 1→2), Close (1 s, 2→0); "Open" and "Close" triggers.
std::shared_ptr<AnimatorController> DialogController(float fade = 0) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer& l = c->AddLayer();
    l.AddState("Idle", ScaleClip(2, 0, 1));
    l.AddState("Open", ScaleClip(1, 1, 2));
    l.AddState("Close", ScaleClip(1, 2, 0));
    // The third argument names the trigger and the last is the fade time; with 0 the switch
    // happens within a single frame.
    l.AddTransition("Idle", "Open", "Open", fade);
    l.AddTransition("Open", "Close", "Close", fade);
    return c;
}

class AnimatorTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        SetFrameTime(0.25f);  // exact in binary: times add up without drift
        object = GameObject::CreateUI("animated");
        animator = object->AddComponent<Animator>();
    }
    float ScaleX() const { return object->transform()->localScale().x; }
    // During a fade this still describes the state being left; the one being entered comes from
    // GetNextAnimatorStateInfo.
    AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST(AnimatorHash, IsStableFnv1aAndDistinguishesNames) {
    struct Case {
        const char* name;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"foobar", 0xbf9cf968u},
    };
    // The cast makes the comparison unsigned, as the expected values have their top bit set.
    for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash(c.name)), c.hash) << c.name;
    EXPECT_NE(Animator::StringToHash("Base Layer.Open"), Animator::StringToHash("Base Layer.Close"));
    // The hash covers the whole text given, so a state has two hashes, one for its short name and
    // one for its layer path.
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("Base Layer.Open"));
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndFlatOutside) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0);

    AnimationCurve one{Keyframe(0.5f, 7)};
    EXPECT_EQ(one.Evaluate(-3), 7);
    // With a single key there is nothing to interpolate, so its value holds on both sides.
    EXPECT_EQ(one.Evaluate(9), 7);

    // Linear tangents reproduce the straight line.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 7.5f, 1e-5f);
    EXPECT_EQ(line.Evaluate(-1), 0);
    EXPECT_EQ(line.Evaluate(5), 10);

    // Flat tangents: smoothstep, 3s² − 2s³.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // At s = 0.25 this is 3 × 0.0625 − 2 × 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);

    // Overshooting tangents leave the [0, 1] range in the middle (a "back" ease).
    AnimationCurve back{Keyframe(0, 0, 0, 0), Keyframe(1, 1, -3, 0)};
    // The third Keyframe argument is the incoming tangent. At s = 0.8 the value part gives 0.896
    // and the tangent −3 adds 0.384, so the curve reaches about 1.28.
    EXPECT_GT(back.Evaluate(0.8f), 1.0f);

    // Keys added out of order are kept sorted; a key at the same time replaces the old one.
    AnimationCurve c;
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    c.AddKey(1, 20);
    // Fatal on failure, because the lines below index both keys.
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c[0].time, 0);
    EXPECT_EQ(c[1].value, 20);

    // An infinite tangent holds the left key's value (a step).
    AnimationCurve step{Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)};
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    // The step ends exactly at the right key, whose own value already counts there.
    EXPECT_EQ(step.Evaluate(1), 5);
}

TEST_F(AnimatorTest, DefaultStateAdvancesNormalizedTimeAndAppliesItsClip) {
    animator->SetController(DialogController());
    Step(4);  // 1 s of a 2 s clip
    EXPECT_EQ(Info().fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_EQ(Info().shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_TRUE(Info().IsName("Base Layer.Idle"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(Info().length, 2);
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f);

    // A clip without loop keeps counting past 1 but holds its last pose.
    Step(8);
    // Twelve frames make 3 s, and 3 / 2 = 1.5: the count goes on while the pose stays clamped at
    // the last key.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 1.5f);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsConsumed) {
    animator->SetController(DialogController());
    Step();
    animator->SetTrigger("Close");  // no transition from Idle uses it: it waits
    animator->SetTrigger("Open");
    Step();
    EXPECT_TRUE(Info().IsName("Open"));
    // The frame that takes an instant transition leaves the new state at 0 and applies its first
    // pose; the state's own time starts with the next frame. "Close" is pending too, yet only one
    // transition is taken in this frame.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Open")));
    // The pending "Close" fires as soon as the state allows it.
    Step();
    EXPECT_TRUE(Info().IsName("Close"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Close")));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    animator->SetController(DialogController());
    // Set before the first frame, so no update has had a chance to consume it.
    animator->SetTrigger("Open");
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Open")));
    animator->ResetTrigger("Open");
    Step(3);
    EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, TransitionWithDurationCrossFades) {
    animator->SetController(DialogController(/*fade*/ 0.5f));
    Step(4);  // Idle at 0.5, scale 0.5
    animator->SetTrigger("Open");
    Step();   // Idle 0.625, fade starts
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Open"));
    Step();  // Idle 0.75 (0.75), Open 0.25 (1.25), half way
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);
    // Both clips go on running during the fade and their poses are mixed by its progress, 0.25 s
    // of 0.5 s, which gives 0.375 + 0.625 = 1.
    EXPECT_FLOAT_EQ(ScaleX(), 0.5f * 0.75f + 0.5f * 1.25f);
    Step();  // fade over: Open at 0.5
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Info().IsName("Open"));
    // The new state keeps the time it gathered while fading in, two frames of 0.25 s, and does not
    // start over when the fade ends.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
    // A hash of 0 stands for no state, here because no transition is running.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

TEST_F(AnimatorTest, LoopWrapsThePoseAndCountsLoops) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer().AddState("Spin", ScaleClip(1, 0, 4, /*loop*/ true));
    animator->SetController(c);
    Step(5);  // 1.25 s
    EXPECT_FLOAT_EQ(Info().normalizedTime, 1.25f);
    EXPECT_TRUE(Info().loop);
    // The pose uses the fraction 0.25 of the loop, and 0.25 × 4 = 1, while normalizedTime keeps
    // the whole count.
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    Step(3);  // exactly 2 loops: the end of a loop shows the last key
    EXPECT_FLOAT_EQ(Info().normalizedTime, 2);
    // A plain remainder would give 0 here and snap the scale back to the first key.
    EXPECT_FLOAT_EQ(ScaleX(), 4);
}

TEST_F(AnimatorTest, ExitTimeTransitionsFollowTheirSourceState) {
    auto c = DialogController();
    // The empty trigger name means no trigger is needed; the exit time set below is what makes
    // this transition wait.
    AnimatorTransition& back = c->layers[0].AddTransition("Open", "Idle", "");
    back.hasExitTime = true;
    back.exitTime = 1;
    animator->SetController(c);
    animator->SetTrigger("Open");
    // This frame enters Open at 0, so it takes four more to reach the exit time of 1: three leave
    // it at 0.75 and the fourth moves on to Idle.
    Step();
    ASSERT_TRUE(Info().IsName("Open"));
    Step(3);
    EXPECT_TRUE(Info().IsName("Open"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);
    Step();
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0);
}

TEST_F(AnimatorTest, AnyStateTransitionsAndSelfTransitions) {
    auto c = DialogController();
    c->layers[0].AddAnyStateTransition("Close", "Shut");
    // The reference is kept because the test changes this transition later, while the animator is
    // already using the controller.
    AnimatorTransition& reopen = c->layers[0].AddAnyStateTransition("Open", "Reopen");
    animator->SetController(c);

    animator->SetTrigger("Shut");
    Step();
    EXPECT_TRUE(Info().IsName("Close"));

    animator->SetTrigger("Reopen");
    // The first of these frames enters Open at 0 and the other two bring it to 0.5.
    Step(3);  // Open, 0.5 in
    ASSERT_TRUE(Info().IsName("Open"));
    animator->SetTrigger("Reopen");
    Step();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0) << "a self transition starts the state over";

    // The change works on the running animator, so the controller is shared with it and not
    // copied.
    reopen.canTransitionToSelf = false;
    Step(2);
    animator->SetTrigger("Reopen");
    Step();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);
    // A transition that is ruled out does not consume its trigger, so it stays pending; Open
    // simply runs on from 0.5 to 0.75.
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Reopen")));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndCancelsATransition) {
    animator->SetController(DialogController(/*fade*/ 1));
    Step();
    animator->SetTrigger("Open");
    Step();
    ASSERT_TRUE(animator->IsInTransition(0));

    struct Case {
        std::string state;
        int layer;
        float time;
        bool ok;
        const char* expect;
        float expectTime;
    };
    // The rows run in order on one animator, so each starts from the state the row before it left.
    // The two failing rows expect Open at 0, which shows that a refused Play changes nothing.
    // Reordering rows would change the expected values.
    const Case cases[] = {
        {"Close", 0, 0.5f, true, "Close", 0.5f},
        {"Base Layer.Idle", -1, 0.25f, true, "Idle", 0.25f},
        {"Idle", 0, Animator::kKeepTime, true, "Idle", 0.25f},  // already playing: keeps its time
        {"Open", 0, Animator::kKeepTime, true, "Open", 0},       // another state: from the start
        {"Missing", 0, 0, false, "Open", 0},
        {"Idle", 3, 0, false, "Open", 0},                       // no such layer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(animator->Play(c.state, c.layer, c.time), c.ok) << c.state;
        // The fade started above is still running when the first row plays, so that row is the one
        // that proves the cancelling.
        EXPECT_FALSE(animator->IsInTransition(0)) << c.state;
        EXPECT_TRUE(Info().IsName(c.expect)) << c.state;
        EXPECT_FLOAT_EQ(Info().normalizedTime, c.expectTime) << c.state;
    }
    // Play by hash, as game code keeps hashed names.
    EXPECT_TRUE(animator->Play(Animator::StringToHash("Close"), 0, 0));
    Step(2);
    EXPECT_TRUE(Info().IsName("Close"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    // Close goes from 2 to 0, so half way through the scale is 1.
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(AnimatorTest, SpeedAndUpdateMode) {
    animator->SetController(DialogController());
    Time::SetTimeScale(0);
    Step(2);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0) << "scaled time is stopped";
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    Step(2);
    // Two unscaled frames make 0.5 s of the 2 s clip, which is 0.25.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.25f);
    animator->speed = 2;
    Step(2);
    // At double speed the same two frames count as 1 s and add 0.5.
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, TracksReachChildrenAndEveryPropertyKind) {
    GameObject* panel = GameObject::CreateUI("Panel", object->transform());
    GameObject* title = GameObject::CreateUI("Title", panel->transform());
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = title->AddComponent<Image>();
    float custom = -1;

    AnimationClip clip;
    clip.length = 1;
    // The last argument is a path of child names below the animator's object; without it the track
    // drives that object itself.
    clip.tracks.push_back(AnimationTrack::Float(P::CanvasGroupAlpha, AnimationCurve::Linear(0, 0, 1, 1), "Panel"));
    clip.tracks.push_back(AnimationTrack::Float(P::AnchoredPositionY, AnimationCurve::Linear(0, 100, 1, 0), "Panel/Title"));
    clip.tracks.push_back(AnimationTrack::Float(P::RotationZ, AnimationCurve::Linear(0, 0, 1, 90)));
    clip.tracks.push_back(AnimationTrack::Colour({{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 1)}}, "Panel/Title"));
    clip.tracks.push_back(AnimationTrack::ActiveFlag({{0, false}, {0.75f, true}}, "Panel/Title"));
    // The callback writes to a local variable by reference, so no frame may run with this clip
    // after the test function returns.
    clip.tracks.push_back(AnimationTrack::Custom(AnimationCurve::Linear(0, 10, 1, 20), [&](float v) { custom = v; }));
    clip.tracks.push_back(AnimationTrack::Float(P::ScaleY, AnimationCurve::Linear(0, 0, 1, 1), "NoSuchChild"));
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer().AddState("Show", clip);
    animator->SetController(c);

    Step(2);  // t = 0.5
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(title->rectTransform()->anchoredPosition.y, 50);
    EXPECT_FLOAT_EQ(object->transform()->localRotationZ(), 45);
    // Each channel is blended on its own: red falls from 1 to 0.5 while blue rises from 0 to 0.5.
    // Title is inactive at this point, so tracks also reach inactive children.
    EXPECT_EQ(image->color, Color(0.5f, 0, 0.5f, 1));
    EXPECT_FALSE(title->activeSelf());
    EXPECT_FLOAT_EQ(custom, 15);
    Step();  // t = 0.75: the flag switches on at its key, with no blend
    EXPECT_TRUE(title->activeSelf());
    // The y scale keeps its default of 1, so a track whose path is not found does not fall back to
    // the animator's own object.
    EXPECT_FLOAT_EQ(object->transform()->localScale().y, 1) << "a missing target is skipped";
}

TEST_F(AnimatorTest, StatesStartOverOnReactivationUnlessKept) {
    animator->SetController(DialogController());
    animator->SetTrigger("Open");
    Step(3);
    ASSERT_TRUE(Info().IsName("Open"));
    object->SetActive(false);
    object->SetActive(true);
    // Checked without a Step: the reset to the default state is visible as soon as the object has
    // been switched off and on.
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0);

    animator->keepAnimatorStateOnDisable = true;
    // Half way through Close differs from the default state in both name and time, so a reset
    // could not go unnoticed.
    animator->Play("Close", 0, 0.5f);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(Info().IsName("Close"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, WithoutControllerNothingHappens) {
    Step(3);
    EXPECT_EQ(Info().fullPathHash, 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    // Without a controller there are no layers to search, so Play reports failure and the state
    // info stays at its zero hash.
    EXPECT_FALSE(animator->Play("Idle"));
    EXPECT_EQ(animator->layerCount(), 0);
}
