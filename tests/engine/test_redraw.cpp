// Redraw on change: a frame is presented only when its picture differs from the one on screen, and
// the loop waits for events until the next scheduled wake-up while nothing moves; the real and
// unscaled clocks count the time waited, the game step keeps its cap.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>

#include "engine/AnimationCurve.h"
#include "engine/Animator.h"
#include "engine/FrameRequest.h"
#include "engine/Scheduler.h"
#include "engine/backend/SdlBackend.h"
#include "support/UITest.h"

using namespace Engine;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Moves its object across the canvas in 0.5 s when "Slide" plays; at first it loops a clip that
// holds it where it is (a looping idle that moves nothing is at rest).
std::shared_ptr<AnimatorController> SlideController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer& l = c->AddLayer();
    AnimationClip rest;
    rest.length = 1;
    rest.loop = true;
    rest.tracks.push_back(AnimationTrack::Float(AnimationTrack::Property::ScaleX, AnimationCurve::Constant(0, 1, 1)));
    AnimationClip slide;
    slide.length = 0.5f;
    slide.tracks.push_back(AnimationTrack::Float(AnimationTrack::Property::AnchoredPositionX,
                                                 AnimationCurve::Linear(0, 0, 1, 400)));
    l.AddState("Rest", rest);
    l.AddState("Slide", slide);
    return c;
}

class RedrawTest : public UITest {
protected:
    RedrawTest() { frameTime = 0.125f; }  // exact in binary
    void SetUp() override {
        UITest::SetUp();
        Canvas* canvas = MakeCanvas();
        MakeImage("backdrop", canvas->transform(), {0, 0}, {1080, 1920})->color = Color::Hex("#20406A");
        box = MakeImage("box", canvas->transform(), {50, 100}, {200, 200});
        animator = box->gameObject()->AddComponent<Animator>();
        animator->SetController(SlideController());
    }
    // Frames until the loop would wait (at most `limit`); the frames it took.
    int Settle(int limit = 20) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (!app->Moving()) return i;
        }
        return -1;
    }

    Image* box = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(RedrawTest, AnIdleScreenPresentsNothingAndAnAnimationPresentsEveryFrameUntilItEnds) {
    ASSERT_GT(Settle(), 0) << "the screen never came to rest";
    const int presented = backend->PresentCount();
    EXPECT_GE(presented, 1);
    Step(40);
    EXPECT_EQ(backend->PresentCount(), presented) << "an idle screen presented frames";
    EXPECT_EQ(backend->RenderCount(), presented);
    EXPECT_FALSE(app->Moving());

    animator->Play("Slide");
    // 0.5 s at 0.125 s a frame: four steps of motion, each one presented.
    float lastX = box->rectTransform()->anchoredPosition.x;
    for (int i = 1; i <= 4; ++i) {
        Step();
        EXPECT_EQ(backend->PresentCount(), presented + i) << "animation frame " << i;
        EXPECT_GT(box->rectTransform()->anchoredPosition.x, lastX) << "frame " << i;
        lastX = box->rectTransform()->anchoredPosition.x;
    }
    EXPECT_FLOAT_EQ(lastX, 400);
    const int afterAnimation = backend->PresentCount();
    EXPECT_GT(Settle(), 0) << "the loop kept running after the animation ended";
    Step(20);
    EXPECT_EQ(backend->PresentCount(), afterAnimation);
}

TEST_F(RedrawTest, AChangedPropertyInputAndARepaintEachPresentOneFrame) {
    ASSERT_GT(Settle(), 0);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"colour", [&] { box->color = Color::Hex("#E0A030"); }},
        {"size", [&] { box->rectTransform()->sizeDelta = {260, 200}; }},
        {"activity", [&] { box->gameObject()->SetActive(false); }},
        {"repaint", [] { FrameRequest::Repaint(); }},
    };
    for (const Case& c : cases) {
        const int before = backend->PresentCount();
        c.act();
        Step();
        EXPECT_EQ(backend->PresentCount(), before + 1) << c.what;
        EXPECT_GT(Settle(), 0) << c.what;
        EXPECT_EQ(backend->PresentCount(), before + 1) << c.what << ": presented again with nothing new";
    }
    // Input alone runs frames but presents nothing when the picture stays.
    const int before = backend->PresentCount();
    Move({900, 1800});
    Step();
    EXPECT_TRUE(app->Moving());
    EXPECT_GT(Settle(), 0);
    EXPECT_EQ(backend->PresentCount(), before);
}

