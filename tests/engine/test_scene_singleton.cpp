/*
 * Checks how SceneSingleton keeps one registered instance per component type, finds one that has
 * not registered, and lets go of it when its object is destroyed. Three small components each
 * apply a different rule: the first registered stays, the last created takes over, or one is made
 * on demand. The tests create, switch off and destroy their objects, and call Step() where a
 * queued destruction has to take effect.
 */
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneSingleton.h"
#include "support/HeadlessApp.h"

using namespace Engine;

namespace {
// A scene singleton by the common rule: registered in Awake, cleared on destroy.
class Manager : public Component {
public:
    static Manager* Instance() { return SceneSingleton<Manager>::Instance(); }
    bool registered = false;

protected:
    // Keeps the answer, so a test can tell a refused instance from an accepted one. A component on
    // an inactive object has not come this far.
    void Awake() override { registered = SceneSingleton<Manager>::Register(this); }
    void OnDestroy() override { SceneSingleton<Manager>::Unregister(this); }
};

// The other rules built from the same parts: the last created wins, or one made on first access.
class LastWins : public Component {
protected:
    void Awake() override { SceneSingleton<LastWins>::Replace(this); }
    void OnDestroy() override { SceneSingleton<LastWins>::Unregister(this); }
};

class Made : public Component {
public:
    static int made;
    // Made neither registers nor unregisters itself. The lambda runs when nothing is registered,
    // and its result is what later calls return until that object is destroyed.
    static Made* Instance() {
        return SceneSingleton<Made>::RegisteredOr([] {
            ++made;
            return GameObject::Create("made")->AddComponent<Made>();
        });
    }
};
int Made::made = 0;
}  // namespace

class SceneSingletonTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        // The counter is static and would otherwise carry over from one test to the next.
        Made::made = 0;
    }
};

TEST_F(SceneSingletonTest, TheFirstRegisteredInstanceWins) {
    auto* first = GameObject::Create("first")->AddComponent<Manager>();
    auto* second = GameObject::Create("second")->AddComponent<Manager>();
    EXPECT_TRUE(first->registered);
    EXPECT_FALSE(second->registered) << "a second instance is refused and stays an ordinary component";
    EXPECT_EQ(Manager::Instance(), first);
    Destroy(first->gameObject());
    EXPECT_EQ(Manager::Instance(), first) << "still there until the end of the frame";
    Step();
    // The second was refused in Awake and has not registered since, so it can only come from a
    // search of the scene.
    EXPECT_EQ(Manager::Instance(), second) << "the registration lapses with its object; the other one is found";
    EXPECT_TRUE(SceneSingleton<Manager>::Exists());
}

TEST_F(SceneSingletonTest, InactiveObjectsAreFoundAndKeepTheirRegistration) {
    // Created inactive: its Awake has not run, yet it is the scene's instance.
    auto* sleeping = GameObject::Create("sleeping", nullptr, false)->AddComponent<Manager>();
    // Must come before Instance(): Exists() looks at the registration alone, while Instance()
    // searches and registers what it finds.
    EXPECT_FALSE(SceneSingleton<Manager>::Exists());
    EXPECT_EQ(Manager::Instance(), sleeping);
    // Found and registered: an active one made later does not take over.
    auto* awake = GameObject::Create("awake")->AddComponent<Manager>();
    EXPECT_FALSE(awake->registered);
    EXPECT_EQ(Manager::Instance(), sleeping);
    sleeping->gameObject()->SetActive(true);
    // Awake runs only now, on first activation, and registers the instance that the search had
    // already registered.
    EXPECT_TRUE(sleeping->registered) << "registering itself again is not a second instance";
    sleeping->gameObject()->SetActive(false);
    EXPECT_EQ(Manager::Instance(), sleeping) << "deactivation keeps the registration";
}

TEST_F(SceneSingletonTest, AnObjectQueuedForDestructionIsNotFound) {
    auto* doomed = GameObject::Create("doomed", nullptr, false)->AddComponent<Manager>();
    Destroy(doomed->gameObject());
    // No frame has passed, so the object still exists; being queued is enough for the search to
    // leave it out.
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* next = GameObject::Create("next", nullptr, false)->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), next);
}

TEST_F(SceneSingletonTest, TheOtherRulesAreBuiltFromTheSameParts) {
    auto* a = GameObject::Create("a")->AddComponent<LastWins>();
    EXPECT_EQ(SceneSingleton<LastWins>::Registered(), a);
    auto* b = GameObject::Create("b")->AddComponent<LastWins>();
    EXPECT_EQ(SceneSingleton<LastWins>::Registered(), b) << "the last created wins";
    Destroy(b->gameObject());
    Step();
    EXPECT_EQ(SceneSingleton<LastWins>::Registered(), nullptr) << "cleared on destroy, no search";

    Made* made = Made::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Made::Instance(), made);
    EXPECT_EQ(Made::made, 1) << "made once, on first access";
    Destroy(made->gameObject());
    Step();
    // The old pointer is dangling and its address may be used again, so the counter, not a
    // comparison of pointers, shows that a new one was made.
    EXPECT_NE(Made::Instance(), nullptr);
    EXPECT_EQ(Made::made, 2);
}
