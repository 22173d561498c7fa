/*
 * Checks UIAnimation by stepping a headless app in quarter-second frames and comparing the
 * animated property with hand-worked values. Most tests make an animation with a static helper or
 * AddComponent, set its options, call Play and then Step, so a duration of 1 is four frames and
 * Step(2) lands halfway. Animations from the helpers remove themselves when a run without a loop
 * ends, so a raw pointer to one must not be used after that frame; a Ref or the component count
 * shows the removal. The easing test needs no app, because it calls the evaluation function
 * directly.
 */
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/Image.h"
#include "engine/Accessibility.h"
#include "screens/UIAnimation.h"

using namespace Engine;
using Quarnell::UIAnimation;

namespace {

// Gives each test one UI object under the canvas as the target. Animations are components of that
// object, so counting its components shows whether one was kept, reused or removed.
class UIAnimationTest : public ScreensTest {
protected:
    // The base SetUp has to run first: canvas() dereferences the canvas object that it creates.
    void SetUp() override {
        ScreensTest::SetUp();
        object = GameObject::CreateUI("moving", canvas());
        rect = object->rectTransform();
    }
    // Counts attached animations whether they play, wait or are stopped, which separates a removed
    // animation from one that is merely idle.
    size_t AnimationCount() const { return object->GetComponents<UIAnimation>().size(); }

    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
};

}  // namespace

TEST(UIAnimationEase, StylesAtStartMiddleAndEnd) {
    const AnimationCurve curve{Keyframe(0, 0, 0, 1.6f), Keyframe(0.5f, 0.8f, 1.6f, 0.4f), Keyframe(1, 1, 0.4f, 0)};
    struct Case {
        UIAnimation::Style style;
        float at0, at05, at1;
    };
    // At half time the cubic ease in gives 0.5³ = 0.125 and the ease out mirrors it, 1 − 0.5³ =
    // 0.875. Custom gives 0.8 because the curve has a key exactly at 0.5, so the tangents don't
    // affect these three samples.
    const Case cases[] = {
        {UIAnimation::Style::Linear, 0, 0.5f, 1},
        {UIAnimation::Style::EaseIn, 0, 0.125f, 1},
        {UIAnimation::Style::EaseOut, 0, 0.875f, 1},
        {UIAnimation::Style::Custom, 0, 0.8f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UIAnimation::Evaluate(c.style, 0, curve), c.at0) << int(c.style);
        EXPECT_FLOAT_EQ(UIAnimation::Evaluate(c.style, 0.5f, curve), c.at05) << int(c.style);
        EXPECT_FLOAT_EQ(UIAnimation::Evaluate(c.style, 1, curve), c.at1) << int(c.style);
    }
    // Custom without keys falls back to linear rather than freezing the property at its start.
    EXPECT_FLOAT_EQ(UIAnimation::Evaluate(UIAnimation::Style::Custom, 0.25f, AnimationCurve{}), 0.25f);
}

TEST_F(UIAnimationTest, EachStyleMovesThePropertyOverTheDuration) {
    struct Case {
        UIAnimation::Style style;
        float at05;
    };
    const Case cases[] = {
        {UIAnimation::Style::Linear, 50},
        {UIAnimation::Style::EaseIn, 12.5f},
        {UIAnimation::Style::EaseOut, 87.5f},
        {UIAnimation::Style::Custom, 25},  // a curve of t²-like shape through (0.5, 0.25)
    };
    // Each case has to run to its end before the next: PositionX would otherwise hand back the
    // animation still running on this property, with its old settings.
    for (const Case& c : cases) {
        UIAnimation* a = UIAnimation::PositionX(rect, 0, 100, 1);
        ASSERT_NE(a, nullptr);
        // The Ref reports the component's removal after the run, when the raw pointer can no
        // longer be used.
        Ref<UIAnimation> ref(a);
        a->style = c.style;
        // Every case gets the curve, though only Custom may use it: Linear must still read 50 at
        // half time, not the curve's 25.
        a->animationCurve = AnimationCurve{Keyframe(0, 0, 0, 0), Keyframe(0.5f, 0.25f, 1, 1), Keyframe(1, 1, 2, 2)};
        a->startOnFirstFrame = true;
        // A value outside the 0 to 100 range, so reading 0 straight after Play proves that
        // startOnFirstFrame wrote the start value before any frame ran.
        rect->anchoredPosition.x = -7;
        a->Play();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0) << int(c.style);
        Step(2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.at05) << int(c.style);
        EXPECT_TRUE(a->IsPlaying());
        Step(2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100) << int(c.style);
        // The finished animation is removed at the end of its frame.
        EXPECT_FALSE(ref);
        EXPECT_EQ(AnimationCount(), 0u);
    }
}

