/*
 * Checks how live particle systems become draw batches, by stepping a runtime and inspecting the
 * render system's last frame instead of pixels. Tests build systems from a still, long-lived
 * burst, so the particle count is known after one step and can identify a batch. They cover
 * instance matrices and colours, facing the camera, which systems are drawn, the order of batches,
 * and removing a batch source.
 */
#include "engine/particles/ParticleRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace Engine;

// Gives settings for exactly count particles, born at time 0 with no speed and no steady emission.
// Their 10 s lifetime far outlasts the few 0.02 s frames a test runs.
ParticleSystem::Settings Burst(int count) {
    ParticleSystem::Settings s;
    s.looping = false;
    s.emissionRate = 0.0f;
    s.startLifetime = 10.0f;
    s.startSpeed = 0.0f;
    s.shape = EmitterShape::Sphere(1.0f);
    s.bursts = {{0.0f, count}};
    return s;
}

class ParticleRendererTest : public ::testing::Test {
protected:
    // The fixed seed makes the random sizes, colours and positions repeat from run to run.
    ParticleRendererTest() {
        Random::InitState(5);
        camera = &rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    }

    ParticleSystem& Make(const ParticleSystem::Settings& s, glm::vec3 at = {0, 0, 5}) {
        auto& go = rt.CreateGameObject("fx");
        go.GetTransform().SetLocalPosition(at);
        return go.AddComponent<ParticleSystem>(s);
    }
    // A step has to come first, because the batches are built while the frame runs. Each call also
    // moves time on by 0.02 s, so two calls give two different frames.
    const RenderFrame& Frame() {
        rt.Step(0.02f);
        return RenderSystem::Get().LastFrame();
    }

    Runtime rt;
    Camera* camera = nullptr;
};

TEST_F(ParticleRendererTest, OneBatchPerSystemWithAnInstanceAndColourPerParticle) {
    auto s = Burst(7);
    s.startColor = ColorRange(glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 0.5f));
    s.startSize = FloatRange(0.2f, 0.6f);
    s.startRotation = FloatRange(0.0f, 360.0f);
    auto& ps = Make(s);
    const RenderFrame& f = Frame();

    ASSERT_EQ(f.transparentCount, 1u);
    const DrawBatch& b = f.transparent[0];
    EXPECT_EQ(b.material, ParticleRenderer::Get().DefaultMaterial());
    EXPECT_EQ(b.mesh, ParticleRenderer::Get().QuadMesh());
    EXPECT_FALSE(b.mirrored);
    ASSERT_EQ(b.instances.size(), 7u);
    ASSERT_EQ(b.colors.size(), 7u);
    ASSERT_EQ(b.uvTransforms.size(), 7u);
    // Instance i belongs to particle i. Column 3 of its matrix is the world position, while
    // columns 0 and 1 are the quad's x and y axes, whose length is the particle's size.
    for (std::size_t i = 0; i < 7; ++i) {
        const Particle& p = ps.Particles()[i];
        EXPECT_EQ(b.colors[i], ps.DrawnColor(p));
        EXPECT_NEAR(glm::distance(glm::vec3(b.instances[i][3]), ps.WorldPosition(p)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(b.instances[i][0])), p.size, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(b.instances[i][1])), p.size, 1e-5f);
    }
    EXPECT_EQ(RenderSystem::Get().LastStats().instances, 7);
}

