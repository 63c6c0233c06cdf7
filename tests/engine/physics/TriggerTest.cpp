#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerListener.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Runtime;

// Records every enter it hears, and runs an optional reaction.
class EnterLog final : public Engine::Component, public Engine::TriggerListener {
public:
    void OnTriggerEnter(Collider& other) override {
        heard.push_back(other.Name());
        if (react) react(other);
    }
    std::vector<std::string> heard;
    std::function<void(Collider&)> react;
};

class TriggerTest : public testing::Test {
protected:
    struct Body {
        GameObject& object;
        BoxCollider& collider;
        EnterLog& log;
    };

    Body Make(const char* name, const glm::vec3& position, bool trigger) {
        auto& go = rt.CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        auto& collider = go.AddComponent<BoxCollider>();
        collider.SetIsTrigger(trigger);
        auto& log = go.AddComponent<EnterLog>();
        return {go, collider, log};
    }

    // One frame holding exactly one physics step.
    void PhysicsStep() { rt.Step(0.02f); }

    Runtime rt;
};

TEST_F(TriggerTest, EnterFiresOncePerOverlapOnBothSides) {
    Body a = Make("a", {0, 0, 0}, true);
    Body b = Make("b", {5, 0, 0}, true);
    PhysicsStep();
    EXPECT_TRUE(a.log.heard.empty());

    b.object.GetTransform().SetPosition({0.6f, 0, 0});
    PhysicsStep();
    EXPECT_EQ(a.log.heard, std::vector<std::string>{"b"});
    EXPECT_EQ(b.log.heard, std::vector<std::string>{"a"});
    for (int i = 0; i < 5; ++i) PhysicsStep();
    EXPECT_EQ(a.log.heard.size(), 1u);

    // Apart, then together again: a second enter.
    b.object.GetTransform().SetPosition({3, 0, 0});
    PhysicsStep();
    EXPECT_EQ(a.log.heard.size(), 1u);
    b.object.GetTransform().SetPosition({0, 0.9f, 0});
    PhysicsStep();
    EXPECT_EQ(a.log.heard.size(), 2u);
    EXPECT_EQ(b.log.heard.size(), 2u);
}

TEST_F(TriggerTest, OnlyPairsWithATriggerReport) {
    Body trigger = Make("trigger", {0, 0, 0}, true);
    Body solid = Make("solid", {0.5f, 0, 0}, false);
    Body other = Make("other", {0.5f, 0.5f, 0}, false);
    PhysicsStep();
    EXPECT_EQ(trigger.log.heard.size(), 2u);
    EXPECT_EQ(solid.log.heard, std::vector<std::string>{"trigger"});
    EXPECT_EQ(other.log.heard, std::vector<std::string>{"trigger"});

    // Turning a solid into a trigger makes its pair with the other solid count.
    solid.collider.SetIsTrigger(true);
    PhysicsStep();
    EXPECT_EQ(other.log.heard, (std::vector<std::string>{"trigger", "solid"}));
    // The trigger pair did not break, so it does not enter again.
    EXPECT_EQ(trigger.log.heard.size(), 2u);
}

TEST_F(TriggerTest, ATriggerAgainstAMeshCollider) {
    auto quad = std::make_shared<Engine::Mesh>();
    quad->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    auto& floor = rt.CreateGameObject("floor");
    floor.AddComponent<Engine::MeshCollider>(quad);
    Body probe = Make("probe", {0, 0, 3}, true);
    PhysicsStep();
    EXPECT_TRUE(probe.log.heard.empty());
    probe.object.GetTransform().SetPosition({0.5f, 0, 0.2f});
    PhysicsStep();
    EXPECT_EQ(probe.log.heard, std::vector<std::string>{"floor"});
}

TEST_F(TriggerTest, DisabledCollidersAndListenersHearNothing) {
    Body a = Make("a", {0, 0, 0}, true);
    Body b = Make("b", {0.5f, 0, 0}, true);
    b.collider.SetEnabled(false);
    a.log.SetEnabled(false);
    PhysicsStep();
    EXPECT_TRUE(a.log.heard.empty());
    EXPECT_TRUE(b.log.heard.empty());

    // Enabling while overlapping is an enter; the disabled listener still hears nothing.
    b.collider.SetEnabled(true);
    PhysicsStep();
    EXPECT_TRUE(a.log.heard.empty());
    EXPECT_EQ(b.log.heard, std::vector<std::string>{"a"});

    // Leaving the world and coming back while still overlapping enters again.
    a.object.SetActive(false);
    PhysicsStep();
    a.object.SetActive(true);
    PhysicsStep();
    EXPECT_EQ(b.log.heard.size(), 2u);
}

TEST_F(TriggerTest, ListenersMayDestroyOrDisableWhatTheyTouch) {
    Body hunter = Make("hunter", {0, 0, 0}, true);
    Body prey = Make("prey", {5, 0, 0}, true);
    Body bystander = Make("bystander", {5, 0.5f, 0}, true);
    auto preyHandle = Engine::Handle<GameObject>(prey.object);
    auto hunterHandle = Engine::Handle<GameObject>(hunter.object);
    std::vector<std::string> hunterHeard;
    hunter.log.react = [&](Collider& other) {
        hunterHeard.push_back(other.Name());
        rt.Destroy(other.GetGameObject());
        rt.Destroy(hunter.object);
    };
    // Turns off a collider whose pair is still waiting to be told.
    prey.log.react = [&](Collider&) { bystander.collider.SetEnabled(false); };

    hunter.object.GetTransform().SetPosition({5, 0.25f, 0});
    PhysicsStep();
    EXPECT_FALSE(preyHandle);
    EXPECT_FALSE(hunterHandle);
    // The bystander left the world before its pairs came up, so they were not reported.
    EXPECT_EQ(hunterHeard, std::vector<std::string>{"prey"});
    EXPECT_TRUE(bystander.log.heard.empty());
    Engine::RaycastHit hit;
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray{{5, 0.25f, -5}, {0, 0, 1}}, hit, 100, true));
    for (int i = 0; i < 3; ++i) PhysicsStep();
}

TEST_F(TriggerTest, AListenerThatDestroysItsOwnColliderComponentAtOnce) {
    // Destroying the component during the callback defers; the pair goes at the end of the frame.
    Body a = Make("a", {0, 0, 0}, true);
    Body b = Make("b", {0.5f, 0, 0}, true);
    a.log.react = [&](Collider&) { rt.Destroy(a.collider); };
    PhysicsStep();
    EXPECT_EQ(b.log.heard, std::vector<std::string>{"a"});
    EXPECT_EQ(rt.Module<Engine::PhysicsWorld>().ColliderCount(), 1u);
    PhysicsStep();
    EXPECT_EQ(b.log.heard.size(), 1u);
}

}  // namespace
