/*
 * Checks a letter wheel: where a level's letters are placed and how large they are, which of them
 * a touch picks, the line drawn through the selection, and shuffles. Which letter takes which
 * circle point is left open, so arrangements are compared as permutations, and tests that need
 * exact places set them by hand or read them back first. Gestures reach the wheel either as events
 * passed straight to its handlers, whose effect is read at once, or through Down, Move and Up
 * followed by a Step. Results come from the wheel's own state and from two recordings: updates,
 * the selection as it grew, and words, what a release handed on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "test_wheel_fixture.h"
#include "engine/ui/Image.h"

using Engine::Vector2;
using Pelloran::LetterWheel;
using Pelloran::ScaleInfo;

namespace {

// Whether `got` is an arrangement of exactly the points of `want`.
::testing::AssertionResult IsPermutationOf(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
    // Equal sizes make the one-way search below enough: if all points found a partner of their
    // own, none of the wanted points is left over.
    if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " points, not " << want.size();
    // A wanted point can be taken only once, so two letters stacked on the same circle point fail
    // even though both are near a valid one.
    std::vector<bool> used(want.size(), false);
    for (size_t i = 0; i < got.size(); ++i) {
        bool found = false;
        // Taking the first free match is enough because the tolerance is tiny beside the spacing:
        // seven letters on a radius of 280 are about 243 apart.
        for (size_t j = 0; j < want.size() && !found; ++j) {
            if (!used[j] && Vector2::Distance(got[i], want[j]) < 1e-2f) used[j] = found = true;
        }
        if (!found) return ::testing::AssertionFailure() << "point " << i << " (" << got[i].x << ", " << got[i].y << ") is no free circle point";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
    // Compares index by index, so two letters that swapped places count as a difference, which the
    // permutation check above would accept. The size check also keeps want[i] in range.
    if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " points, not " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (Vector2::Distance(got[i], want[i]) > 1e-3f)
            return ::testing::AssertionFailure() << "point " << i << " is (" << got[i].x << ", " << got[i].y << "), not ("
                                                 << want[i].x << ", " << want[i].y << ")";
    return ::testing::AssertionSuccess();
}

Engine::PointerEventData At(Vector2 canvas, int pointerId = 0) {
    Engine::PointerEventData d;
    d.pointerId = pointerId;
    // The press position equals the current one in drag and release events too, so an event built
    // here does not tell where the gesture began.
    d.position = d.pressPosition = canvas;
    return d;
}

}  // namespace

TEST_F(WheelTest, SevenPositionsRunCounterClockwiseFromTheTopOnHalfTheSmallerSide) {
    // Unequal sides show which one sets the radius: half of 400 gives 200, where the width would
    // give 280.
    wheel->rectTransform()->sizeDelta = {560, 400};
    const std::vector<Vector2> p = wheel->GetLetterPositions(7);
    const float degrees[] = {0, 51.428571f, 102.857143f, 154.285714f, 205.714286f, 257.142857f, 308.571429f};
    ASSERT_EQ(p.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        const float a = degrees[i] * std::numbers::pi_v<float> / 180;
        // The sine is negated because the circle runs to the left from the top. Point 1, at 51.43
        // degrees, is at about (-156.4, 124.7).
        EXPECT_NEAR(p[i].x, -200 * std::sin(a), 1e-3f) << i;
        EXPECT_NEAR(p[i].y, 200 * std::cos(a), 1e-3f) << i;
        EXPECT_NEAR(p[i].Magnitude(), 200, 1e-3f) << i;
    }
    EXPECT_TRUE(wheel->GetLetterPositions(0).empty());
}

TEST_F(WheelTest, SetupBuildsTheLettersOfTheLevelInOrderOnTheCircle) {
    const Engine::Color task = Engine::Color::Hex("#8E44AD");
    wheel->Setup(MakeLevel("abcdefg", task));
    // The seven-letter row: a 560 square, letters at 0.85.
    EXPECT_EQ(wheel->rectTransform()->size(), (Vector2{560, 560}));
    ASSERT_EQ(wheel->letterUIs.size(), 7u);
    const std::string letters = "abcdefg";
    for (size_t i = 0; i < 7; ++i) {
        Pelloran::LetterUI* l = Letter(i);
        // letterUIs keeps the level's order whatever the arrangement, so an index names a letter
        // of the word and not a point on the circle.
        EXPECT_EQ(l->Letter(), letters.substr(i, 1));
        EXPECT_EQ(l->transform()->localScale(), (Engine::Vector3{0.85f, 0.85f, 1}));
        EXPECT_EQ(l->letterText->color, wheel->normalTextColor);
        EXPECT_EQ(l->selectedIndicator->color, task);
        EXPECT_FALSE(l->IsIndicatorVisible());
        EXPECT_EQ(l->transform()->parent(), wheel->transform());
    }
    EXPECT_EQ(wheel->uiLine->color, task);
    EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(7)));

    // The next level reuses the pooled letters and leaves the rest idle in the container.
    wheel->Setup(MakeLevel("xyz", task));
    ASSERT_EQ(wheel->letterUIs.size(), 3u);
    EXPECT_EQ(Letter(2)->Letter(), "z");
    // The pool started with three letters and grew to seven for the first level. It still counts
    // seven with three in use, so Count includes the idle ones.
    EXPECT_EQ(wheel->letterUIPool.Count(), 7u);
    EXPECT_EQ(wheel->rectTransform()->size(), (Vector2{440, 440}));
    EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(3)));
}

TEST_F(WheelTest, InitializeFillsAPoolContainerUnderTheWheel) {
    Engine::Transform* container = wheel->transform()->Find("pool_container");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->childCount(), 3u);
    for (size_t i = 0; i < container->childCount(); ++i) {
        // Idle letters must be inactive, or they would show on the wheel before a level uses them.
        EXPECT_FALSE(container->GetChild(i)->gameObject()->activeSelf());
        EXPECT_NE(container->GetChild(i)->gameObject()->GetComponent<Pelloran::LetterUI>(), nullptr);
    }
    wheel->Initialize();  // a second call makes no second pool
    EXPECT_EQ(wheel->letterUIPool.Count(), 3u);
}

TEST_F(WheelTest, ScaleInfoIsTheMatchingRowElseTheLastElseNone) {
    struct Case {
        std::vector<ScaleInfo> table;
        int count;
        bool found;
        float scale;
    };
    // A row holds the letter count, the letter scale and the side of the wheel's square.
    const std::vector<ScaleInfo> rows = {{3, 1.2f, 400}, {4, 1.1f, 450}, {5, 1.0f, 500}};
    const Case cases[] = {
        {rows, 4, true, 1.1f},
        {rows, 3, true, 1.2f},
        {rows, 9, true, 1.0f},  // missing: the last row
        {rows, 1, true, 1.0f},
        {{{4, 0.5f, 10}, {4, 0.7f, 20}, {6, 0.9f, 30}}, 4, true, 0.5f},  // the first match wins
        {{}, 4, false, 0},
    };
    // Counts 9 and 1 both get the last row's 1.0. For 1 the nearest row would be the one for three
    // letters with 1.2, so the fallback goes by place in the table and not by closeness.
    for (const Case& c : cases) {
        wheel->scaleInfos = c.table;
        const auto row = wheel->GetScaleInfo(c.count);
        // Has to stop the test on a mismatch, because the row is dereferenced below.
        ASSERT_EQ(row.has_value(), c.found) << c.count;
        if (c.found) {
            EXPECT_FLOAT_EQ(row->letterScale, c.scale) << c.count;
        }
    }

    // Without a table the wheel keeps its size and the letters their natural scale.
    wheel->scaleInfos.clear();
    wheel->rectTransform()->sizeDelta = {300, 500};
    wheel->Setup(MakeLevel("abcd"));
    EXPECT_EQ(wheel->rectTransform()->size(), (Vector2{300, 500}));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Letter(i)->transform()->localScale(), Engine::Vector3::One());
    EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(4)));
    // Half of the smaller side, 300, which is the size the wheel kept.
    EXPECT_NEAR(Local(0).Magnitude(), 150, 1e-3f);
}

TEST_F(WheelTest, ALetterIsHitWithinTheThresholdInclusive) {
    wheel->Setup(MakeLevel("abc"));
    ASSERT_FLOAT_EQ(wheel->selectThreshold, 90);
    // Fixed places replace the arrangement Setup chose. The other two letters are more than 300
    // units from this one, so the probes around it can only hit "a".
    Letter(0)->rect()->anchoredPosition = {0, 220};
    Letter(1)->rect()->anchoredPosition = {-200, -100};
    Letter(2)->rect()->anchoredPosition = {200, -100};
    struct Case {
        Vector2 offset;
        bool hit;
    };
    // (54, 72) is a 3-4-5 triangle: 2916 + 5184 = 8100, exactly 90 squared. (64, 64) gives 8192
    // and just misses, though a test of x and y separately would accept it, so the touch area is a
    // circle.
    const Case cases[] = {
        {{0, 0}, true},      {{90, 0}, true},     {{0, -90}, true},   {{54, 72}, true},  // exactly 90 away
        {{90.01f, 0}, false}, {{64, 64}, false},  {{0, 150}, false},
    };
    for (const Case& c : cases) {
        // The selection only grows during updates, so a hit from the previous case would still be
        // there without this.
        wheel->ClearSelectedLetters();
        wheel->UpdateSelectedLetters(Vector2{0, 220} + c.offset);
        EXPECT_EQ(Selected(), c.hit ? std::vector<std::string>{"a"} : std::vector<std::string>{})
            << c.offset.x << ", " << c.offset.y;
    }
    // Through a press, from a canvas point.
    wheel->ClearSelectedLetters();
    auto down = At(CanvasAt({54, 220 + 72}));
    wheel->OnPointerDown(down);
    EXPECT_EQ(wheel->state, LetterWheel::State::Selecting);
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
}

TEST_F(WheelTest, OneTouchNearTwoLettersTakesBothInLevelOrder) {
    wheel->Setup(MakeLevel("abc"));
    Letter(0)->rect()->anchoredPosition = {60, 0};
    Letter(1)->rect()->anchoredPosition = {0, 200};
    Letter(2)->rect()->anchoredPosition = {-60, 0};
    // The touch is 60 units from "a" and "c" and 200 from "b", so two letters are inside the
    // threshold of 90. Both join in one call, in the order of letterUIs, and the update is raised
    // per letter, not per touch.
    wheel->UpdateSelectedLetters({0, 0});
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "ac"}));
}

TEST_F(WheelTest, DraggingBackOverALetterKeepsTheSelectionAndReleaseHandsOnTheWord) {
    wheel->Setup(MakeLevel("abc"));
    const Vector2 a = CanvasOf(0), b = CanvasOf(1);
    Down(a);
    Step();
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    // The three letters are about 381 apart on a radius of 220, so the midpoint is some 190 from
    // both ends and picks nothing on the way.
    Move((a + b) * 0.5f);
    Step();
    Move(b);
    Step();
    Move((a + b) * 0.5f);
    Step();
    Move(a);
    Step();
    // Coming back to "a" neither removes "b" nor adds "a" a second time.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Letter(0)->IsIndicatorVisible());
    EXPECT_EQ(Letter(0)->letterText->color, wheel->selectedTextColor);
    EXPECT_FALSE(Letter(2)->IsIndicatorVisible());
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "ab"}));
    EXPECT_TRUE(words.empty());

    // The finger lifts over "a", yet the word is "ab": the release hands on the collected
    // selection, not the letter under the finger.
    Up(a);
    Step();
    EXPECT_EQ(words, std::vector<std::string>{"ab"});
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "ab"}));  // none on release
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Letter(i)->IsIndicatorVisible());
        EXPECT_EQ(Letter(i)->letterText->color, wheel->normalTextColor);
    }
}

TEST_F(WheelTest, AReleaseWithoutALetterHandsOnNoWord) {
    wheel->Setup(MakeLevel("abcde"));
    const Vector2 centre = CanvasAt({0, 0});
    Down(centre);
    Step();
    // A press starts selecting even when it hits no letter, so the release has to cope with an
    // empty selection and still return to Idle.
    EXPECT_EQ(wheel->state, LetterWheel::State::Selecting);
    Move(centre + Vector2{40, 30});
    Step();
    Up(centre + Vector2{40, 30});
    Step();
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
}

TEST_F(WheelTest, TheLineJoinsTheSelectionAndRunsOnToAFarFinger) {
    wheel->Setup(MakeLevel("abc"));
    const Vector2 a = Local(0), b = Local(1);
    auto expectLine = [&](std::vector<Vector2> want, const char* what) {
        const auto& got = wheel->uiLine->LinePoints();
        // Inside a lambda this assertion leaves only the lambda: the points are not indexed on a
        // size mismatch, but the test goes on to its next stage.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " " << i;
        }
    };
    auto down = At(CanvasAt(a));
    wheel->OnPointerDown(down);
    expectLine({a}, "pressed on a");
    auto drag = At(CanvasAt(b));
    wheel->OnDrag(drag);
    expectLine({a, b}, "on b");
    // 80 units from b is inside the threshold of 90, where the finger still counts as on the
    // letter and the line gets no tail.
    const Vector2 near = b + (Vector2{0, 0} - b).Normalized() * 80;  // inside the threshold of b
    drag = At(CanvasAt(near));
    wheel->OnDrag(drag);
    expectLine({a, b}, "near b");
    // The centre is 220 from b, so a tail appears. It lies behind the direction of travel from a
    // to b, where the tail runs straight, hence one extra point and not a sampled bend.
    drag = At(CanvasAt({0, 0}));
    wheel->OnDrag(drag);
    expectLine({a, b, {0, 0}}, "at the centre");

    // Turning this off freezes the line as it is: the old tail to the centre stays through the
    // next drag and goes only with the release.
    wheel->lineFollowsFinger = false;
    drag = At(CanvasAt({10, -10}));
    wheel->OnDrag(drag);
    expectLine({a, b, {0, 0}}, "no tail update without following");
    auto up = At(CanvasAt({10, -10}));
    wheel->OnPointerUp(up);
    expectLine({}, "released");
}

TEST_F(WheelTest, AShuffleAlwaysMovesTheFirstLetterAndKeepsTheCircle) {
    // A plain random shuffle of six letters would leave the first one in place about one time in
    // six, so sixty seeds would almost surely expose it.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        Engine::Random::Seed(seed);
        wheel->Setup(MakeLevel("abcdef"));
        const Vector2 before = Local(0);
        // Passing false places the letters within the call, so positions can be read without a
        // Step.
        wheel->Scramble(false);
        EXPECT_GE(Vector2::Distance(Local(0), before), 1.0f) << "seed " << seed;
        EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(6))) << "seed " << seed;
    }
    // The same seed gives the same arrangement: the wheel draws from the global generator only.
    Engine::Random::Seed(99);
    wheel->Setup(MakeLevel("abcdef"));
    wheel->Scramble(false);
    const auto first = Positions();
    Engine::Random::Seed(99);
    wheel->Setup(MakeLevel("abcdef"));
    wheel->Scramble(false);
    // Must compare letter by letter: a permutation check would pass for any two shuffles of the
    // same circle.
    EXPECT_TRUE(SamePoints(Positions(), first));
}

TEST_F(WheelTest, ASingleLetterStaysAtTheTop) {
    wheel->Setup(MakeLevel("q"));
    const float r = wheel->rectTransform()->size().x / 2;  // missing row: the seven-letter one
    EXPECT_FLOAT_EQ(r, 280);
    EXPECT_NEAR(Vector2::Distance(Local(0), {0, r}), 0, 1e-3f);
    // With a single circle point the rule that the first letter moves cannot hold. The call still
    // has to return and leave the letter where it is.
    for (int i = 0; i < 5; ++i) wheel->Scramble(false);
    EXPECT_NEAR(Vector2::Distance(Local(0), {0, r}), 0, 1e-3f);
    wheel->Scramble();
    Step(40);
    EXPECT_NEAR(Vector2::Distance(Local(0), {0, r}), 0, 1e-3f);
    EXPECT_FALSE(wheel->isAnimatingLetters);
}

TEST_F(WheelTest, AnAnimatedShuffleEasesOutOverItsDurationAndIgnoresTouchesMeanwhile) {
    // At 0.05 s a frame the move lasts seven frames, 0.35 s, which is where the sevenths below
    // come from.
    SetFrameTime(0.05f);
    wheel->Setup(MakeLevel("abcde"));
    const std::vector<Vector2> start = Positions();
    wheel->Scramble();
    ASSERT_TRUE(wheel->isAnimatingLetters);
    Step();
    // A seventh of the way in time: ease-out has covered 1 − (6/7)³ of the way.
    const std::vector<Vector2> early = Positions();

    // A press while the letters move selects nothing, but the state follows the finger.
    auto down = At(CanvasAt(early[1]));
    // Pressed where the letter is at this moment, so an empty selection comes from the running
    // shuffle and not from a miss.
    wheel->OnPointerDown(down);
    EXPECT_EQ(wheel->state, LetterWheel::State::Selecting);
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    auto up = At(CanvasAt(early[1]));
    wheel->OnPointerUp(up);
    EXPECT_EQ(wheel->state, LetterWheel::State::Idle);
    EXPECT_TRUE(words.empty());
    // A second shuffle is refused while the first runs.
    wheel->Scramble();

    // With the frame already taken this makes eight, one more than the move needs.
    Step(7);
    EXPECT_FALSE(wheel->isAnimatingLetters);
    const std::vector<Vector2> end = Positions();
    EXPECT_TRUE(IsPermutationOf(end, wheel->GetLetterPositions(5)));
    EXPECT_GE(Vector2::Distance(end[0], start[0]), 1.0f);
    for (size_t i = 0; i < end.size(); ++i) {
        const float path = Vector2::Distance(start[i], end[i]);
        // Only the first letter is sure to move. One that kept its point has a path of about zero,
        // which cannot be divided by below.
        if (path < 1) continue;
        // About 0.37: a seventh of the time covers more than a third of the way.
        const float covered = 1 - std::pow(6.0f / 7.0f, 3.0f);
        EXPECT_NEAR(Vector2::Distance(start[i], early[i]) / path, covered, 0.02f) << i;
    }
    Step(10);
    EXPECT_TRUE(SamePoints(Positions(), end));  // nothing moves on afterwards
}

TEST_F(WheelTest, AShuffleIsRefusedWhileSelecting) {
    wheel->Setup(MakeLevel("abcd"));
    const auto before = Positions();
    auto down = At(CanvasOf(2));
    wheel->OnPointerDown(down);
    wheel->Scramble();
    wheel->Scramble(false);
    // The two refusals show in different places: an animated shuffle would raise this flag, an
    // immediate one would change the positions.
    EXPECT_FALSE(wheel->isAnimatingLetters);
    EXPECT_TRUE(SamePoints(Positions(), before));
    auto up = At(CanvasOf(2));
    wheel->OnPointerUp(up);
    // The same call works once the finger is up, so it was the open selection that blocked it. The
    // result must differ because a shuffle moves the first letter.
    wheel->Scramble(false);
    EXPECT_FALSE(SamePoints(Positions(), before));
}

TEST_F(WheelTest, ANewLevelLandsOnTheCircleEvenDuringAShuffleOrADrag) {
    wheel->Setup(MakeLevel("abcde"));
    wheel->Scramble();
    Step(2);
    // The new level takes letters from the same pool, so a move still running on one of them would
    // pull it off its new place unless Setup ends it.
    wheel->Setup(MakeLevel("wxyz"));
    EXPECT_FALSE(wheel->isAnimatingLetters);
    EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(4)));
    const auto placed = Positions();
    Step(40);  // no left-over move pulls the reused letters away
    EXPECT_TRUE(SamePoints(Positions(), placed));

    auto down = At(CanvasOf(0));
    wheel->OnPointerDown(down);
    ASSERT_EQ(wheel->state, LetterWheel::State::Selecting);
    wheel->Setup(MakeLevel("abc"));
    EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(3)));
    // The drag was never released, so Setup itself has to drop the selection and its line, which
    // belong to the previous level's word.
    EXPECT_TRUE(wheel->selectedLetterUIs.empty());
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
}

TEST_F(WheelTest, LeavingTheScreenMidShuffleLandsTheLetters) {
    wheel->Setup(MakeLevel("abcde"));
    wheel->Scramble();
    Step(3);
    wheel->gameObject()->SetActive(false);
    // Read without a Step: deactivating ends the move in the same call. With the flag left up, the
    // wheel would go on ignoring touches and shuffles after its return.
    EXPECT_FALSE(wheel->isAnimatingLetters);
    EXPECT_TRUE(IsPermutationOf(Positions(), wheel->GetLetterPositions(5)));
    const auto landed = Positions();
    wheel->gameObject()->SetActive(true);
    Step(30);
    EXPECT_TRUE(SamePoints(Positions(), landed));
    // Shuffling works again, so no trace of the interrupted move blocks it.
    wheel->Scramble(false);
    EXPECT_FALSE(SamePoints(Positions(), landed));
}

TEST_F(WheelTest, ASecondFingerDoesNotJoinTheWord) {
    wheel->Setup(MakeLevel("abc"));
    const Vector2 a = CanvasOf(0), b = CanvasOf(1), c = CanvasOf(2);
    Down(a, 1);
    Step();
    // Pointer 2 presses on a letter while pointer 1 holds the gesture. Its press, move and release
    // must all be ignored, and its release must not end the word.
    Down(c, 2);
    Step();
    Move(b, 2);
    Step();
    Up(b, 2);
    Step();
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(Selected(), std::vector<std::string>{"a"});
    EXPECT_EQ(wheel->state, LetterWheel::State::Selecting);
    // "b" joins only now, through the finger that began the word, although pointer 2 was over it
    // before.
    Move(b, 1);
    Step();
    Up(b, 1);
    Step();
    EXPECT_EQ(words, std::vector<std::string>{"ab"});
}

TEST_F(WheelTest, TheTemplateRowsKeepLettersApartAndOnTheDisc) {
    Engine::Transform* disc = wheel->transform()->Find("WheelDisc");
    ASSERT_NE(disc, nullptr);
    const float discRadius = disc->gameObject()->rectTransform()->size().x / 2;
    EXPECT_NEAR(discRadius, 380, 20);
    EXPECT_NEAR(wheel->uiLine->thickness * 2, 28, 1e-3f);
    ASSERT_EQ(wheel->scaleInfos.size(), 5u);
    for (int n = 3; n <= 7; ++n) {
        const auto row = wheel->GetScaleInfo(n);
        // A count without a row gets the last one, so the row's own count is checked as well; a
        // value alone would not prove that a row for n exists.
        ASSERT_TRUE(row && row->letterCount == n) << n;
        const float r = row->rectTransformSize / 2;
        const float bubble = Style::Space::LETTER_BUBBLE * row->letterScale;
        // The chord between two adjacent circle points. For seven letters and r = 280 it is 560 ×
        // sin(π/7), about 243.
        const float neighbours = 2 * r * std::sin(std::numbers::pi_v<float> / float(n));
        EXPECT_GT(neighbours, bubble) << n << " letters overlap";
        // Above twice the threshold, 180, no point can be within reach of two neighbours, so a
        // touch takes at most one of them.
        EXPECT_GT(neighbours, 2 * wheel->selectThreshold) << n << " letters share touch area";
        // The centre is r away from all letters, so a larger r lets a finger rest there without
        // picking one.
        EXPECT_GT(r, wheel->selectThreshold) << n << ": the centre would take a letter";
        EXPECT_LE(r + bubble / 2, discRadius) << n << " letters leave the disc";
        // Three is the smallest row. Asking for two would fall back to the last row, and the
        // comparison would run against the seven-letter scale.
        if (n > 3) {
            EXPECT_LE(row->letterScale, wheel->GetScaleInfo(n - 1)->letterScale) << n;
        }
    }
}
