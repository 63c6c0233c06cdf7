/*
 * Moves box colliders into and out of a trigger box and records what two components on it pass
 * along: one raises an event for its subscribers, the other calls a single replaceable function.
 * Contacts are noticed in a physics step, so a position is set first and a step run after it. A
 * further contact needs a step spent apart, because staying in overlap reports nothing new.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/TriggerObject.h"
#include "gameplay/TriggerPassHandler.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::GameObject;
using Engine::Transform;

class TriggerForwardingTest : public ::testing::Test {
protected:
    GameObject& Box(const char* name, const glm::vec3& position, bool trigger) {
        GameObject& go = rt.CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<BoxCollider>().SetIsTrigger(trigger);
        return go;
    }
    // One frame holding exactly one physics step.
    void PhysicsStep() { rt.Step(0.02f); }
    // Out of reach, then overlapping `at` again: one new contact.
    void Touch(GameObject& mover, const glm::vec3& at) {
        // Without this step out of reach, a mover already overlapping would only continue its old
        // contact.
        mover.GetTransform().SetPosition({50, 0, 0});
        PhysicsStep();
        mover.GetTransform().SetPosition(at);
        PhysicsStep();
    }

    Engine::Runtime rt;
};

TEST_F(TriggerForwardingTest, TriggerObjectRaisesOncePerContactWithItsTransformAndTheOtherCollider) {
    GameObject& sensor = Box("sensor", {0, 0, 0}, true);
    TriggerObject& trigger = sensor.AddComponent<TriggerObject>();
    GameObject& piece = Box("piece", {50, 0, 0}, false);
    std::vector<std::string> heard;
    Engine::Subscription sub = trigger.TriggerEnterHandler.Subscribe([&](Transform& own, Collider& other) {
        // Compared by address: the listener must get the sensor's own Transform, not a copy or
        // that of the piece.
        EXPECT_EQ(&own, &sensor.GetTransform());
        heard.push_back(other.Name());
    });

    Touch(piece, {0.5f, 0, 0});
    EXPECT_EQ(heard, std::vector<std::string>{"piece"});
    // Staying in contact raises nothing more; a new contact raises again.
    for (int i = 0; i < 5; ++i) PhysicsStep();
    EXPECT_EQ(heard.size(), 1u);
    Touch(piece, {0, 0.5f, 0});
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TriggerForwardingTest, DisablingOrDestroyingATriggerObjectDropsItsListeners) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        GameObject& sensor = Box("sensor", {0, 0, 0}, true);
        TriggerObject& trigger = sensor.AddComponent<TriggerObject>();
        GameObject& piece = Box("piece", {50, 0, 0}, false);
        int heard = 0;
        Engine::Subscription sub =
            trigger.TriggerEnterHandler.Subscribe([&](Transform&, Collider&) { ++heard; });

        if (destroy) {
            rt.Destroy(sensor);
            PhysicsStep();
            // Checked after a step, once the destruction has been carried out; disabling, below,
            // drops the listener at once.
            EXPECT_FALSE(sub.Active());
            Touch(piece, {0, 0, 0});
        } else {
            trigger.SetEnabled(false);
            EXPECT_FALSE(sub.Active());
            // Enabling again does not bring the old subscription back, so the next touch must
            // count nothing.
            trigger.SetEnabled(true);
            Touch(piece, {0.5f, 0, 0});
            // Back on, it raises for whoever subscribes afresh.
            Engine::Subscription again =
                trigger.TriggerEnterHandler.Subscribe([&](Transform&, Collider&) { heard += 10; });
            Touch(piece, {0, 0.5f, 0});
            rt.Destroy(sensor);
        }
        // The different weights tell the listeners apart: 10 is the new one alone, while an old
        // one still listening would add 1 for each of the two touches and give 12.
        EXPECT_EQ(heard, destroy ? 0 : 10);
        // Both boxes are gone before the next round, which places its own pair at the same spots.
        rt.Destroy(piece);
        PhysicsStep();
    }
}

TEST_F(TriggerForwardingTest, TriggerPassHandlerHandsOnTheOtherColliderWhenSet) {
    GameObject& sensor = Box("sensor", {0, 0, 0}, true);
    TriggerPassHandler& pass = sensor.AddComponent<TriggerPassHandler>();
    GameObject& piece = Box("piece", {50, 0, 0}, false);

    // Unset, a contact passes nowhere.
    Touch(piece, {0.5f, 0, 0});

    std::vector<std::string> heard;
    pass.PassHandler = [&](Collider& other) { heard.push_back(other.Name()); };
    Touch(piece, {0.5f, 0, 0});
    // Another step in the same contact must not call the handler again.
    PhysicsStep();
    EXPECT_EQ(heard, std::vector<std::string>{"piece"});

    // A handler may clear itself while it runs.
    pass.PassHandler = [&](Collider& other) {
        heard.push_back(other.Name() + " once");
        // Clearing comes last, so nothing the lambda captured is used after the function holding
        // it has been replaced.
        pass.PassHandler = nullptr;
    };
    Touch(piece, {0, 0.5f, 0});
    // A new contact, but with no handler left it adds no second "piece once".
    Touch(piece, {0, -0.5f, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"piece", "piece once"}));
}

}  // namespace
