/*
 * Pins down when a component's hooks run as its object is made, activated, disabled and destroyed.
 * Hooks components append entries to the shared g_log, and most tests compare that log after an
 * action and again after Step has run a frame. Awake and OnEnable come within the call that makes
 * the component active, Start and the updates wait for a frame, and destruction is carried out at
 * a frame's end.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/HeadlessApp.h"

using namespace Engine;

namespace {
// Entries stand in call order across all Hooks components, so comparing the whole vector checks
// the order and also that no extra hook ran.
std::vector<std::string> g_log;

class Hooks : public Component {
public:
    // The tag tells components apart in the log; the default gives "h.Awake", "h.Start" and so on.
    explicit Hooks(std::string t = "h") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Creates a child object with Hooks from inside its own Update.
class Spawner : public Component {
public:
    // Without this flag a second frame would make a second child, whose Awake and OnEnable would
    // mix into the log of the first.
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto* g = GameObject::Create("child", transform());
        g->AddComponent<Hooks>("late");
    }
};
}  // namespace

class LifecycleTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        // The log outlives a single test, so it is emptied last, after anything the base set-up
        // may have caused to be logged.
        g_log.clear();
    }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    auto* g = GameObject::Create("a");
    g->AddComponent<Hooks>();
    // No frame has run yet: on an active object AddComponent itself runs Awake and OnEnable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.Update", "h.LateUpdate"}));
    g_log.clear();
    Destroy(g);
    EXPECT_TRUE(g_log.empty()) << "destruction waits for the end of the frame";
    Step();
    // A doomed object gets no more updates; its hooks run at the end of the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.OnDisable", "h.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto* g = GameObject::Create("a", nullptr, false);
    auto* h = g->AddComponent<Hooks>();
    Step(2);
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(h->isActiveAndEnabled());
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    Step();
    // Entries 0 and 1 are Awake and OnEnable from the activation, so Start must come next. at()
    // throws on a shorter log, which fails the test instead of reading past the end.
    EXPECT_EQ(g_log.at(2), "h.Start");
    g_log.clear();
    // Both calls take effect at once, without a frame between them, so the off and on pair is
    // logged in full and does not cancel out.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.OnDisable", "h.OnEnable"})) << "Awake and Start never run twice";
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.OnDisable", "h.OnEnable", "h.Update", "h.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildUnderInactiveParentWaitsAndFollowsParent) {
    auto* parent = GameObject::Create("p", nullptr, false);
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Hooks>("c");
    // The child's own flag is on and only the parent holds it back: activeInHierarchy needs the
    // whole chain to be active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectMadeMidFrameStartsNextFrame) {
    auto* g = GameObject::Create("spawner");
    g->AddComponent<Spawner>();
    Step();
    // Made during Update: awake at once, no Start or Update in the frame it was made.
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], "late.Awake");
    EXPECT_EQ(g_log[1], "late.OnEnable");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late.Start"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late.Update"), 0);
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndNoStart) {
    auto* g = GameObject::Create("a");
    auto* h = g->AddComponent<Hooks>();
    h->SetEnabled(false);
    // Drops the Awake and OnEnable of AddComponent and the OnDisable that followed. Start has not
    // run yet, so it is still owed and comes in the first frame after the component is enabled
    // again.
    g_log.clear();
    Step();
    EXPECT_TRUE(g_log.empty());
    h->SetEnabled(true);
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.OnEnable", "h.Start", "h.Update", "h.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesObjectAlive) {
    auto* g = GameObject::Create("a");
    auto* h = g->AddComponent<Hooks>();
    // The raw pointer must not be followed once the component is gone; Ref can still be asked, and
    // turns false.
    Ref<Hooks> ref(h);
    Step();
    g_log.clear();
    Destroy(h);
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->GetComponent<Hooks>(), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "h.OnDestroy"), 1);
}

// OnDisable and OnDestroy answer an earlier OnEnable and Awake. This object had neither, so its
// log stays empty even through destruction.
TEST_F(LifecycleTest, NeverActivatedObjectGetsNoDestroyHook) {
    auto* g = GameObject::Create("a", nullptr, false);
    g->AddComponent<Hooks>();
    Destroy(g);
    Step();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndIsIdempotent) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Hooks>("c");
    Ref<GameObject> childRef(child);
    // Dooms the child three times within one frame, twice through its parent and once directly; it
    // must still get a single OnDestroy.
    Destroy(parent);
    Destroy(parent);
    Destroy(child);
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.OnDestroy"), 1);
}

TEST_F(LifecycleTest, GetComponentInChildrenHonoursInactive) {
    auto* root = GameObject::Create("root");
    auto* hidden = GameObject::Create("hidden", root->transform(), false);
    auto* h = hidden->AddComponent<Hooks>();
    EXPECT_EQ(root->GetComponentInChildren<Hooks>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Hooks>(true), h);
    // The global search skips inactive objects unless passed true, just as the search through
    // children does.
    EXPECT_EQ(FindObjectOfType<Hooks>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Hooks>(true), h);
    hidden->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Hooks>(), h);
    // The upward search begins at the component's own object, so h finds itself.
    EXPECT_EQ(h->GetComponentInParent<Hooks>(), h);
}

TEST_F(LifecycleTest, DeactivatingFromOwnUpdateIsSafe) {
    struct SelfOff : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            // Switches the object off while the frame is still running updates. Of the three
            // frames stepped, the first counts one update and the other two find the object
            // inactive, so the count stays at 1.
            gameObject()->SetActive(false);
        }
    };
    auto* g = GameObject::Create("a");
    auto* s = g->AddComponent<SelfOff>();
    Step(3);
    EXPECT_EQ(s->updates, 1);
}

// The rows form one continuous story on the same component: each starts in the state the row
// before it left, so they can't be reordered or removed singly.
TEST_F(LifecycleTest, OneStateFollowsEachStep) {
    using S = Component::State;
    GameObject* g = GameObject::Create("a", nullptr, false);
    Hooks* h = g->AddComponent<Hooks>();
    struct Case {
        const char* step;
        std::function<void()> run;
        S state;
        std::vector<std::string> hooks;
    };
    // Whether Start has run is remembered while the component is disabled. Enabling before the
    // first frame gives Enabled, with Start still to come; enabling after it goes from Disabled
    // straight to Started and logs only OnEnable.
    const std::vector<Case> cases = {
        {"made inactive", [] {}, S::Created, {}},
        {"enabled while inactive", [&] { h->SetEnabled(false), h->SetEnabled(true); }, S::Created, {}},
        {"disabled, then activated", [&] { h->SetEnabled(false), g->SetActive(true); }, S::Awake, {"h.Awake"}},
        {"enabled", [&] { h->SetEnabled(true); }, S::Enabled, {"h.OnEnable"}},
        {"disabled and enabled before Start", [&] { h->SetEnabled(false), h->SetEnabled(true); }, S::Enabled,
         {"h.OnDisable", "h.OnEnable"}},
        {"a frame", [&] { Step(); }, S::Started, {"h.Start", "h.Update", "h.LateUpdate"}},
        {"deactivated", [&] { g->SetActive(false); }, S::Disabled, {"h.OnDisable"}},
        {"disabled while inactive, then activated", [&] { h->SetEnabled(false), g->SetActive(true); }, S::Disabled,
         {}},
        {"enabled", [&] { h->SetEnabled(true); }, S::Started, {"h.OnEnable"}},
        {"destruction asked", [&] { Destroy(h); }, S::Started, {}},
    };
    for (const auto& c : cases) {
        g_log.clear();
        c.run();
        EXPECT_EQ(h->state(), c.state) << c.step;
        EXPECT_EQ(g_log, c.hooks) << c.step;
    }
    g_log.clear();
    // Destroy only marked the component, which is why the last row could still read its state;
    // after this frame h must not be used.
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.OnDisable", "h.OnDestroy"})) << "no Update once destruction is asked";
}