TEST_F(RedrawTest, AfterInputTheLoopMayWaitForMoreInputUnlessSomethingAskedForTheNextFrame) {
    ASSERT_GT(Settle(), 0);
    struct Case {
        const char* what;
        std::function<void()> act;  // along with a pointer move
        bool awaits;
    };
    const Case cases[] = {
        {"a move alone", [] {}, true},
        {"a move that changes the picture", [&] { box->color = Color::Hex("#30A0E0"); }, true},
        {"a move that starts an animation", [&] { animator->Play("Slide"); }, false},
        {"a move and a frame asked for", [] { FrameRequest::Next(); }, false},
    };
    float x = 900;
    for (const Case& c : cases) {
        c.act();
        Move({x -= 10, 1800});
        Step();
        EXPECT_TRUE(app->Moving()) << c.what;
        EXPECT_EQ(app->AwaitsInput(), c.awaits) << c.what;
        EXPECT_GT(Settle(), 0) << c.what;
        EXPECT_FALSE(app->AwaitsInput()) << c.what << ": at rest";
    }
    // A changed picture without input takes its next frame at once.
    box->color = Color::Hex("#E0A030");
    Step();
    EXPECT_TRUE(app->Moving());
    EXPECT_FALSE(app->AwaitsInput());
}

TEST_F(RedrawTest, AScreenshotRendersTheCurrentFrameEvenWhenNothingChanged) {
    ASSERT_GT(Settle(), 0);
    Step(5);
    const int renders = backend->RenderCount();
    app->SaveScreenshot("unused.png");  // the headless backend writes no file
    EXPECT_EQ(backend->RenderCount(), renders + 1);
    EXPECT_EQ(backend->LastDrawList().vertices.size(), app->drawList().vertices.size());
    EXPECT_GT(app->drawList().vertices.size(), 0u);
}

namespace {

class Waiter : public Component {
public:
    Routine Frame() { co_await NextFrame(); }
    Routine Scaled(double s) { co_await WaitForSeconds(s); }
    Routine Real(double s) { co_await WaitForSecondsRealtime(s); }
    Routine Until(const bool* flag) { co_await WaitUntil([flag] { return *flag; }); }
    Routine Parent(double s) { co_await Real(s); }
};

using WaitTest = HeadlessAppTest;

}  // namespace

TEST_F(WaitTest, TheNextWakeupIsTheNearestWaitOnEitherClock) {
    const bool never = false;
    struct Case {
        const char* what;
        float timeScale;
        std::function<void(Waiter&)> start;
        double wakeup;
    };
    const Case cases[] = {
        {"nothing waits", 1, [](Waiter&) {}, kNever},
        {"a delayed call", 1, [](Waiter& w) { Tween::DelayedCall(&w, 2, [] {}); }, 2},
        {"a realtime wait", 1, [](Waiter& w) { w.StartRoutine(w.Real(3)); }, 3},
        {"a realtime wait under a routine", 1, [](Waiter& w) { w.StartRoutine(w.Parent(1.5)); }, 1.5},
        {"a short scaled wait", 1, [](Waiter& w) { w.StartRoutine(w.Scaled(0.04)); }, 0.04},
        {"a long scaled wait wakes at the game step's cap", 1, [](Waiter& w) { w.StartRoutine(w.Scaled(5)); }, 0.1},
        {"a scaled wait at half speed", 0.5f, [](Waiter& w) { w.StartRoutine(w.Scaled(0.02)); }, 0.04},
        {"a scaled wait on a stopped clock", 0, [](Waiter& w) { w.StartRoutine(w.Scaled(5)); }, kNever},
        {"the nearest of several", 0,
         [](Waiter& w) {
             w.StartRoutine(w.Scaled(0.01));
             w.StartRoutine(w.Real(3));
             Tween::DelayedCall(&w, 2.5f, [] {});
         },
         2.5},
        {"a frame wait", 1, [](Waiter& w) { w.StartRoutine(w.Frame()); }, 0},
        {"a polled condition", 1, [&never](Waiter& w) { w.StartRoutine(w.Until(&never)); }, 0},
    };
    for (const Case& c : cases) {
        Scheduler::Get().Clear();
        Time::SetTimeScale(c.timeScale);
        auto* w = GameObject::Create(c.what)->AddComponent<Waiter>();
        c.start(*w);
        const double got = Scheduler::Get().NextWakeup(Time::MAX_GAME_STEP);
        if (std::isinf(c.wakeup))
            EXPECT_TRUE(std::isinf(got)) << c.what << ": " << got;
        else
            EXPECT_NEAR(got, c.wakeup, 1e-6) << c.what;
        Destroy(w->gameObject());
        Step();
    }
}

