/*
 * Runs the engine's routines, delayed calls, scene loads, handles, events, main-thread queue,
 * random numbers and log against a headless app. Time moves when a test calls Step(), so each test
 * starts some work, steps a known number of frames and compares what was recorded. Runner's
 * coroutines write their progress to its log, and a shared count tells when their locals were
 * destroyed. Later tests also read the Scheduler's own count, to see that entries leave it
 * together with their owner.
 */
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Observable.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "support/HeadlessApp.h"

using namespace Engine;

namespace {
// Records its destruction, to see a routine's locals destroyed when it is stopped.
struct Tracer {
    // Shared, so a test can keep a copy and read the count after the component that started the
    // routine has been freed.
    std::shared_ptr<int> destroyed;
    explicit Tracer(std::shared_ptr<int> d) : destroyed(std::move(d)) {}
    // Runs when the body finishes as well as when a suspended routine is stopped. The count alone
    // can't tell the two apart; the log does, by having "done" or not.
    ~Tracer() { ++*destroyed; }
};

class Runner : public Component {
public:
    std::vector<std::string> log;
    std::shared_ptr<int> localsDestroyed = std::make_shared<int>(0);

    // Needs n resumptions after its start: Frames(2) logs frame0 when started, frame1 on the first
    // step and done on the second.
    Routine Frames(int n) {
        // Lives in the coroutine frame, so it survives each co_await and goes when that frame
        // does.
        Tracer t(localsDestroyed);
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(i));
            co_await NextFrame();
        }
        log.push_back("done");
    }
    Routine Seconds(double s) {
        Tracer t(localsDestroyed);
        co_await WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Realtime(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("realtime");
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end");
    }
    // Awaits a whole routine instead of a time or a frame. The child runs up to its own first wait
    // within the parent's step, and the parent goes on once the child's body has ended.
    Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end");
    }
    // Takes a pointer because the condition is read again at later polls, long after this call has
    // returned. The bool must outlive the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
};
}  // namespace

class RoutineTest : public HeadlessAppTest {};

TEST_F(RoutineTest, WaitsFramesAndRunsFirstStepAtOnce) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Frames(2));
    // No Step() yet: StartRoutine itself runs the body up to its first co_await.
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame0"}));
    Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame0", "frame1"}));
    Step();
    EXPECT_EQ(r->log.back(), "done");
    // The body ended by itself, which destroys its locals just as a stop would.
    EXPECT_EQ(*r->localsDestroyed, 1);
}

TEST_F(RoutineTest, ScaledSecondsFollowTimeScale) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    SetFrameTime(0.1f);
    Time::SetTimeScale(0.5f);
    r->StartRoutine(r->Seconds(0.5));  // needs 1 s of real time at half speed
    // A frame of 0.1 s at scale 0.5 adds 0.05 s of scaled time. Nine frames make 0.45 s, short of
    // the 0.5 s asked for; the tenth reaches it.
    Step(9);
    EXPECT_TRUE(r->log.empty());
    Step(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"scaled"}));
}

TEST_F(RoutineTest, RealtimeSecondsIgnoreTimeScaleZero) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    SetFrameTime(0.25f);
    Time::SetTimeScale(0);
    // The control: at scale 0 its 0.1 s can't pass, so its "scaled" entry must be missing at the
    // end although its wait is the shorter one.
    r->StartRoutine(r->Seconds(0.1));
    r->StartRoutine(r->Realtime(1.0));
    // Three frames of 0.25 s give 0.75 s of real time. The fourth gives 1.0 s exactly, as 0.25 has
    // no rounding error in binary.
    Step(3);
    EXPECT_TRUE(r->log.empty());
    Step(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"realtime"})) << "scaled time stands still";
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenDone) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    Step();
    // Both ends appear in one step: the parent resumes in the frame its child finishes, not a
    // frame later.
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, WaitUntilPolledEachFrame) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    bool flag = false;
    r->StartRoutine(r->Until(&flag));
    Step(3);
    EXPECT_TRUE(r->log.empty());
    flag = true;
    Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutineAndDestroysLocals) {
    auto* g = GameObject::Create("r");
    auto* r = g->AddComponent<Runner>();
    r->StartRoutine(r->Frames(100));
    Step();
    g->SetActive(false);
    // Read before any Step(): deactivation destroys the suspended routine at once, not at the end
    // of the frame.
    EXPECT_EQ(*r->localsDestroyed, 1);
    g->SetActive(true);
    // Taken after reactivation, so the three steps that follow would show a routine that had been
    // paused rather than stopped.
    size_t before = r->log.size();
    Step(3);
    EXPECT_EQ(r->log.size(), before) << "never resumed";
}

