/*
 * Exercises pools of effect instances, from direct requests up to the config, manager and
 * installer built on them. A request by name takes a free instance, makes a new one while the pool
 * is under its limit, or recycles one that is playing. When an instance ends, it is deactivated
 * and returned under the registry, ready for the next request. The tests use small particle
 * templates with known lifetimes, so the frame on which an effect ends can be worked out.
 */
#include "effects/framework/Effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/framework/EffectConfig.h"
#include "effects/framework/EffectInstaller.h"
#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "effects/framework/ParticlePlayer.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/ServiceContainer.h"

namespace {

using namespace Quillmont::Core::Effects;

// A burst of `lifetime` seconds (looping: it never ends on its own) under a ParticlePlayer.
Engine::GameObject& BuildBurst(Engine::Runtime& rt, const char* name, bool looping, float lifetime) {
    // The rate is zero, so particles come only from the burst of four at the start of each 0.1 s
    // cycle. A looping system repeats that burst, while a single one is over once its four
    // particles have died.
    Engine::GameObject& root = rt.CreateGameObject(name);
    Engine::ParticleSystem::Settings settings;
    settings.looping = looping;
    settings.duration = 0.1f;
    settings.emissionRate = 0.0f;
    settings.bursts = {{0.0f, 4}};
    settings.startLifetime = lifetime;
    settings.stopAction = Engine::ParticleStopAction::Disable;  // the player must undo this
    root.AddComponent<Engine::ParticleSystem>(settings);
    root.AddComponent<ParticlePlayer>();
    return root;
}

// The initialiser runs before main, so the templates are registered once for the whole process and
// each test's own runtime can build from them. No template is registered for "Missing", which one
// test relies on.
[[maybe_unused]] const bool kTemplates = [] {
    Engine::Assets::RegisterTemplate("tests/effects/Loop", [](Engine::Runtime& rt) -> Engine::GameObject& {
        return BuildBurst(rt, "Loop", true, 1.0f);
    });
    Engine::Assets::RegisterTemplate("tests/effects/Burst", [](Engine::Runtime& rt) -> Engine::GameObject& {
        return BuildBurst(rt, "Burst", false, 0.25f);
    });
    Engine::Assets::RegisterTemplate(
        "tests/effects/NoPlayer",
        [](Engine::Runtime& rt) -> Engine::GameObject& { return rt.CreateGameObject("NoPlayer"); });
    return true;
}();

struct EffectsTest : ::testing::Test {
    Engine::Runtime rt;
    Effects* effects = nullptr;