TEST_F(WaitTest, AfterALongWaitTheRealClocksCountItAndTheGameStepIsCapped) {
    auto* owner = GameObject::Create("owner");
    bool fired = false;
    Tween::DelayedCall(owner, 30, [&] { fired = true; });
    Step(2);  // the first frame is presented; the second finds nothing changed
    ASSERT_FALSE(app->Moving());
    const double real = Time::realtimeSinceStartup(), unscaled = Time::unscaledTime(), game = Time::time();
    app->WaitForWork();
    EXPECT_EQ(backend->timedWaits(), 1);
    EXPECT_NEAR(backend->waitedSeconds(), 30 - 2.0 / 60, 1e-5);
    EXPECT_FALSE(fired);
    Step();
    EXPECT_TRUE(fired);
    // The frame after the wait lasted the wait and its own step.
    const double frame = backend->waitedSeconds() + 1.0 / 60;
    EXPECT_NEAR(Time::unscaledDeltaTime(), frame, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real, frame, 1e-4);
    EXPECT_NEAR(Time::unscaledTime() - unscaled, frame, 1e-4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::MAX_GAME_STEP);
    EXPECT_NEAR(Time::time() - game, Time::MAX_GAME_STEP, 1e-6);
}

TEST_F(WaitTest, AnUnboundedRunSleepsThroughIdleTimeAndStillMeetsEveryWait) {
    // A realtime follow-up after 3 s, a game-time one after 1 s: the loop wakes for each, not at
    // every frame, and both come on time.
    auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    double gameAt = -1, realAt = -1;
    w->StartRoutine([](double* at) -> Routine {
        co_await WaitForSeconds(1);
        *at = Time::time();
    }(&gameAt));
    Tween::DelayedCall(w, 3, [&] {
        realAt = Time::realtimeSinceStartup();
        app->Quit();
    });
    const int frames = app->Run();
    EXPECT_NEAR(gameAt, 1, 0.02);  // within a frame step
    EXPECT_NEAR(realAt, 3, 0.02);
    // Game time is woken about ten times a second (its cap); the last two seconds pass in one
    // wait. Running every frame would have taken 180.
    EXPECT_LE(frames, 16);
    EXPECT_GE(backend->timedWaits(), 10);
}

TEST_F(WaitTest, AfterInputAnUnboundedRunWaitsAFramesTimeForMoreBeforeItsNextFrame) {
    Step(2);
    ASSERT_FALSE(app->Moving());
    auto* owner = GameObject::Create("owner");
    Tween::DelayedCall(owner, 1, [&] { app->Quit(); });
    InputEvent move;
    move.type = InputEvent::Type::PointerMove;
    move.position = {100, 100};
    backend->Inject(move);
    const int frames = app->Run();
    // The move's frame, a wait of a frame's time that no input ends, the frame that tells
    // nothing started, the wait for the delayed call and its frame.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(backend->timedWaits(), 2);
    EXPECT_NEAR(backend->waitedSeconds(), 1 - 2.0 / 60, 1e-5);
}

namespace {
// Counts unscaled time in its updates, as a countdown kept by a component does, and asks the loop
// to wake when it is due.
class Countdown : public Component {
public:
    double left = 5;
    double firedAt = -1;

protected:
    void Update() override {
        if (firedAt >= 0) return;
        left -= Time::unscaledDeltaTime();
        if (left <= 1e-6) {
            firedAt = Time::realtimeSinceStartup();
            if (Application* app = Application::Current()) app->Quit();
            return;
        }
        FrameRequest::In(left);
    }
};
}  // namespace

TEST_F(WaitTest, AComponentsOwnCountdownWakesTheLoopWhenItAsks) {
    auto* c = GameObject::Create("countdown")->AddComponent<Countdown>();
    const int frames = app->Run();
    EXPECT_NEAR(c->firedAt, 5, 0.02);
    EXPECT_LE(frames, 6);  // a few frames to come to rest, one wait, the frame that fires
    EXPECT_EQ(backend->timedWaits(), 1);
}

TEST_F(WaitTest, APostFromAnotherThreadWakesAWaitingLoop) {
    Step(2);
    ASSERT_FALSE(app->Moving());
    std::atomic<bool> ran{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        MainThread::Post([&] {
            ran = true;
            app->Quit();
        });
    });
    app->Run();
    poster.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(backend->unendedWaits(), 0) << "the post did not end the wait";
    EXPECT_EQ(backend->timedWaits(), 0);
}

TEST(SdlWait, APostFromAnotherThreadWakesTheEventWait) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    World::Get().Reset();
    MainThread::Clear();
    SdlOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = 64;
    o.height = 64;
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(std::make_unique<SdlBackend>(o));
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    std::atomic<bool> ran{false}, rescued{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        MainThread::Post([&] {
            ran = true;
            app->Quit();
        });
        // Should the wake-up not reach the loop, end the wait another way and fail.
        for (int i = 0; i < 500 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ran) {
            rescued = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    app->Run();
    poster.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(rescued);
    app.reset();
}
