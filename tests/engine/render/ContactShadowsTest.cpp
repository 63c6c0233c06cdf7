#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowCaster.h"

namespace {

using namespace Engine;

const DrawBatch* ShadowBatch(const RenderFrame& f) {
    for (std::size_t i = 0; i < f.transparentCount; ++i) {
        if (f.transparent[i].material && f.transparent[i].material->Name() == "ContactShadow")
            return &f.transparent[i];
    }
    return nullptr;
}

TEST(ContactShadowsTest, LiftedCasterThrowsALargerFainterShadowOnThePlane) {
    Runtime rt;
    rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    ContactShadows::Get().SetPlaneZ(0.2f);
    auto& resting = rt.CreateGameObject("resting");
    resting.AddComponent<ShadowCaster>(glm::vec2(2, 2));
    auto& lifted = rt.CreateGameObject("lifted");
    lifted.GetTransform().SetLocalPosition({3, 0, -1.0f});
    lifted.AddComponent<ShadowCaster>(glm::vec2(2, 2));
    auto& behind = rt.CreateGameObject("behind the table");
    behind.GetTransform().SetLocalPosition({0, 0, 1.0f});
    behind.AddComponent<ShadowCaster>(glm::vec2(2, 2));

    RenderSystem::Get().Gather();
    const DrawBatch* b = ShadowBatch(RenderSystem::Get().LastFrame());
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->instances.size(), 2u) << "nothing behind the table casts onto it";
    const glm::mat4& rest = b->instances[0];
    const glm::mat4& lift = b->instances[1];
    EXPECT_NEAR(rest[3].z, 0.2f, 0.01f);
    EXPECT_NEAR(lift[3].z, 0.2f, 0.01f);
    EXPECT_GT(glm::length(glm::vec3(lift[0])), glm::length(glm::vec3(rest[0])));
    EXPECT_LT(b->colors[1].a, b->colors[0].a);
}

TEST(ContactShadowsTest, DisabledCasterCastsNothing) {
    Runtime rt;
    rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    auto& c = rt.CreateGameObject("c").AddComponent<ShadowCaster>(glm::vec2(1, 1));
    c.SetEnabled(false);
    RenderSystem::Get().Gather();
    EXPECT_EQ(ShadowBatch(RenderSystem::Get().LastFrame()), nullptr);
    c.SetEnabled(true);
    rt.Destroy(c.GetGameObject());
    rt.Step(0.016f);
    RenderSystem::Get().Gather();
    EXPECT_EQ(ShadowBatch(RenderSystem::Get().LastFrame()), nullptr);
    EXPECT_EQ(ContactShadows::Get().CasterCount(), 0);
}

}  // namespace
