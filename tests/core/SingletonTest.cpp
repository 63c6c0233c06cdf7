/*
 * Checks that Pool::Instance() returns the component on the object carrying the type's name and
 * initialises it once. Objects are placed by hand because the lookup makes none, and the counters
 * in Pool show which hooks ran.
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
    void Build() override { ++builds; }

protected:
    void Init() override { ++inits; }
};

namespace {

// Must match the qualified name of the class above, so renaming the class or its namespace means
// changing this text too.
constexpr const char* kObjectName = "SingletonTesting::Pool";

TEST(SingletonTest, FindsTheObjectNamedAfterTheTypeAndInitialisesItOnceButNeverMakesOne) {
    Engine::Runtime runtime;
    EXPECT_EQ(Pool::Instance(), nullptr);
    Engine::GameObject& bare = runtime.CreateGameObject(kObjectName);
    EXPECT_EQ(Pool::Instance(), nullptr);  // the object alone is not enough
    EXPECT_TRUE(runtime.FindObjectsOfType<Pool>().empty());

    Pool& pool = bare.AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), &pool);
    EXPECT_EQ(Pool::Instance(), &pool);
    EXPECT_EQ(pool.inits, 1);
    // Being looked up runs Init but not Build.
    EXPECT_EQ(pool.builds, 0);

    // The first runtime is still alive here, with its own Pool already found, yet the lookup must
    // now answer from the newer one.
    Engine::Runtime next;
    Pool& placed = next.CreateGameObject(kObjectName).AddComponent<Pool>();
    // A Pool elsewhere is not the one: only the named object counts.
    next.CreateGameObject("elsewhere").AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), &placed);
    EXPECT_EQ(placed.inits, 1);
}

TEST(SingletonTest, ADestroyedInstanceIsNoneUntilAnotherIsPlaced) {
    Engine::Runtime runtime;
    Pool& first = runtime.CreateGameObject(kObjectName).AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), &first);
    runtime.Destroy(first.GetGameObject());
    // The step comes before the lookup so that the destroyed object is gone. With no other Pool
    // placed, the answer is null.
    runtime.Step(1 / 60.f);
    EXPECT_EQ(Pool::Instance(), nullptr);
    Pool& second = runtime.CreateGameObject(kObjectName).AddComponent<Pool>();
    EXPECT_EQ(Pool::Instance(), &second);
    // The replacement gets an Init of its own, as initialisation is counted per object.
    EXPECT_EQ(second.inits, 1);
}

}  // namespace
}  // namespace SingletonTesting
