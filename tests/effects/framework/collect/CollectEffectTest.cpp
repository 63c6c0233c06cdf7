/*
 * Runs a collect effect on a small particle burst in a stepped runtime and checks what its
 * callbacks report. Each test calls Make to build the particle object and the target, starts the
 * collect with MoveItemLerp, then advances time with Frames and looks at the counters its lambdas
 * changed. The cases cover a normal payout, a burst of zero particles and a stop before the end.
 */
#include "effects/framework/collect/CollectEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/random/Random.h"

namespace {

using Quillmont::Core::Effects::CollectEffect::CollectEffect;

// A burst of `count` long-lived particles, pulled to a point 3 units away.
struct CollectEffectTest : ::testing::Test {
    Engine::Runtime rt;
    CollectEffect* effect = nullptr;
    Engine::ParticleSystem* system = nullptr;
    Engine::GameObject* end = nullptr;

    // Must run before a test touches effect, system or end, which are null until then. The fixed
    // seed makes random draws repeat from run to run.
    void Make(int count) {
        Engine::Random::InitState(3);
        Engine::GameObject& object = rt.CreateGameObject("Coins");
        Engine::ParticleSystem::Settings settings;
        settings.looping = false;
        settings.playOnEnable = false;
        settings.emissionRate = 0;
        settings.bursts = {{0.0f, count}};
        settings.startLifetime = 10.0f;
        settings.startSpeed = 0.5f;
        settings.simulationSpace = Engine::ParticleSimulationSpace::World;
        system = &object.AddComponent<Engine::ParticleSystem>(settings);
        effect = &object.AddComponent<CollectEffect>();
        effect->SetSpeedMove(6.0f);
        end = &rt.CreateGameObject("Counter");
        end->GetTransform().SetPosition({3, 0, 0});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(0.05f);
    }
};

TEST_F(CollectEffectTest, TheRewardIsPaidInPartsAsParticlesArriveAndTheRestAtTheEnd) {
    Make(4);
    std::vector<int> parts;
    int first = 0, complete = 0;
    effect->MoveItemLerp(
        10, &end->GetTransform(), [&] { ++complete; }, [&] { ++first; },
        [&](int part) { parts.push_back(part); });
    EXPECT_TRUE(effect->IsPlaying());
    // 40 steps of 0.05 s are 2 s, well inside the 10 s lifetime, so an empty system afterwards
    // cannot come from particles expiring.
    Frames(40);
    EXPECT_EQ(parts, (std::vector<int>{2, 2, 2, 2, 2}));  // 10 / 4 each, then 10 mod 4
    EXPECT_EQ(first, 1);
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(CollectEffectTest, WithNoParticlesItCompletesRightAfterItsWaitWithARemainderOfZero) {
    Make(0);
    std::vector<int> parts;
    int complete = 0;
    effect->MoveItemLerp(
        7, nullptr, [&] { ++complete; }, {}, [&](int part) { parts.push_back(part); });
    Frames(8);  // the 0.3 s wait
    EXPECT_EQ(parts, std::vector<int>{0});
    EXPECT_EQ(complete, 1);
}

TEST_F(CollectEffectTest, StoppingEndsTheCollectWithoutACallback) {
    Make(3);
    int calls = 0;
    effect->MoveItemLerp(
        3, &end->GetTransform(), [&] { ++calls; }, [&] { ++calls; }, [&](int) { ++calls; });
    // Two steps are 0.1 s, so the stop lands before any callback is due; the 40 steps after it
    // give a late one time to show.
    Frames(2);
    effect->StopEffects();
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(effect->IsPlaying());
}

}  // namespace