TEST_F(RoutineTest, DestructionStopsRoutine) {
    auto* g = GameObject::Create("r");
    auto* r = g->AddComponent<Runner>();
    // A copy of the pointer, since r and its member are gone after the Step() below.
    auto locals = r->localsDestroyed;
    auto h = r->StartRoutine(r->Seconds(10));
    EXPECT_TRUE(Scheduler::Get().IsRunning(h));
    Destroy(g);
    Step();
    EXPECT_EQ(*locals, 1);
    EXPECT_FALSE(Scheduler::Get().IsRunning(h));
    // The entry has left the scheduler altogether; it is not just reported as stopped.
    EXPECT_EQ(Scheduler::Get().Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineByHandle) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    auto h = r->StartRoutine(r->Frames(5));
    // The first step has already run inside StartRoutine, so frame0 stays in the log and nothing
    // follows it.
    r->StopRoutine(h);
    Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame0"}));
    EXPECT_EQ(*r->localsDestroyed, 1);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObject) {
    struct SelfStop : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // The routine is executing while its owner is switched off. A coroutine may be
            // destroyed only while suspended, so the body runs on to the next co_await and must
            // not be resumed from there.
            gameObject()->SetActive(false);
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    s->StartRoutine(s->Run());
    Step(4);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(Scheduler::Get().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallOnUnscaledTimeAndCancelledByOwner) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    int fired = 0, cancelled = 0;
    SetFrameTime(0.5f);
    Time::SetTimeScale(0);
    Tween::DelayedCall(a, 1.0f, [&] { ++fired; });
    Tween::DelayedCall(b, 1.0f, [&] { ++cancelled; });
    // Queued before either call is due. With frames of 0.5 s the 1 s delay ends on the second
    // step, and b is gone by the end of the first.
    Destroy(b);
    Step();  // b is freed at the end of this frame
    EXPECT_EQ(fired, 0);
    Step();
    EXPECT_EQ(fired, 1) << "unscaled: time scale 0 does not hold it";
    EXPECT_EQ(cancelled, 0);
    // More frames show that the call fires once and does not repeat.
    Step(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, SceneSwitchWithPendingRoutinesAndCalls) {
    int homeBuilt = 0, calls = 0, kept = 0;
    Runner* r = nullptr;
    SceneManager::RegisterScene("A", [&](Scene&) {
        r = GameObject::Create("r")->AddComponent<Runner>();
        r->StartRoutine(r->Frames(100));
        // Owned by r, which belongs to scene A, so the load of B has to drop this call before it
        // is due.
        Tween::DelayedCall(r, 0.05f, [&] { ++calls; });
    });
    SceneManager::RegisterScene("B", [&](Scene&) { ++homeBuilt; });
    // Loads at once and runs A's builder before returning, so r is set for the lines below.
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Tween::DelayedCall(keeper, 0.05f, [&] { ++kept; });
    // The count and the handle are taken while r is alive; after the switch r itself must not be
    // read.
    auto locals = r->localsDestroyed;
    Ref<Runner> ref(r);
    SceneManager::LoadScene("B");
    EXPECT_EQ(homeBuilt, 0) << "queued until the end of the frame";
    Step();
    EXPECT_EQ(homeBuilt, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(*locals, 1);
    // The keeper's call has the same 0.05 s delay. It fires within these steps, which proves that
    // the dropped call had time to come due as well.
    Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kept, 1) << "objects kept across loads keep their calls";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(RoutineTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    // The queued form gives no result here, so the refusal is checked a frame later through the
    // active scene, whose name is still empty.
    SceneManager::LoadScene("Nowhere");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "");
}

// ---- handles ---------------------------------------------------------------------------------

TEST_F(RoutineTest, HandleToDestroyedObjectAndReusedSlot) {
    auto* g = GameObject::Create("first");
    Ref<GameObject> ref(g);
    // An id is a slot index with a generation. Reuse keeps the index and changes the generation,
    // and that difference is what makes an old handle read as empty.
    ObjectId old = g->Id();
    Destroy(g);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    // The freed slot is reused by the next object; the old handle must not see it.
    auto* h = GameObject::Create("second");
    EXPECT_EQ(h->Id().index, old.index);
    EXPECT_NE(h->Id().generation, old.generation);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(h));
}

