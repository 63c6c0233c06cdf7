/*
 * Plays particle systems placed under UI elements and reads back the frame's UI batches. One
 * describes an effect with a single predictable particle, AddParticles hangs it under a parent
 * element, and Frame advances the runtime and returns what was rendered. From the batches the
 * tests check draw order among images, the effect of the parent's scale on size, speed and
 * gravity, and fading through a CanvasGroup.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace Engine;

// One particle at the emitter's centre, standing still unless given a speed.
ParticleSystem::Settings One(float size = 1.0f, float speed = 0.0f) {
    // With a zero rate and no looping, the burst of one at time 0 is the only source of particles.
    // The 10 second lifetime outlasts the longest test, which runs for about one second.
    ParticleSystem::Settings s;
    s.looping = false;
    s.emissionRate = 0.0f;
    s.startLifetime = 10.0f;
    s.startSpeed = speed;
    s.startSize = size;
    s.startColor = ColorRange(glm::vec4(1, 0.5f, 0, 1));
    s.shape = EmitterShape::Point();
    s.bursts = {{0.0f, 1}};
    return s;
}

class UiParticlesTest : public UiTest::UiFixture {
protected:
    // A fixed seed keeps runs repeatable wherever the emitter draws random numbers.
    UiParticlesTest() { Random::InitState(3); }

    Image& AddImage(const char* name, glm::vec2 at) {
        auto& r = Element(name, Root(), {100, 100}, at);
        return r.GetGameObject().AddComponent<Image>();
    }
    ParticleSystem& AddParticles(RectTransform& parent, const ParticleSystem::Settings& s) {
        // The element has zero size: the drawn size comes from the particle's start size and the
        // inherited scale, not from this rect.
        auto& r = Element("fx", parent, {0, 0});
        return r.GetGameObject().AddComponent<ParticleSystem>(s);
    }
    // Steps by a fixed 1/60 s, so counting calls measures simulated time. Each call moves the
    // particles on, so call it once per wanted frame and keep the result.
    const RenderFrame& Frame() {
        rt.Step(1 / 60.0f);
        return RenderSystem::Get().LastFrame();
    }
};

TEST_F(UiParticlesTest, ParticlesAreDrawnInHierarchyOrderBetweenTheImages) {
    AddImage("below", {0, 0}).SetColor({1, 0, 0, 1});
    // The holder has no Image, so it adds no batch of its own and the count below stays at three.
    auto& holder = Element("holder", Root(), {10, 10});
    AddParticles(holder, One(40.0f));
    AddImage("above", {0, 0}).SetColor({0, 0, 1, 1});
    const RenderFrame& f = Frame();

    ASSERT_EQ(f.uiCount, 3u) << "image, particles, image";
    EXPECT_EQ(f.ui[0].cornerColors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(f.ui[1].material, ParticleRenderer::Get().DefaultMaterial());
    ASSERT_EQ(f.ui[1].instances.size(), 1u);
    EXPECT_EQ(f.ui[1].cornerColors.size(), 4u);
    EXPECT_EQ(f.ui[1].cornerColors[0], glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(f.ui[2].cornerColors[0], glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(f.transparentCount + f.opaqueCount, 0u) << "not drawn again with the world";

    const UiTest::PixelBox box = UiTest::OnScreen(f, f.ui[1].instances[0]);
    EXPECT_NEAR(box.min.x, 540 - 20, 0.01f);
    EXPECT_NEAR(box.max.y, 960 + 20, 0.01f) << "a 40-unit dot at the centre of the screen";
}

TEST_F(UiParticlesTest, AUnitScaleEffectUnderAScaledIconPlaysThatMuchLarger) {
    // An effect authored at unit scale: size 0.1, one unit per second straight up, no gravity.
    auto s = One(0.1f, 1.0f);
    s.shape = EmitterShape::Cone(0.0f, 0.0f);
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        s.simulationSpace = space;
        auto& icon = Element("icon", Root(), {100, 100});
        icon.GetTransform().SetLocalScale(glm::vec3(300.0f));
        auto& fx = AddParticles(icon, s);
        fx.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // the cone's axis points up the screen
        Frame();
        // These 29 frames and the one gathered below make the 30 that follow the birth: 0.5 s x
        // 300 = 150 pixels.
        for (int i = 0; i < 29; ++i) Frame();
        const RenderFrame& f = Frame();
        ASSERT_EQ(f.uiCount, 1u);
        const UiTest::PixelBox box = UiTest::OnScreen(f, f.ui[0].instances[0]);
        EXPECT_NEAR(box.max.x - box.min.x, 30.0f, 0.01f) << "0.1 x 300";
        // Born at the end of the first frame, then 30 frames of 1/60 s at 300 units per second.
        EXPECT_NEAR((box.min.y + box.max.y) * 0.5f - 960.0f, 150.0f, 1.0f) << static_cast<int>(space);
        // Removes the icon with its effect and runs a frame, so that the second simulation space
        // again starts with a single UI batch.
        rt.Destroy(icon.GetGameObject());
        Frame();
    }
}

TEST_F(UiParticlesTest, GravityPullsDownTheScreenAtTheEffectsScale) {
    auto s = One(0.1f);
    s.gravity = 10.0f;
    s.gravityModifier = 1.0f;
    auto& icon = Element("icon", Root(), {100, 100});
    icon.GetTransform().SetLocalScale(glm::vec3(100.0f));
    AddParticles(icon, s);
    Frame();
    // With the frame gathered below, 61 frames follow the birth, about 1.02 s. Half of 1000 x 1.02
    // squared is roughly 517 pixels of fall, and the bounds leave room for the stepwise
    // integration.
    for (int i = 0; i < 60; ++i) Frame();
    const RenderFrame& f = Frame();
    const UiTest::PixelBox box = UiTest::OnScreen(f, f.ui[0].instances[0]);
    // About half of 10 x 100 units/s² over one second.
    EXPECT_LT((box.min.y + box.max.y) * 0.5f - 960.0f, -450.0f);
    EXPECT_GT((box.min.y + box.max.y) * 0.5f - 960.0f, -560.0f);
}

TEST_F(UiParticlesTest, AHiddenOrFadedGroupHidesItsParticles) {
    auto& holder = Element("holder", Root(), {10, 10});
    AddParticles(holder, One(40.0f));
    auto& group = holder.GetGameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    // The particle's own alpha is 1, so the drawn alpha equals the group's 0.5.
    EXPECT_EQ(Frame().ui[0].cornerColors[0].a, 0.5f);
    group.SetAlpha(0.0f);
    // At zero alpha the batch is dropped altogether, not submitted with invisible colours.
    EXPECT_EQ(Frame().uiCount, 0u);
}

}  // namespace