TEST_F(ParticleRendererTest, QuadsFaceTheCameraTurnedByTheirRotation) {
    auto s = Burst(1);
    s.startRotation = 90.0f;
    s.startSize = 2.0f;
    auto& ps = Make(s);
    camera->GetTransform().SetLocalEulerAngles({0, 90, 0});  // looking along +x
    ps.GetTransform().SetLocalPosition({5, 0, 0});
    Frame();
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.transparentCount, 1u);
    const glm::mat4& m = f.transparent[0].instances.at(0);
    const Transform& cam = camera->GetTransform();
    // The quad's normal (-z) points back at the camera; a quarter turn puts its x along the view's up.
    EXPECT_NEAR(glm::distance(glm::vec3(m[2]), cam.Forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(glm::vec3(m[0]), cam.Up() * 2.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(glm::vec3(m[1]), -cam.Right() * 2.0f), 0.0f, 1e-5f);
    EXPECT_GT(glm::determinant(glm::mat3(m)), 0.0f) << "not mirrored";
}

TEST_F(ParticleRendererTest, ScaledTransformDoublesDrawnSizes) {
    auto s = Burst(3);
    s.startSize = 0.5f;
    auto& ps = Make(s);
    ps.GetTransform().SetLocalScale(glm::vec3(2));
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.transparentCount, 1u);
    for (const glm::mat4& m : f.transparent[0].instances)
        EXPECT_NEAR(glm::length(glm::vec3(m[0])), 1.0f, 1e-5f);
}

TEST_F(ParticleRendererTest, OnlyLiveWorldSpaceSystemsAreDrawn) {
    Make(Burst(2));
    auto ui = Burst(2);
    ui.renderSpace = ParticleRenderSpace::Ui;
    Make(ui);
    auto& off = Make(Burst(2));
    Make(Burst(0));  // nothing alive
    // The count takes in enabled systems whether or not they draw, so the Ui one and the empty one
    // are included.
    EXPECT_EQ(ParticleRenderer::Get().SystemCount(), 4);
    off.SetEnabled(false);
    EXPECT_EQ(ParticleRenderer::Get().SystemCount(), 3);
    EXPECT_EQ(Frame().transparentCount, 1u);
    auto& gone = Make(Burst(2));
    // Destroyed before its first frame, this system is out of the count after the next step and
    // adds no batch.
    rt.Destroy(gone.GetGameObject());
    Frame();
    EXPECT_EQ(ParticleRenderer::Get().SystemCount(), 3);
    EXPECT_EQ(Frame().transparentCount, 1u);
}

// Burst sizes 1 to 4 tell the batches apart. Within the default queue the system at z = 9 comes
// before the one at z = 3. The queue outranks distance: the system at z = 20 is the farthest but
// draws last, because its queue is 20.
TEST_F(ParticleRendererTest, BatchesKeepRenderQueueOrderAndFarSystemsGoFirst) {
    auto glass = std::make_shared<Material>("Unlit");
    glass->SetTransparent(true);
    glass->SetRenderQueue(10);
    rt.CreateGameObject("pane").AddComponent<MeshRenderer>(MeshFactory::Plane({1, 1}), glass);
    auto& nearFx = Make(Burst(1), {0, 0, 3});
    auto& farFx = Make(Burst(2), {0, 0, 9});
    // A copy, so that changing the queue leaves the shared default material, still used by the
    // near and far systems, as it was.
    auto own = ParticleRenderer::Get().DefaultMaterial()->Copy();
    auto& last = Make(Burst(3), {0, 0, 20});
    own->SetRenderQueue(20);
    last.SetMaterial(own);
    auto solid = std::make_shared<Material>("Unlit");
    auto& opaque = Make(Burst(4));
    opaque.SetMaterial(solid);
    (void)nearFx, (void)farFx;

    const RenderFrame& f = Frame();
    ASSERT_EQ(f.transparentCount, 4u);
    EXPECT_EQ(f.transparent[0].instances.size(), 2u) << "the far system first";
    EXPECT_EQ(f.transparent[1].instances.size(), 1u);
    EXPECT_EQ(f.transparent[2].material, glass) << "queue 10 after the default queue";
    EXPECT_EQ(f.transparent[3].material, own);
    ASSERT_EQ(f.opaqueCount, 1u) << "an opaque material draws in the opaque pass";
    EXPECT_EQ(f.opaque[0].instances.size(), 4u);
}

TEST_F(ParticleRendererTest, RemovedBatchSourceNoLongerRuns) {
    int runs = 0;
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns.
    const int id = RenderSystem::Get().AddBatchSource([&](RenderFrame&) { ++runs; });
    Frame();
    RenderSystem::Get().RemoveBatchSource(id);
    Frame();
    EXPECT_EQ(runs, 1);
}

}  // namespace
