/*
 * Checks how ObjectPool lends out and takes back objects built from a template. The pool fills a
 * container with inactive objects, and GetObject hands out an idle one before it builds another.
 * BuildItem counts the objects built, so comparing that count with the number of requests tells
 * reuse from new construction. Each test starts from the fixture's fresh container and a counter
 * set to zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "puzzle_ui/ObjectPool.h"
#include "support/HeadlessApp.h"

using Engine::GameObject;
using Pelloran::ObjectPool;

namespace {

// Counts what the template built, so a test sees when the pool makes a new object.
int g_built = 0;
GameObject* BuildItem(Engine::Transform* parent) {
    ++g_built;
    return GameObject::CreateUI("item_" + std::to_string(g_built), parent);
}

// The container hangs under owner, while other is a second parent that borrowed objects are moved
// to.
class PoolTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        // The counter is a global that outlives a single test, so without this reset the exact
        // counts would depend on which tests ran before.
        g_built = 0;
        owner = GameObject::CreateUI("Owner");
        other = GameObject::CreateUI("Other");
        container = ObjectPool::CreatePoolContainer(owner->transform(), "pool_container");
    }
    GameObject* owner = nullptr;
    GameObject* other = nullptr;
    Engine::Transform* container = nullptr;
};

}  // namespace

TEST_F(PoolTest, TheContainerIsANamedEmptyChild) {
    EXPECT_EQ(container->parent(), owner->transform());
    EXPECT_EQ(container->gameObject()->name, "pool_container");
    EXPECT_EQ(container->childCount(), 0u);
    EXPECT_NE(container->gameObject()->rectTransform(), nullptr);  // a UI parent gets a UI container
    Engine::Transform* plain = ObjectPool::CreatePoolContainer(GameObject::Create("Plain")->transform(), "idle");
    EXPECT_EQ(plain->gameObject()->rectTransform(), nullptr);
}

TEST_F(PoolTest, TheInitialObjectsWaitInactiveInTheContainer) {
    ObjectPool pool(Engine::Prefab{"Item", &BuildItem}, 3, container);
    EXPECT_EQ(g_built, 3);
    EXPECT_EQ(pool.Count(), 3u);
    ASSERT_EQ(container->childCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(container->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(PoolTest, GetObjectReusesTheFirstIdleObjectThenBuildsMore) {
    ObjectPool pool(Engine::Prefab{"Item", &BuildItem}, 2, container);
    // Both pointers are taken before the first loan, because moving an object to another parent
    // changes the container's child list.
    GameObject* first = container->GetChild(0)->gameObject();
    GameObject* second = container->GetChild(1)->gameObject();

    GameObject* a = pool.GetObject(true, other->transform());
    EXPECT_EQ(a, first);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), other->transform());

    GameObject* b = pool.GetObject(false);  // stays where it is, inactive
    EXPECT_EQ(b, second);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->transform()->parent(), container);
    // With a and b both active, the next request finds nothing idle and has to build a third
    // object.
    b->SetActive(true);

    GameObject* c = pool.GetObject();  // every pooled object is in use
    EXPECT_EQ(g_built, 3);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(pool.Count(), 3u);

    // Returning one makes it the next to be handed out.
    pool.ReturnObjectToPool(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), container);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(g_built, 3);
}

TEST_F(PoolTest, ReturnAllPutsEveryObjectBackInactive) {
    ObjectPool pool(Engine::Prefab{"Item", &BuildItem}, 1, container);
    // The first call takes the one initial object and the other three build, which makes four.
    for (int i = 0; i < 4; ++i) pool.GetObject(true, other->transform());
    EXPECT_EQ(other->transform()->childCount(), 4u);
    pool.ReturnAllObjectsToPool();
    EXPECT_EQ(other->transform()->childCount(), 0u);
    ASSERT_EQ(container->childCount(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(container->GetChild(i)->gameObject()->activeSelf());
    // These objects stay in the container but become active, so each call has to pick a different
    // one.
    for (int i = 0; i < 4; ++i) pool.GetObject();
    EXPECT_EQ(g_built, 4);  // all four reused
}

TEST_F(PoolTest, ADestroyedObjectLeavesThePool) {
    ObjectPool pool(Engine::Prefab{"Item", &BuildItem}, 2, container);
    GameObject* a = pool.GetObject(true, other->transform());
    Engine::Destroy(a);
    // The frame step lets the destruction take effect before the pool is counted.
    Step();
    EXPECT_EQ(pool.Count(), 1u);
    pool.ReturnAllObjectsToPool();  // does not touch the freed object
    GameObject* b = pool.GetObject();
    GameObject* c = pool.GetObject();
    EXPECT_NE(b, c);
    // Two objects were built at the start. One was destroyed, the survivor serves one request, and
    // the other request builds the third.
    EXPECT_EQ(g_built, 3);
}

TEST_F(PoolTest, AnEmptyTemplateBuildsNothing) {
    ObjectPool pool(Engine::Prefab{}, 3, container);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.GetObject(), nullptr);
    // A default-constructed pool has neither template nor container, yet both calls must be
    // harmless.
    ObjectPool none;
    EXPECT_EQ(none.GetObject(), nullptr);
    none.ReturnAllObjectsToPool();
}
