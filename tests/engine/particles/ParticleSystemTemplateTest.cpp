/*
 * Checks that a particle system described in JSON loads into matching settings, that a bad setting
 * fails the load with a log entry naming it, and that live particles spin and slow as configured.
 * The template tests write one component into a prefab file under a content folder and load it
 * back through Assets, then either instantiate the template or read the captured log. The spin
 * test uses no files and hands its settings straight to the component.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using namespace Engine;

struct ParticleSystemTemplateTest : ::testing::Test {
    Runtime rt;
    Testing::ContentFolder content;
    // Load writes into this folder but reads through Assets, so the root must point here before
    // the first Load.
    void SetUp() override { Assets::SetContentRoot(content.Root()); }
    std::shared_ptr<const Template> Load(const std::string& system) {
        content.Write("Prefabs/fx.json", R"({"type": "Template", "components": [)" + system + "]}");
        return Assets::LoadTemplate("Prefabs/fx");
    }
};

TEST_F(ParticleSystemTemplateTest, SettingsComeByNameAndAStockSpriteBecomesItsPicture) {
    auto tmpl = Load(R"({"type": "ParticleSystem", "looping": false, "startLifetime": [1.5, 2],
        "startSize": 0.3, "angularVelocity": [-90, 90], "startColor": [[1, 0.5, 0.7], [0.5, 0.9, 0.7, 1]],
        "bursts": [[0, 12]], "drag": 1.5, "shape": {"type": "Cone", "angle": 40, "radius": 0.5},
        "sizeOverLife": [[0, 1], [1, 0]], "simulationSpace": "World", "sprite": "confetti"})");
    ASSERT_NE(tmpl, nullptr);
    auto* system = rt.Instantiate(*tmpl).GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    const ParticleSystem::Settings& s = system->GetSettings();
    EXPECT_FALSE(s.looping);
    EXPECT_FLOAT_EQ(s.startLifetime.max, 2.0f);
    // A lone number fills the range too: 0.3 must arrive as the minimum.
    EXPECT_FLOAT_EQ(s.startSize.min, 0.3f);
    EXPECT_FLOAT_EQ(s.angularVelocity.min, -90.0f);
    EXPECT_FLOAT_EQ(s.startColor.max.g, 0.9f);
    EXPECT_FLOAT_EQ(s.drag, 1.5f);
    EXPECT_EQ(s.bursts.size(), 1u);
    EXPECT_FLOAT_EQ(s.shape.angle, 40.0f);
    EXPECT_EQ(s.simulationSpace, ParticleSimulationSpace::World);
    ASSERT_NE(system->GetMaterial(), nullptr);
    EXPECT_NE(system->GetMaterial()->MainTexture(), nullptr);
}

TEST_F(ParticleSystemTemplateTest, ABadSettingFailsTheLoadNamingIt) {
    struct Case {
        const char* system;
        const char* message;
    };
    // In order: an unknown key, a range whose minimum exceeds its maximum, an unknown sprite name,
    // and curve keys whose times run backwards (0.5, then 0.2).
    for (const Case& c :
         {Case{R"({"type": "ParticleSystem", "lifetime": 2})", "lifetime"},
          Case{R"({"type": "ParticleSystem", "startSize": [2, 1]})", "startSize"},
          Case{R"({"type": "ParticleSystem", "sprite": "sparkle"})", "sprite"},
          Case{R"({"type": "ParticleSystem", "sizeOverLife": [[0.5, 1], [0.2, 0]]})", "sizeOverLife"}}) {
        SCOPED_TRACE(c.system);
        // Opened before the load and fresh for each case, so the last entry comes from this load.
        LogCapture log;
        EXPECT_EQ(Load(c.system), nullptr);
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_NE(log.Entries().back().text.find(c.message), std::string::npos) << log.Entries().back().text;
    }
}

TEST(ParticleSpinTest, ParticlesTurnAtTheirAngularVelocityAndSlowWithDrag) {
    Runtime rt;
    ParticleSystem::Settings settings;
    // With emission off, Emit(1) supplies the only particle, and its lifetime of 10 outlasts the
    // 1.1 seconds stepped.
    settings.emissionRate = 0;
    settings.startLifetime = 10.0f;
    settings.startSpeed = 4.0f;
    settings.angularVelocity = 90.0f;
    settings.drag = 0.5f;
    auto& system = rt.CreateGameObject("Spin").AddComponent<ParticleSystem>(settings);
    system.Emit(1);
    rt.Step(0.1f);
    ASSERT_EQ(system.ParticleCount(), 1);
    const float speed0 = glm::length(system.Particles()[0].velocity);
    const float rotation0 = system.Particles()[0].rotation;
    for (int i = 0; i < 10; ++i) rt.Step(0.1f);
    EXPECT_NEAR(system.Particles()[0].rotation - rotation0, 90.0f, 1e-3f);
    // Drag applies per step: each multiplies speed by 1 - 0.5 * 0.1 = 0.95. Ten steps leave about
    // 0.599; a continuous exp(-0.5), about 0.607, would miss the tolerance.
    EXPECT_NEAR(glm::length(system.Particles()[0].velocity), speed0 * std::pow(0.95f, 10.0f), 1e-3f);
}

}  // namespace