    void SetUp() override {
        effects = &rt.CreateGameObject("Effects").AddComponent<Effects>();
        effects->SetEffectsPath("tests/effects/");
        // The number is the most instances a pool may hold. The last two entries fail in different
        // ways: "Missing" has no template, and "NoPlayer" has one that carries no effect player.
        effects->SetEffectsProperties({EffectProperty("Loop", 2), EffectProperty("Burst", 3),
                                       EffectProperty("Missing", 1), EffectProperty("NoPlayer", 1)});
    }
    EffectPlayer* Play(const char* name, Engine::Transform* parent = nullptr,
                       glm::vec3 at = glm::vec3(0.0f)) {
        return effects->PlayEffect(name, parent, at, glm::quat(0, 0, 0, 0));
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
};

TEST_F(EffectsTest, AtItsLimitAPoolRecyclesTheLeastRecentlyStartedInstance) {
    EffectPlayer* first = Play("Loop", nullptr, {1, 0, 0});
    EffectPlayer* second = Play("Loop", nullptr, {2, 0, 0});
    ASSERT_NE(first, nullptr);
    // The limit is two, so the second request still makes a new instance instead of recycling the
    // first.
    ASSERT_NE(second, first);
    Frames(1);

    int firstEnds = 0;
    auto counting = first->EndEffect.Subscribe([&](EffectPlayer&) { ++firstEnds; });
    EXPECT_EQ(Play("Loop", nullptr, {3, 0, 0}), first);  // stopped, then started again at the new place
    // Recycling ends the old run properly: whoever listened for the end of the first effect hears
    // of it once, before the instance is handed out again.
    EXPECT_EQ(firstEnds, 1);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->GetTransform().LocalPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(Play("Loop"), second);  // now second is the oldest
    // Recycling changes which instance is oldest but not the order of the pool, which stays the
    // order of creation.
    EXPECT_EQ(effects->Pool("Loop"), (std::vector<EffectPlayer*>{first, second}));
    EXPECT_EQ(effects->ActiveCount(), 2);

    // A free instance goes first, whatever its age.
    second->Stop();
    EXPECT_FALSE(second->GetGameObject().ActiveSelf());
    // By age alone first would be taken, as it was restarted before second. It is still playing,
    // so the stopped one is preferred.
    EXPECT_EQ(Play("Loop"), second);
}

TEST_F(EffectsTest, AFinishedBurstGoesBackToItsPoolInTheFirstFrameAfterItsLastParticle) {
    Engine::Transform& bubble = rt.CreateGameObject("Bubble").GetTransform();
    EffectPlayer* burst = Play("Burst", &bubble, {0, 0, -0.1f});
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetTransform().Parent(), &bubble);
    int frames = 0;
    // The cap of 40 frames turns a burst that fails to end into a failed check instead of a hang.
    while (burst->GetGameObject().ActiveSelf() && frames < 40) {
        Frames(1);
        ++frames;
    }
    // Born at the end of the first frame, the particles live 0.25 s: five frames of 0.05 s.
    EXPECT_GE(frames, 6);
    // One frame for birth and five for the lifetime give 6, and the upper bound leaves two more
    // for noticing the end and returning the instance.
    EXPECT_LE(frames, 8);
    // Back under the registry, the instance no longer dies with the bubble it was played on.
    EXPECT_EQ(burst->GetTransform().Parent(), &effects->GetTransform());
    EXPECT_EQ(effects->ActiveCount(), 0);
    EXPECT_EQ(Play("Burst"), burst);
}

TEST_F(EffectsTest, AnEffectThatCannotBeMadeIsReportedOnceAndPlaysNothing) {
    for (const char* name : {"Unlisted", "Missing", "NoPlayer"}) {
        // A new capture for each name keeps one name's warning out of the next count.
        Engine::LogCapture log;
        EXPECT_EQ(Play(name), nullptr) << name;
        // The second request has to fail as quietly as it fails surely: the count below allows one
        // warning for the two calls.
        EXPECT_EQ(Play(name), nullptr) << name;
        int warnings = 0;
        for (const Engine::LogEntry& entry : log.Entries()) {
            if (entry.level == Engine::LogLevel::Warning && entry.text.starts_with(Effects::kNotFound))
                ++warnings;
        }
        EXPECT_EQ(warnings, 1) << name;
    }
    EXPECT_EQ(effects->ActiveCount(), 0);
}

TEST_F(EffectsTest, AnInstanceDestroyedWithItsParentIsForgottenAndTheNextRequestMakesANewOne) {
    Engine::GameObject& bubble = rt.CreateGameObject("Bubble");
    EffectPlayer* doomed = Play("Loop", &bubble.GetTransform());
    EffectPlayer* other = Play("Loop");
    Frames(1);
    // The effect is a child of the bubble, so it is destroyed along with it. The pool must drop
    // its pointer, or a later request could hand out a dead instance.
    rt.Destroy(bubble);
    Frames(1);
    EXPECT_EQ(effects->Pool("Loop"), std::vector<EffectPlayer*>{other});
    EXPECT_EQ(effects->ActiveCount(), 1);
    EffectPlayer* fresh = Play("Loop");
    ASSERT_NE(fresh, nullptr);
    // The pool is down to one of two, so there is room to make an instance and other is left
    // playing.
    EXPECT_NE(fresh, other);
    EXPECT_EQ(effects->Pool("Loop").size(), 2u);
    (void)doomed;
}

TEST_F(EffectsTest, FadeLetsParticlesDieOutAndStopsAnInactivePlayerAtOnce) {
    EffectPlayer* loop = Play("Loop");
    // Two frames let particles be born, so that the fade has something to wait for.
    Frames(2);
    loop->Fade();
    Frames(1);
    EXPECT_TRUE(loop->GetGameObject().ActiveSelf());  // live particles run on
    // 1.5 s is longer than the one-second lifetime, so the last particle is gone even if it was
    // born just before the fade.
    Frames(30);
    EXPECT_FALSE(loop->GetGameObject().ActiveSelf());
    EXPECT_EQ(effects->ActiveCount(), 0);

    EffectPlayer* again = Play("Loop");
    // An inactive object gets no updates, so a fade that waited for its particles would not
    // finish. The end is expected inside the call itself, with no frame stepped.
    again->GetGameObject().SetActive(false);
    int ends = 0;
    auto counting = again->EndEffect.Subscribe([&](EffectPlayer&) { ++ends; });
    again->Fade();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(effects->ActiveCount(), 0);
}

TEST_F(EffectsTest, AConfigStopsTheInstanceItStartedBeforeItStartsTheNext) {
    EffectManager manager;
    manager.SetEffects(effects);
    Engine::GameObject& anchor = rt.CreateGameObject("Anchor");
    anchor.GetTransform().SetPosition({4, 5, 0});
    EffectConfig config("Loop", &anchor.GetTransform());
    config.SetEffectManagerInstance(&manager);

    EffectPlayer* first = config.PlayEffectInPos();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(4, 5, 0));
    EffectPlayer* second = config.PlayEffectInParent();
    // The pool has room for two, so starting before stopping would have returned a different
    // instance and left both playing.
    EXPECT_EQ(second, first);  // stopped first, so the free instance is the same one
    EXPECT_EQ(second->GetTransform().Parent(), &anchor.GetTransform());
    EXPECT_EQ(effects->ActiveCount(), 1);
    EXPECT_TRUE(config.IsPlaying());
    config.StopEffect();
    EXPECT_FALSE(config.IsPlaying());
    EXPECT_EQ(effects->ActiveCount(), 0);
    EXPECT_EQ(EffectConfig("", &anchor.GetTransform()).PlayEffectInPos(), nullptr);
}