TEST_F(UIAnimationTest, EveryPropertyType) {
    auto* image = object->AddComponent<Image>();
    struct Case {
        UIAnimation::Type type;
        std::function<float()> read;
    };
    // The readers fetch the value at each call. Alpha depends on this, since the object has no
    // CanvasGroup until its animation plays.
    const Case cases[] = {
        {UIAnimation::Type::PositionX, [&] { return rect->anchoredPosition.x; }},
        {UIAnimation::Type::PositionY, [&] { return rect->anchoredPosition.y; }},
        {UIAnimation::Type::ScaleX, [&] { return rect->localScale().x; }},
        {UIAnimation::Type::ScaleY, [&] { return rect->localScale().y; }},
        {UIAnimation::Type::RotationZ, [&] { return rect->localRotationZ(); }},
        {UIAnimation::Type::Width, [&] { return rect->sizeDelta.x; }},
        {UIAnimation::Type::Height, [&] { return rect->sizeDelta.y; }},
        {UIAnimation::Type::Alpha, [&] { return object->GetComponent<CanvasGroup>()->alpha; }},
    };
    // Two frames of a one-second run from 10 to 30 give 20. The three further frames go past the
    // end, so each animation is gone before the next type starts.
    for (const Case& c : cases) {
        UIAnimation* a = UIAnimation::CreateAnimation(c.type, object, false, 10, 30, 1);
        a->Play();
        Step(2);
        EXPECT_FLOAT_EQ(c.read(), 20) << int(c.type);
        Step(3);
    }
    // All four channels are blended, alpha included: halfway between (1, 0, 0, 1) and (0, 0, 1, 0)
    // is (0.5, 0, 0.5, 0.5).
    UIAnimation* color = UIAnimation::Color(image, Color(1, 0, 0, 1), Color(0, 0, 1, 0), 1);
    color->Play();
    Step(2);
    EXPECT_EQ(image->color, Color(0.5f, 0, 0.5f, 0.5f));
}

TEST_F(UIAnimationTest, ZeroDurationEndsOnTheFirstFrame) {
    int finished = 0;
    GameObject* finishedWith = nullptr;
    // With no duration there is no fraction of time to ease by; the end value and the finish
    // action must still arrive, but in the first frame rather than inside Play.
    UIAnimation* a = UIAnimation::ScaleX(rect, 0, 3, 0);
    a->OnAnimationFinished = [&](GameObject* g) {
        ++finished;
        finishedWith = g;
    };
    a->Play();
    EXPECT_FLOAT_EQ(rect->localScale().x, 1) << "nothing moves before the first frame";
    Step();
    EXPECT_FLOAT_EQ(rect->localScale().x, 3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedWith, object);
    // Further frames show that the finish action is not repeated.
    Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AnimationCount(), 0u);
    EXPECT_FALSE(object->IsDestroyed()) << "the animated object stays";
}

TEST_F(UIAnimationTest, StartDelayWaitsScaledTime) {
    struct Case {
        bool startOnFirstFrame;
        float duringDelay;
    };
    // With startOnFirstFrame the start value 0 shows throughout the delay; without it the property
    // keeps its earlier 55 until the run itself begins.
    for (const Case& c : {Case{true, 0}, Case{false, 55}}) {
        rect->anchoredPosition.y = 55;
        UIAnimation* a = UIAnimation::PositionY(rect, 0, 100, 1);
        a->startDelay = 0.5f;
        a->startOnFirstFrame = c.startOnFirstFrame;
        a->Play();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, c.duringDelay);
        EXPECT_FALSE(a->IsPlaying()) << "waiting, not playing";
        Time::SetTimeScale(0);
        Step(4);  // stopped game time does not count
        EXPECT_FALSE(a->IsPlaying());
        Time::SetTimeScale(1);
        Step(2);  // the delay ends in the routine tick, after the animation's update
        EXPECT_TRUE(a->IsPlaying());
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, c.duringDelay);
        // The run's time counts from the end of the delay, so two frames give 50.
        Step(2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50);
        // The run needs two more frames; the third is spare. The next case then gets a new
        // animation instead of reusing this one.
        Step(3);
    }
}