// ---- events, observable, main-thread queue -----------------------------------------------------

TEST_F(RoutineTest, ListenerRemovedWhileEventIsInvoked) {
    Event<int> ev;
    std::vector<int> heard;
    // Declared ahead of the first listener, which captures it by reference; the real id is
    // assigned once the second listener is added.
    Event<int>::ListenerId second = 0;
    ev.AddListener([&](int v) {
        heard.push_back(v);
        // Removes a listener whose turn in the same Invoke has not come, so 101 must not be heard.
        // The second Invoke removes the same id again, which has no effect.
        ev.RemoveListener(second);
    });
    second = ev.AddListener([&](int v) { heard.push_back(100 + v); });
    ev.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    ev.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, ListenerWhoseOwnerIsDestroyedIsSkipped) {
    Event<> ev;
    auto* owner = GameObject::Create("owner");
    int calls = 0;
    // Tied to an owner: the event outlives the object, and the listener is passed over once the
    // owner is freed, without being removed by hand.
    ev.AddListener(owner, [&] {
        ++calls;
    });
    ev.Invoke();
    Destroy(owner);
    Step();
    ev.Invoke();
    EXPECT_EQ(calls, 1);
    Action<int> missing;
    Invoke(missing, 3);  // a missing action does nothing
}

TEST_F(RoutineTest, ObservableNotifiesOnChangeUntilDisposed) {
    Observable<int> coins(5);
    std::vector<int> seen;
    // Subscribing calls back at once with the current value, which is why 5 comes first in what
    // was seen.
    auto sub = coins.Subscribe([&](const int& v) { seen.push_back(v); });
    coins = 7;
    // Equal to the stored value, so nobody is notified.
    coins = 7;
    sub.Dispose();
    // Still stored after the subscription has ended, only no longer reported.
    coins = 9;
    EXPECT_EQ(seen, (std::vector<int>{5, 7}));
    EXPECT_EQ(coins.Value(), 9);
}

TEST_F(RoutineTest, MainThreadQueueFedFromAnotherThread) {
    std::thread::id ranOn;
    // Plain variables, not atomics: the worker only posts the calls, and they run on this thread
    // inside Step(), after the join.
    int count = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThread::Post([&] {
                ++count;
                ranOn = std::this_thread::get_id();
            });
    });
    worker.join();
    EXPECT_EQ(count, 0) << "runs on the next frame, not on the poster's thread";
    Step();
    EXPECT_EQ(count, 100);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RoutineTest, RandomIsReproducibleWithSeed) {
    Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
    // An empty range gives its lower bound. Otherwise the upper bound is left out, so Range(3, 6)
    // yields 3, 4 or 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
    }
}

TEST_F(RoutineTest, LogFilterAndSwitch) {
    std::vector<std::string> got;
    Log::SetSink([&](LogLevel, const std::string& m) { got.push_back(m); });
    // At Error the warning is dropped and "e" passes. The switch stands above the filter: while it
    // is off, even an error is not delivered.
    Log::SetFilter(LogLevel::Error);
    Log::Warning("w");
    Log::Error("e");
    Log::SetEnabled(false);
    Log::Error("off");
    Log::SetEnabled(true);
    Log::SetFilter(LogLevel::Info);
    EXPECT_EQ(got, (std::vector<std::string>{"e"}));
}

