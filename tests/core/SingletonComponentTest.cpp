/*
 * Checks that Coins::Instance() finds a component already placed in the world and never creates
 * one. Tests place, hide or destroy Coins objects and compare the pointer returned, including
 * after the whole world has been replaced.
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
    // Counts the hook's calls, so a test can see that being found runs it once.
    void OnCreated() override { ++created; }
};

namespace {

TEST(SingletonComponentTest, WithoutOneInTheWorldItIsNoneAndNothingIsMade) {
    Engine::Runtime runtime;
    EXPECT_EQ(Coins::Instance(), nullptr);
    EXPECT_EQ(Coins::Instance(), nullptr);
    EXPECT_TRUE(runtime.FindObjectsOfType<Coins>(true).empty());
}

TEST(SingletonComponentTest, TheFirstActiveOneInTheWorldIsTaken) {
    Engine::Runtime runtime;
    Engine::GameObject& hidden = runtime.CreateGameObject("hidden");
    hidden.AddComponent<Coins>();
    hidden.SetActive(false);
    // An inactive object does not qualify, so the lookup stays empty until an active one is
    // placed.
    EXPECT_EQ(Coins::Instance(), nullptr);
    Coins& placed = runtime.CreateGameObject("placed").AddComponent<Coins>();
    EXPECT_EQ(Coins::Instance(), &placed);
    EXPECT_EQ(placed.created, 1);
}

TEST(SingletonComponentTest, ADestroyedInstanceIsSearchedForAgainAndANewWorldNeverSeesTheLast) {
    // Held in an optional so the world can be ended and a new one started within one test.
    std::optional<Engine::Runtime> runtime(std::in_place);
    Coins& first = runtime->CreateGameObject("first").AddComponent<Coins>();
    Coins& second = runtime->CreateGameObject("second").AddComponent<Coins>();
    EXPECT_EQ(Coins::Instance(), &first);
    runtime->Destroy(first.GetGameObject());
    runtime->Step(1 / 60.f);
    EXPECT_EQ(Coins::Instance(), &second);

    // The second object was the current instance when its world ended, so a remembered pointer
    // would now dangle. The new, empty world must give null.
    runtime.reset();
    runtime.emplace();
    EXPECT_EQ(Coins::Instance(), nullptr);
}

}  // namespace
}  // namespace SingletonComponentTesting
