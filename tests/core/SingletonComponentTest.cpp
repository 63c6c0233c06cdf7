/*
 * Follows Coins::Instance() through the life of a world: it takes an active component already in
 * the scene, creates a named object when there is none, and makes a new one after the old is
 * destroyed or the runtime is replaced. Each test needs a live runtime before the first call.
 */
#include "core/SingletonComponent.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace SingletonComponentTesting {

class Coins : public SingletonComponent<Coins> {
public:
    int created = 0;

protected:
    void OnCreated() override { ++created; }
};

namespace {

int CountNamed(const Engine::Runtime& runtime, const std::string& name) {
    int count = 0;
    // The comparison yields 0 or 1, so only matching names are added.
    for (Coins* c : runtime.FindObjectsOfType<Coins>(true)) count += c->GetGameObject().Name() == name;
    return count;
}

TEST(SingletonComponentTest, WithoutOneInTheSceneTheFirstCallMakesIt) {
    Engine::Runtime runtime;
    Coins& first = Coins::Instance();
    EXPECT_EQ(first.GetGameObject().Name(), "SingleTon_ Coins");
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(&Coins::Instance(), &first);
    EXPECT_EQ(CountNamed(runtime, "SingleTon_ Coins"), 1);
}

TEST(SingletonComponentTest, TheFirstActiveOneInTheSceneIsTaken) {
    Engine::Runtime runtime;
    // Created before the active one, so choosing by creation order alone would return the wrong
    // component.
    Engine::GameObject& hidden = runtime.CreateGameObject("hidden");
    hidden.AddComponent<Coins>();
    hidden.SetActive(false);
    Coins& placed = runtime.CreateGameObject("placed").AddComponent<Coins>();
    EXPECT_EQ(&Coins::Instance(), &placed);
    EXPECT_EQ(runtime.Find("SingleTon_ Coins"), nullptr);
}

TEST(SingletonComponentTest, ADestroyedInstanceIsReplaced) {
    std::optional<Engine::Runtime> runtime(std::in_place);
    Coins& first = Coins::Instance();
    runtime->Destroy(first.GetGameObject());
    // The destroyed object goes away with this step; the replacement is asked for afterwards.
    runtime->Step(1 / 60.f);
    Coins& second = Coins::Instance();
    // The counter belongs to the instance, so 1 means the hook ran once on the new object.
    EXPECT_EQ(second.created, 1);
    EXPECT_EQ(CountNamed(*runtime, "SingleTon_ Coins"), 1);

    // A new world never sees the last one's instance.
    runtime.reset();
    runtime.emplace();
    EXPECT_EQ(Coins::Instance().GetGameObject().Name(), "SingleTon_ Coins");
    EXPECT_EQ(CountNamed(*runtime, "SingleTon_ Coins"), 1);
}

}  // namespace
}  // namespace SingletonComponentTesting