TEST_F(UIAnimationTest, ReverseLoopGoesBackAndForthWithoutFinishing) {
    int finished = 0;
    UIAnimation* a = UIAnimation::PositionX(rect, 0, 10, 1);
    a->loopType = UIAnimation::LoopType::Reverse;
    a->OnAnimationFinished = [&](GameObject*) { ++finished; };
    a->Play();
    // One pass is four frames of 2.5 each: 10 at frame 4, back to 0 at frame 8, 10 again at frame
    // 12. The end values appear once per turn, with no extra frame spent there.
    const float expected[] = {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 7.5f};
    for (float e : expected) {
        Step();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, e);
    }
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(AnimationCount(), 1u);
    a->Stop();
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 7.5f) << "a stopped animation leaves the value where it was";
}

TEST_F(UIAnimationTest, RepeatLoopStartsOverAndAppliesTheDelayEachTime) {
    UIAnimation* a = UIAnimation::PositionX(rect, 0, 10, 0.5f);
    a->loopType = UIAnimation::LoopType::Repeat;
    a->startDelay = 0.25f;
    // The delay takes one frame and the run two. Frame 4 is the second delay, during which the end
    // value 10 stays; the next frame already shows 5, so the return to 0 is never seen.
    a->Play();
    // delay, run (2 frames), delay, run...
    const float expected[] = {0, 5, 10, 10, 5, 10};
    for (float e : expected) {
        Step();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, e);
    }
}

TEST_F(UIAnimationTest, UseCurrentFromStartsAtTheCurrentValue) {
    rect->anchoredPosition.x = 40;
    // This overload takes only the target and the duration. The start is read from the property,
    // so halfway from 40 to 80 is 60.
    UIAnimation* a = UIAnimation::PositionX(rect, 80, 1);
    EXPECT_TRUE(a->useCurrentFrom);
    a->Play();
    EXPECT_FLOAT_EQ(a->fromValue, 40);
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 60);

    auto* image = object->AddComponent<Image>();
    image->color = Color(0, 0, 0, 1);
    UIAnimation* c = UIAnimation::Color(image, Color(1, 1, 1, 1), 1);
    c->Play();
    EXPECT_EQ(c->fromColor, Color(0, 0, 0, 1));
}

TEST_F(UIAnimationTest, ASecondCallOnTheSamePropertyReusesTheRunningAnimation) {
    int firstFinished = 0;
    UIAnimation* first = UIAnimation::PositionX(rect, 0, 100, 1);
    Ref<UIAnimation> old(first);
    first->style = UIAnimation::Style::EaseIn;
    first->OnAnimationFinished = [&](GameObject*) { ++firstFinished; };
    first->Play();
    Step();
    UIAnimation* second = UIAnimation::PositionX(rect, 200, 300, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(AnimationCount(), 1u);
    EXPECT_EQ(second->style, UIAnimation::Style::EaseIn) << "what the new caller does not set stays";
    // The reused animation still has EaseIn, which would give 212.5 at half time instead of the
    // 250 expected below.
    second->style = UIAnimation::Style::Linear;
    second->Play();
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 250) << "the second call's values win";
    Step(2);
    EXPECT_EQ(firstFinished, 1) << "the kept finish action runs once, at the end of the restarted run";
    Step();
    EXPECT_FALSE(old);
    UIAnimation* third = UIAnimation::PositionX(rect, 0, 1, 1);
    // Compares ids rather than pointers, since a new component may be given the address of one
    // already freed. The defaults checked next show that nothing carries over from a finished
    // animation.
    EXPECT_NE(third->Id(), old.Id());
    EXPECT_EQ(AnimationCount(), 1u);
    EXPECT_EQ(third->style, UIAnimation::Style::Linear);
    EXPECT_FALSE(third->OnAnimationFinished);
}

// Restarted with a delay, a running animation waits: its old run does not go on meanwhile (with
// the new values) and end before the new run has begun.
TEST_F(UIAnimationTest, ARestartWithADelayWaitsBeforeTheNewRun) {
    int finished = 0;
    UIAnimation* first = UIAnimation::PositionX(rect, 0, 100, 1);
    first->OnAnimationFinished = [&](GameObject*) { ++finished; };
    first->Play();
    Step(2);
    ASSERT_FLOAT_EQ(rect->anchoredPosition.x, 50);

    UIAnimation* second = UIAnimation::PositionX(rect, 200, 300, 1);
    ASSERT_EQ(second, first);
    second->startDelay = 0.5f;
    second->Play();
    EXPECT_FALSE(second->IsPlaying()) << "waiting, not playing";
    // The old run had exactly these two frames left. Had it gone on, it would have ended here and
    // called the finish action, so 50 and a count of 0 rule that out.
    Step(2);  // the delay: nothing moves
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(AnimationCount(), 1u);
    EXPECT_TRUE(second->IsPlaying());
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 250);
    EXPECT_EQ(finished, 0);
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 300);
    EXPECT_EQ(finished, 1);
}

