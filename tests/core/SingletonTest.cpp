/*
 * Tests a singleton tied to an object's name: Instance() looks for the object named after the
 * type, creates it if absent, adds the component if the object lacks one, and runs Init once. A
 * destroyed instance gives way to a freshly initialised one.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace SingletonTesting {

class Pool : public Singleton<Pool> {
public:
    int inits = 0;
    int builds = 0;
    // Counted to show that Instance() does not call it; a test expects 0.
    void Build() override { ++builds; }

protected:
    void Init() override { ++inits; }
};

namespace {

constexpr const char* kObjectName = "SingletonTesting::Pool";

TEST(SingletonTest, TheFirstCallMakesTheObjectNamedAfterTheTypeAndInitialisesItOnce) {
    Engine::Runtime runtime;
    Pool& pool = Pool::Instance();
    EXPECT_EQ(pool.GetGameObject().Name(), kObjectName);
    EXPECT_EQ(&Pool::Instance(), &pool);
    EXPECT_EQ(pool.inits, 1);
    EXPECT_EQ(pool.builds, 0);
    EXPECT_EQ(runtime.FindObjectsOfType<Pool>().size(), 1u);
}

TEST(SingletonTest, AnObjectOfThatNameIsUsed) {
    Engine::Runtime runtime;
    // Has the right name but no Pool, so Instance() must add one here and not make a second
    // object.
    Engine::GameObject& bare = runtime.CreateGameObject(kObjectName);
    Pool& pool = Pool::Instance();
    EXPECT_EQ(&pool.GetGameObject(), &bare);
    EXPECT_EQ(pool.inits, 1);

    // The first runtime is still alive here, yet the lookup must use the newer one.
    Engine::Runtime next;
    Pool& placed = next.CreateGameObject(kObjectName).AddComponent<Pool>();
    // A Pool elsewhere is not the one: only the named object counts.
    next.CreateGameObject("elsewhere").AddComponent<Pool>();
    EXPECT_EQ(&Pool::Instance(), &placed);
    EXPECT_EQ(placed.inits, 1);
}

TEST(SingletonTest, ADestroyedInstanceIsReplacedAndTheNewOneInitialised) {
    Engine::Runtime runtime;
    Pool& first = Pool::Instance();
    runtime.Destroy(first.GetGameObject());
    // The destroyed object is gone after this step, so the count below finds only the replacement.
    runtime.Step(1 / 60.f);
    Pool& second = Pool::Instance();
    EXPECT_EQ(second.inits, 1);
    EXPECT_EQ(runtime.FindObjectsOfType<Pool>().size(), 1u);
}

}  // namespace
}  // namespace SingletonTesting