// ---- the owner index ---------------------------------------------------------------------------

// Starts a routine and a delayed call each time it is enabled.
class Restarter : public Component {
public:
    int frames = 0;
    int calls = 0;
    // Has no end of its own and runs until it is stopped. It counts one on each start and one on
    // each later frame.
    Routine Count() {
        for (;;) {
            ++frames;
            co_await NextFrame();
        }
    }
    void OnEnable() override {
        StartRoutine(Count());
        // Capturing this is sound because this is also the owner: the call is dropped when the
        // component is disabled or destroyed.
        Tween::DelayedCall(this, 0.01f, [this] { ++calls; });
    }
};

TEST_F(RoutineTest, StoppingAnOwnerLeavesTheOthersEntries) {
    auto* a = GameObject::Create("a")->AddComponent<Runner>();
    auto* b = GameObject::Create("b")->AddComponent<Runner>();
    auto ha = a->StartRoutine(a->Frames(100));
    auto hb = b->StartRoutine(b->Frames(100));
    int callsA = 0, callsB = 0;
    Tween::DelayedCall(a, 0.01f, [&] { ++callsA; });
    Tween::DelayedCall(b, 0.01f, [&] { ++callsB; });
    // Covers the owner's delayed call as well as its routine, so two of the four entries go.
    a->StopAllRoutines();
    EXPECT_FALSE(Scheduler::Get().IsRunning(ha));
    EXPECT_TRUE(Scheduler::Get().IsRunning(hb));
    EXPECT_EQ(Scheduler::Get().Count(), 2u) << "b's routine and call";
    Step(2);
    EXPECT_EQ(callsA, 0);
    EXPECT_EQ(callsB, 1);
    // b logged frame0 at the start and one entry on each of two steps; a has only its frame0.
    EXPECT_EQ(b->log.size(), 3u);
    EXPECT_EQ(a->log.size(), 1u);
}

TEST_F(RoutineTest, EntriesMadeAgainAfterADeactivationInTheSameFrameRun) {
    auto* g = GameObject::Create("g");
    auto* r = g->AddComponent<Restarter>();
    // AddComponent has already enabled the component, so the first pair exists before any Step().
    EXPECT_EQ(r->frames, 1);
    g->SetActive(false);  // stops the first pair, which waits to be freed
    g->SetActive(true);   // a second pair under the same owner
    // The stopped pair is not counted, even though no frame has passed since it was stopped.
    EXPECT_EQ(Scheduler::Get().Count(), 2u);
    Step(3);
    EXPECT_EQ(r->frames, 5) << "1 + 1 at once on enable + 3 frames";
    // Only the second pair's call fires; the first one went with the deactivation.
    EXPECT_EQ(r->calls, 1);
    g->SetActive(false);
    EXPECT_EQ(Scheduler::Get().Count(), 0u);
}

TEST_F(RoutineTest, AReusedSlotIsANewOwner) {
    auto* first = GameObject::Create("first")->AddComponent<Runner>();
    first->StartRoutine(first->Frames(100));
    const ObjectId old = first->Id();
    Destroy(first->gameObject());
    Step();
    // The freed slots are reused; the new owner's entries are its own.
    Runner* second = nullptr;
    // Which freed slot the next component takes is not assumed. Up to eight are made until one has
    // the old index, and the assertion below fails if none does.
    for (int i = 0; i < 8 && !second; ++i) {
        auto* r = GameObject::Create("again")->AddComponent<Runner>();
        if (r->Id().index == old.index) second = r;
    }
    ASSERT_NE(second, nullptr);
    auto h = second->StartRoutine(second->Frames(100));
    // Same index but an outdated generation, so this must stop nothing. Matching owners by index
    // alone would end the new owner's routine.
    Scheduler::Get().StopOwnedBy(old);
    EXPECT_TRUE(Scheduler::Get().IsRunning(h));
    Step();
    EXPECT_EQ(second->log.size(), 2u);
}