TEST_F(UIAnimationTest, AlphaAddsAGroupThatLetsTouchesThroughAndRemovesIt) {
    ASSERT_EQ(object->GetComponent<CanvasGroup>(), nullptr);
    // The animation supplies the CanvasGroup it needs and records that in canvasGroupAdded, which
    // decides whether the group is removed at the end. The group pointer below is therefore
    // invalid once the run is over.
    UIAnimation* a = UIAnimation::Alpha(object, 1, 0, 0.5f);
    a->Play();
    auto* group = object->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(a->canvasGroupAdded);
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    Step(2);
    EXPECT_EQ(object->GetComponent<CanvasGroup>(), nullptr);

    // A group that was there before stays.
    auto* own = object->AddComponent<CanvasGroup>();
    // The start comes from the existing group, whose alpha is 1. The run lasts one frame, and the
    // group must outlive it with blocksRaycasts unchanged.
    UIAnimation* b = UIAnimation::Alpha(object, 0, 0.25f);
    b->Play();
    EXPECT_FALSE(b->canvasGroupAdded);
    EXPECT_FLOAT_EQ(b->fromValue, 1);
    Step(2);
    EXPECT_EQ(object->GetComponent<CanvasGroup>(), own);
    EXPECT_FLOAT_EQ(own->alpha, 0);
    EXPECT_TRUE(own->blocksRaycasts);
}

TEST_F(UIAnimationTest, ColorWithoutGraphicDoesNotPlay) {
    int finished = 0;
    // The object has no Image here. The zero duration would finish on the first frame if the
    // animation started at all, so a count of 0 after three frames proves that Play did nothing.
    UIAnimation* a = UIAnimation::CreateColorAnimation(object, false, Color::White(), Color::Black(), 0);
    a->OnAnimationFinished = [&](GameObject*) { ++finished; };
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    Step(3);
    EXPECT_EQ(finished, 0);
    // Helpers given no target return none.
    EXPECT_EQ(UIAnimation::Color(nullptr, Color::Black(), 1), nullptr);
    EXPECT_EQ(UIAnimation::PositionX(nullptr, 1, 1), nullptr);
    // A position animation on a plain (non-UI) object has no rectangle to move.
    GameObject* plain = GameObject::Create("plain");
    UIAnimation* p = UIAnimation::CreateAnimation(UIAnimation::Type::PositionX, plain, false, 0, 1, 1);
    p->Play();
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(UIAnimationTest, GroupOperationsById) {
    auto* a = object->AddComponent<UIAnimation>();
    a->id = "pulse";
    a->type = UIAnimation::Type::ScaleX;
    a->fromValue = 1;
    a->toValue = 2;
    a->duration = 1;
    auto* b = object->AddComponent<UIAnimation>();
    b->id = "pulse";
    b->type = UIAnimation::Type::Alpha;
    b->fromValue = 0;
    b->toValue = 1;
    b->duration = 1;
    auto* c = object->AddComponent<UIAnimation>();
    c->id = "other";
    c->type = UIAnimation::Type::ScaleX;

    // Both a and c animate ScaleX; the lookup returns the one added first.
    EXPECT_EQ(UIAnimation::GetAnimation(object, UIAnimation::Type::ScaleX), a);
    EXPECT_EQ(UIAnimation::GetAnimation(object, UIAnimation::Type::Height), nullptr);
    EXPECT_EQ(UIAnimation::GetAnimationsById(object, "pulse"), (std::vector<UIAnimation*>{a, b}));

    UIAnimation::PlayAllById(object, "pulse");
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FALSE(c->IsPlaying());
    Step(2);
    UIAnimation::StopAllById(object, "pulse");
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    // One more frame would bring the scale to 1.75 if a were still running; it stays at 1.5,
    // halfway from 1 to 2.
    Step();
    EXPECT_FLOAT_EQ(rect->localScale().x, 1.5f);

    UIAnimation::DestroyAllAnimations(object);
    // The components are marked destroyed at once but leave the object's list only after a frame,
    // hence the Step before counting.
    EXPECT_TRUE(a->isDestroyed && b->isDestroyed && c->isDestroyed);
    Step();
    EXPECT_EQ(AnimationCount(), 0u);
    EXPECT_EQ(object->GetComponent<CanvasGroup>(), nullptr) << "the group the alpha animation added goes too";
}

TEST_F(UIAnimationTest, PlayOnStartAndKeptComponentsOfTheScene) {
    auto* a = object->AddComponent<UIAnimation>();
    a->type = UIAnimation::Type::RotationZ;
    a->toValue = 90;
    a->duration = 0.5f;
    a->playOnStart = true;
    EXPECT_FALSE(a->IsPlaying());
    // playOnStart begins within the first frame, and that frame already counts: a quarter of the
    // half second is half of 90 degrees.
    Step();
    EXPECT_FLOAT_EQ(rect->localRotationZ(), 45);
    Step(3);
    EXPECT_FLOAT_EQ(rect->localRotationZ(), 90);
    EXPECT_EQ(AnimationCount(), 1u) << "destroyOnFinish is off for scene-placed animations";
    a->Play();  // plays again from its values
    Step();
    EXPECT_FLOAT_EQ(rect->localRotationZ(), 45);
}

TEST_F(UIAnimationTest, StopDuringTheDelayCancelsTheRun) {
    UIAnimation* a = UIAnimation::PositionX(rect, 0, 10, 0.25f);
    a->startDelay = 0.5f;
    a->Play();
    Step();
    a->Stop();
    // Only 0.25 s of delay and 0.25 s of run were left, so four frames would have reached 10 if
    // Stop had not cancelled the pending start.
    Step(4);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);
}

