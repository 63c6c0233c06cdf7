/*
 * Checks how pooled objects are created from a template path, handed out, taken back and reused. A
 * test takes objects through Take(), gives them back by a direct call, by lifetime or all
 * together, and follows the result through FreeCount and the objects' active state. Behaviour that
 * is spread over time needs rt.Step, since lifetimes and bulk returns advance by frames.
 */
#include "core/PoolManager.h"

#include <gtest/gtest.h>

#include "core/PoolObject.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/services/ServiceContainer.h"

namespace {

using Quillmont::Core::PoolManager;
using Quillmont::Core::PoolObject;

constexpr const char* kPath = "tests/pool/spark";
const glm::quat kNoTurn{1, 0, 0, 0};

struct PoolManagerTest : ::testing::Test {
    Engine::Runtime rt;
    PoolManager* pools = nullptr;

    static void SetUpTestSuite() {
        // Registered once for the suite, while the builder receives the runtime as an argument, so
        // objects land in the world of the test that is running.
        Engine::Assets::RegisterTemplate(kPath, [](Engine::Runtime& runtime) -> Engine::GameObject& {
            Engine::GameObject& object = runtime.CreateGameObject("Spark");
            object.AddComponent<PoolObject>();
            return object;
        });
    }
    void SetUp() override {
        // The binding has to be in the container before Build, and Resolve comes after it.
        auto& container = rt.Module<Engine::ServiceContainer>();
        PoolManager::Bind(container);
        container.Build();
        pools = container.Resolve<PoolManager>();
        ASSERT_NE(pools, nullptr);
    }
    // The defaults describe the plainest request: no parent, no initial stock and no automatic
    // return. The position of 1, 2, 3 is distinctive so that the placement can be checked.
    PoolObject* Take(Engine::Transform* parent = nullptr, int defaultCounts = 0, bool autoDestroy = false,
                     float existTime = 0) {
        return pools->ActiveTemplate(kPath, autoDestroy, existTime, parent, {1, 2, 3}, kNoTurn, false,
                                     defaultCounts);
    }
};

TEST_F(PoolManagerTest, TheContainerAndInstanceReachTheSameManager) {
    EXPECT_EQ(PoolManager::Instance(), pools);
}

TEST_F(PoolManagerTest, ANewPoolStartsWithItsDefaultCountAndHandsOutOneOfThem) {
    PoolObject* object = Take(nullptr, 3);
    ASSERT_NE(object, nullptr);
    // Three objects were made and one of them was handed out, leaving two. A total of three shows
    // that no extra one was created for the request.
    EXPECT_EQ(pools->FreeCount(kPath), 2u);
    EXPECT_EQ(rt.FindObjectsOfType<PoolObject>(true).size(), 3u);
    EXPECT_TRUE(object->GetGameObject().ActiveSelf());
    EXPECT_EQ(object->Path(), kPath);
    // Without a parent it goes under the pool's holder, at the given local placement.
    Engine::Transform* holder = object->GetTransform().Parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetGameObject().Name(), std::string("Pool_") + kPath);
    EXPECT_EQ(holder->Parent(), &pools->GetTransform());
    EXPECT_EQ(object->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(Take()->GetTransform().Parent(), holder);  // one holder per path
}

TEST_F(PoolManagerTest, AReleasedObjectIsTakenAgainAndAReleaseTwiceKeepsItOnce) {
    PoolObject* object = Take();
    int news = 0;
    // Subscribed after the first take, so the count covers the reuse alone and must end at 1.
    auto subscription = object->OnNewCallback.Subscribe([&] { ++news; });
    pools->DeactiveTemplate(*object);
    // Were the second release to add the object again, two later takes would both receive it and
    // two users would share one object.
    pools->DeactiveTemplate(*object);
    EXPECT_FALSE(object->GetGameObject().ActiveSelf());
    EXPECT_EQ(pools->FreeCount(kPath), 1u);

    EXPECT_EQ(Take(), object);
    EXPECT_EQ(news, 1);
    EXPECT_NE(Take(), object);  // not handed out a second time
    EXPECT_EQ(pools->FreeCount(kPath), 0u);
}

TEST_F(PoolManagerTest, AnObjectDestroyedOutsideThePoolIsNotHandedOut) {
    PoolObject* object = Take();
    // The handle turns false once the object is gone, whereas the raw pointer would dangle and
    // must not be used after the step.
    Engine::Handle<PoolObject> gone(object);
    pools->DeactiveTemplate(*object);
    rt.Destroy(object->GetGameObject());
    rt.Step(0.1f);
    ASSERT_FALSE(gone);
    PoolObject* fresh = Take();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->GetGameObject().ActiveSelf());
}

TEST_F(PoolManagerTest, AnAutoDestroyedObjectReturnsOnceItsAgeHasReachedItsLifetime) {
    PoolObject* object = Take(nullptr, 0, true, 2.0f);
    // Eight frames of 0.25 s bring the age to exactly 2, without rounding because 0.25 is exact in
    // binary. The object is still active at that point, and the ninth frame returns it.
    for (int i = 0; i < 8; ++i) rt.Step(0.25f);
    EXPECT_TRUE(object->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(object->curExistTime, 2.0f);
    rt.Step(0.25f);
    EXPECT_FALSE(object->GetGameObject().ActiveSelf());
    EXPECT_TRUE(object->IsFree());
    EXPECT_EQ(pools->FreeCount(kPath), 1u);
}

TEST_F(PoolManagerTest, HandingBackAllGoesOnePerFrameWithoutDuplicates) {
    Engine::Transform& parent = rt.CreateGameObject("Effects").GetTransform();
    PoolObject* a = Take(&parent);
    PoolObject* b = Take(&parent);
    PoolObject* c = Take(&parent);
    EXPECT_EQ(a->GetTransform().Parent(), &parent);
    // One object is free before the bulk return. The first of the remaining two joins it at once,
    // making 2, the next frame makes 3, and a further frame stays at 3 because the one already
    // back is not added again.
    pools->DeactiveTemplate(*b);  // already back
    pools->DeactiveAllTemplate(kPath);
    EXPECT_EQ(pools->FreeCount(kPath), 2u);  // the first goes at once
    rt.Step(0.1f);
    EXPECT_EQ(pools->FreeCount(kPath), 3u);
    rt.Step(0.1f);
    EXPECT_EQ(pools->FreeCount(kPath), 3u);
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
}

TEST_F(PoolManagerTest, AMissingTemplateGivesNoneAndSaysWhich) {
    // Even with a default count of 2 requested, an unknown path yields no object and leaves no
    // pool behind.
    EXPECT_EQ(pools->ActiveTemplate("tests/pool/none", false, 0, nullptr, {}, kNoTurn, false, 2), nullptr);
    EXPECT_EQ(pools->FindPool("tests/pool/none"), nullptr);
}

}  // namespace