TEST_F(EffectsTest, TheInstallerMakesTheRegistryAndItsStartUpInstancesWhenTheContainerIsBuilt) {
    Engine::Assets::RegisterTemplate("tests/effects/Registry", [](Engine::Runtime& r) -> Engine::GameObject& {
        Engine::GameObject& root = r.CreateGameObject("Registry");
        auto& registry = root.AddComponent<Effects>();
        registry.SetEffectsPath("tests/effects/");
        // Up to four instances are allowed and three are made at start-up.
        registry.SetEffectsProperties({EffectProperty("Burst", 4, true, 3)});
        return root;
    });
    auto& container = rt.Module<Engine::ServiceContainer>();
    EffectInstaller::InstallBindings(container, Engine::Assets::LoadTemplate("tests/effects/Registry"));
    container.Build();
    auto* manager = container.Resolve<EffectManager>();
    ASSERT_NE(manager, nullptr);
    Effects* registry = container.Resolve<Effects>();
    ASSERT_EQ(manager->GetEffects(), registry);
    EXPECT_EQ(registry->Pool("Burst").size(), 3u);
    EXPECT_NE(manager->PlayEffect("Burst"), nullptr);
    // The request was met by one of the three waiting instances, so the pool did not grow towards
    // its limit of four.
    EXPECT_EQ(registry->Pool("Burst").size(), 3u);
    manager->StopAllActiveEffects();
    EXPECT_EQ(registry->ActiveCount(), 0);
}

}  // namespace
