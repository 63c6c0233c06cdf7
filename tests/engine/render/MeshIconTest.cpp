#include <gtest/gtest.h>

#include "support/OffscreenGl.h"

#include <unistd.h>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshIcon.h"
#include "engine/render/RenderFrame.h"

namespace {

using namespace Engine;

MaterialPtr Red() {
    auto m = std::make_shared<Material>("Lit", "red");
    m->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    return m;
}

// Where a point of the mesh lands in the icon, in normalised device coordinates.
glm::vec2 Ndc(const RenderFrame& f, const glm::vec3& p) {
    const glm::vec4 clip = f.projection * f.view * f.opaque[0].instances[0] * glm::vec4(p, 1.0f);
    return glm::vec2(clip) / clip.w;
}

TEST(MeshIconTest, FramesTheTurnedMeshInsideTheSquare) {
    // A long box off the origin, turned: it must still be centred and fit whatever the turn.
    auto box = MeshFactory::Box({4.0f, 1.0f, 0.5f});
    for (auto& p : box->positions) p += glm::vec3(3, -2, 1);
    box->RecalculateBounds();
    MeshIcon::Options options;
    options.size = 64;
    options.rotation = glm::quat(glm::radians(glm::vec3(-30, 40, 10)));
    const RenderFrame f = MeshIcon::Frame(box, Red(), options);

    EXPECT_EQ(f.width, 128) << "drawn at the supersampled size";
    EXPECT_EQ(f.clearColor.a, 0.0f) << "see-through behind the mesh";
    ASSERT_EQ(f.opaqueCount, 1u);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : box->positions) {
        const glm::vec2 ndc = Ndc(f, p);
        lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
    }
    EXPECT_GE(lo.x, -1.0f);
    EXPECT_GE(lo.y, -1.0f);
    EXPECT_LE(hi.x, 1.0f);
    EXPECT_LE(hi.y, 1.0f);
    EXPECT_GT(hi.x - lo.x, 1.0f) << "and fills a good part of it";
    EXPECT_NEAR(glm::length(Ndc(f, glm::vec3(3, -2, 1))), 0.0f, 1e-4f) << "centred on the bounds";
}

TEST(MeshIconTest, AHeadlessBackendDrawsNoIcon) {
    HeadlessRenderBackend headless;
    EXPECT_EQ(MeshIcon::Render(headless, MeshFactory::Sphere(1.0f), Red(), {}), nullptr);
    EXPECT_EQ(MeshIcon::Render(headless, nullptr, Red(), {}), nullptr);
}

TEST(MeshIconTest, ReducingKeepsEdgeColoursAgainstTheClearBackground) {
    // One red texel among three clear ones reduces to the same red at a quarter alpha.
    Texture big(2, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    TexturePtr small = MeshIcon::Reduce(big, 2);
    ASSERT_EQ(small->Width(), 1);
    EXPECT_EQ(small->Pixels()[0], 255);
    EXPECT_EQ(small->Pixels()[3], 64);
}

class MeshIconGlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(gl.Open(32, 48)); }

    Runtime rt;
    TestSupport::OffscreenGl gl;
};

TEST_F(MeshIconGlTest, RendersTheMeshIntoATextureAndWritesItAsPng) {
    MeshIcon::Options options;
    options.size = 48;
    TexturePtr icon = MeshIcon::Render(gl.Backend(), MeshFactory::Sphere(1.0f, 24), Red(), options);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->Width(), 48);
    ASSERT_EQ(icon->Height(), 48);
    auto at = [&](int x, int y) { return &icon->Pixels()[(static_cast<std::size_t>(y) * 48 + x) * 4]; };
    const std::uint8_t* centre = at(24, 24);
    EXPECT_EQ(centre[3], 255) << "the sphere is opaque";
    EXPECT_GT(centre[0], 2 * centre[1]) << "and red";
    EXPECT_EQ(at(1, 1)[3], 0) << "the corners stay clear";
    EXPECT_EQ(at(46, 46)[3], 0);
    // The light comes from above: the top of the sphere (rows run bottom to top) is the brighter.
    EXPECT_GT(at(24, 32)[0], at(24, 16)[0]);

    const auto file =
        std::filesystem::temp_directory_path() / ("popfold-icon-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(icon->SavePng(file));
    TexturePtr back = Texture::Load(file);
    std::filesystem::remove(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pixels(), icon->Pixels()) << "the file holds the icon, the right way up";
}

TEST_F(MeshIconGlTest, LeavesTheScreenFrameAlone) {
    // A frame on screen, then an icon, then the same screen pixels read back.
    RenderFrame screen;
    screen.width = 32, screen.height = 48;
    screen.clearColor = {0, 0, 1, 1};
    RenderStats stats;
    gl.Backend().Render(screen, stats);
    MeshIcon::Options options;
    options.size = 16;
    ASSERT_NE(MeshIcon::Render(gl.Backend(), MeshFactory::Box({1, 1, 1}), Red(), options), nullptr);
    const std::vector<std::uint8_t> px = gl.ReadPixels();
    EXPECT_EQ(px[2], 255) << "still the blue screen";
    EXPECT_EQ(px[0], 0);
}

}  // namespace