TEST_F(UIAnimationTest, DestroyingTheObjectDuringTheDelayIsSafe) {
    int finished = 0;
    UIAnimation* a = UIAnimation::PositionX(rect, 0, 10, 0.25f);
    a->startDelay = 0.5f;
    a->OnAnimationFinished = [&](GameObject*) { ++finished; };
    a->Play();
    Step();
    Engine::Destroy(object);
    // These frames cover the rest of the delay and the whole run, so a start that outlived its
    // object would show up in the finish count.
    Step(4);
    EXPECT_EQ(finished, 0);
}

TEST_F(UIAnimationTest, PausedWhileInactiveAndResumesWhenActive) {
    UIAnimation* a = UIAnimation::PositionX(rect, 0, 100, 1);
    a->Play();
    Step();
    object->SetActive(false);
    // Three active frames would complete the run. The value stays at 25 and the next active frame
    // gives 50, so time spent inactive is not made up.
    Step(4);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 25);
    object->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50);
}

// Reduced motion: what moves, scales or turns takes its end value on its first frame (its finish
// action still runs), a moving loop rests where it starts, and fades keep their time.
TEST_F(UIAnimationTest, WithReducedMotionMovesEndAtOnceLoopsRestAndFadesKeepTheirTime) {
    // The setting is static and belongs to no object of this test, so it is switched off again in
    // the last line.
    Engine::Accessibility::SetReducedMotion(true);
    int finished = 0;
    UIAnimation* move = UIAnimation::PositionX(rect, 0, 300, 1.0f);
    move->OnAnimationFinished = [&](GameObject*) { ++finished; };
    move->Play();
    // At normal speed a single frame would only reach 75.
    Step();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 300);
    EXPECT_EQ(finished, 1);

    UIAnimation* pulse = UIAnimation::ScaleY(rect, 1, 1.2f, 0.3f);
    pulse->loopType = UIAnimation::LoopType::Reverse;
    pulse->Play();
    // Five frames outlast the 0.3 s pass, so a pulse that still moved would leave 1 in at least
    // one of them.
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_FLOAT_EQ(rect->localScale().y, 1) << "frame " << i;
    }

    auto* image = object->AddComponent<Image>();
    image->color = Color::White();
    UIAnimation* fade = UIAnimation::Color(image, Color::White().WithAlpha(0), 0.5f);
    fade->Play();
    // Half of the fade's time has passed. Ending at once, as the move did, would have left alpha
    // at 0.
    Step();
    EXPECT_GT(image->color.a, 0.1f) << "a fade is no movement: it takes its time";
    Engine::Accessibility::SetReducedMotion(false);
}
