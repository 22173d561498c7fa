/*
 * Drives an ExtraWords component through a headless app at 0.01 s a frame and checks the count it
 * writes into its Text and the sideways shake of its rect. SetUp builds the counter with a child
 * Text; the tests then call Shake, step frames and sample x. TurningPoints reduces the samples to
 * the places where the motion reverses, so expectations do not depend on the exact frame of a
 * turn. Later tests interrupt a shake by a second one, by deactivation and by destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/ui/Text.h"
#include "puzzle/ExtraWords.h"
#include "support/HeadlessApp.h"

namespace {

using Pelloran::ExtraWords;

class ExtraWordsTest : public HeadlessAppTest {
protected:
    ExtraWordsTest() : HeadlessAppTest(0.01f) {}
    void SetUp() override {
        HeadlessAppTest::SetUp();
        auto* go = Engine::GameObject::CreateUI("ExtraWords");
        // A rest x other than 0 tells a return to the starting place from a reset to the origin.
        go->rectTransform()->anchoredPosition = {120, -40};
        counter = go->AddComponent<ExtraWords>();
        text = Engine::GameObject::CreateUI("Count", go->transform())->AddComponent<Engine::Text>();
        counter->extraWordsText = text;
        app->Frame();
    }
    float X() const { return counter->gameObject()->rectTransform()->anchoredPosition.x; }
    // Steps frames for `seconds` and returns x after each.
    std::vector<float> Track(double seconds) {
        std::vector<float> xs;
        const double end = Engine::Time::time() + seconds;
        while (Engine::Time::time() < end - 1e-6) {  // frame times add up in float
            app->Frame();
            xs.push_back(X());
        }
        return xs;
    }
    // The positions where the motion turns, and the last one.
    static std::vector<float> TurningPoints(const std::vector<float>& xs, float start) {
        std::vector<float> out;
        float prev = start;
        int dir = 0;
        for (float x : xs) {
            // A pause gives d = 0 and leaves dir alone, so waiting at an extreme is no turn. From
            // 120, the samples 125, 130, 130, 120, 110 give 130 at the reversal and 110 as the
            // last position.
            const int d = x > prev + 1e-4f ? 1 : (x < prev - 1e-4f ? -1 : 0);
            if (d != 0 && dir != 0 && d != dir) out.push_back(prev);
            if (d != 0) dir = d;
            prev = x;
        }
        out.push_back(prev);
        return out;
    }
    static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << "point " << i;
    }

    ExtraWords* counter = nullptr;
    Engine::Text* text = nullptr;
};

TEST_F(ExtraWordsTest, ShowsTheCountInDecimal) {
    for (int n : {0, 7, 12, 1234}) {
        counter->SetNumExtraWordsFound(n);
        EXPECT_EQ(text->text, std::to_string(n));
        EXPECT_EQ(counter->shownText(), std::to_string(n));
    }
}

TEST_F(ExtraWordsTest, ShakeGoesRightLeftRightLeftAndBackInAQuarterSecond) {
    counter->SetNumExtraWordsFound(1);
    counter->Shake();
    auto xs = Track(0.2);
    EXPECT_TRUE(counter->IsShaking());
    // Five steps of 0.05 s; each wait ends on a whole frame, at most one frame late.
    const auto rest = Track(0.25 - 0.2 + 5 * 0.01);
    xs.insert(xs.end(), rest.begin(), rest.end());
    ExpectNear(TurningPoints(xs, 120), {130, 110, 130, 110, 120});
    EXPECT_NEAR(xs.back(), 120, 1e-3f);
    EXPECT_FALSE(counter->IsShaking());
    // Exact, unlike the checks above: the slightest overshoot past 10 units fails.
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 130);
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 110);
    EXPECT_EQ(text->text, "1") << "shaking does not count";
}

TEST_F(ExtraWordsTest, ShakeAgainWhileShakingStillEndsAtRest) {
    counter->Shake();
    Track(0.05);  // at +10
    EXPECT_NEAR(X(), 130, 1e-3f);
    // x is 130 here. A shake that took this as its rest would end at 130 instead of 120.
    counter->Shake();
    const auto xs = Track(0.3);
    // The new shake keeps the first one's resting place: +10 (already there), -10, +10, -10, rest.
    ExpectNear(TurningPoints(xs, 130), {110, 130, 110, 120});
    EXPECT_NEAR(X(), 120, 1e-3f);
}

TEST_F(ExtraWordsTest, TheShakeRunsOnScaledTime) {
    Engine::Time::SetTimeScale(0.5f);
    counter->Shake();
    for (int i = 0; i < 10; ++i) app->Frame();  // 0.1 s real, 0.05 s of game time
    EXPECT_NEAR(X(), 130, 1e-3f);
    // 55 frames in all make 0.275 s of game time, just past the 0.25 s shake.
    for (int i = 0; i < 45; ++i) app->Frame();
    EXPECT_NEAR(X(), 120, 1e-3f);
}

TEST_F(ExtraWordsTest, DeactivatingMidShakeLeavesTheCounterAtRest) {
    counter->Shake();
    Track(0.07);
    counter->gameObject()->SetActive(false);
    // No frame runs in between, so the return to 120 must happen within SetActive itself.
    EXPECT_NEAR(X(), 120, 1e-3f);
    counter->gameObject()->SetActive(true);
    Track(0.3);
    EXPECT_NEAR(X(), 120, 1e-3f);
}

TEST_F(ExtraWordsTest, DestroyingTheCounterMidShakeStopsIt) {
    const auto shake = counter->Shake();
    Track(0.07);
    Engine::Destroy(counter->gameObject());
    counter = nullptr;
    app->Frame();
    // The scheduler answers from the handle, so the destroyed counter is not needed here.
    EXPECT_FALSE(Engine::Scheduler::Get().IsRunning(shake));
    for (int i = 0; i < 40; ++i) app->Frame();  // nothing may touch the freed counter (sanitizer builds)
}

}  // namespace
