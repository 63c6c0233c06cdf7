/*
 * Draws small scenes into a 64 by 96 off-screen target and checks the colour of chosen pixels. The
 * fixture opens the target and adds a camera with a blue background, so blue marks places that
 * nothing covered. Tests add squares, lights or a UI batch, call Frame to step the runtime and
 * read the picture back, then pick pixels with At. Colour checks use wide margins instead of exact
 * values.
 */
#include <gtest/gtest.h>

#include "support/OffscreenGl.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {

using namespace Engine;

// A unit square in x-y facing the camera (-z).
MeshPtr Square() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The corners run clockwise as seen from -z with x to the right: bottom left, top left, top
    // right. Reversing them would turn the visible side away from the camera.
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

struct Rgba {
    int r, g, b;
};

// Reads tightly packed four-byte pixels with the top row first and drops alpha. With w = 64, pixel
// (2, 1) starts at byte (64 + 2) * 4 = 264. Nothing checks the range, so x and yFromTop must lie
// inside the picture.
Rgba At(const std::vector<std::uint8_t>& px, int w, int x, int yFromTop) {
    std::size_t i =
        (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// Renders off-screen on the CPU rasteriser: no display or GPU needed.
class GlRenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure while opening ends SetUp here, and GoogleTest then skips the test body
        // instead of drawing without a target.
        ASSERT_NO_FATAL_FAILURE(gl.Open(64, 96));
        auto& cam = rt.CreateGameObject("Main Camera").AddComponent<Camera>();
        cam.SetBackgroundColor({0, 0, 1, 1});
    }

    // Each call steps and draws again, so a change to a material, light or camera shows up in the
    // next Frame and not in pixels already read.
    std::vector<std::uint8_t> Frame() {
        rt.Step(0.016f);
        return gl.ReadPixels();
    }

    // Members are destroyed in reverse order, so gl goes before rt; swapping the two declarations
    // would swap that.
    Runtime rt;
    TestSupport::OffscreenGl gl;
};

// The backdrop lies behind everything the camera draws: its gradient runs across the whole
// screen, and a mesh in front covers it.
TEST_F(GlRenderBackendTest, TheBackdropGradientLiesBehindTheScene) {
    auto& cam = *Camera::Main();
    CameraBackdrop backdrop;
    backdrop.from = {1, 0, 0, 1};
    backdrop.to = {0, 1, 0, 1};
    cam.SetBackdrop(backdrop);
    auto unlit = std::make_shared<Material>("Unlit");
    unlit->SetColor({1, 1, 1, 1});
    auto& square = rt.CreateGameObject("square");
    square.GetTransform().SetLocalPosition({0, 0, 3});
    square.AddComponent<MeshRenderer>(Square(), unlit);
    auto px = Frame();
    // With the angle left at its default, the gradient runs from red at the bottom to green at the
    // top. Rows 1 and 94 of 96 lie just inside the ends, hence limits of 25 and 230 instead of 0
    // and 255.
    const Rgba top = At(px, 64, 2, 1), bottom = At(px, 64, 2, 94), middle = At(px, 64, 32, 48);
    EXPECT_GT(top.g, 230);
    EXPECT_LT(top.r, 25);
    EXPECT_GT(bottom.r, 230);
    EXPECT_LT(bottom.g, 25);
    EXPECT_LT(top.b, 10) << "the background colour is covered";
    EXPECT_GT(middle.r, 230);
    EXPECT_GT(middle.g, 230);
    EXPECT_GT(middle.b, 230) << "the square in front of it";

    backdrop.angle = 90;  // left to right
    cam.SetBackdrop(backdrop);
    px = Frame();
    EXPECT_GT(At(px, 64, 1, 2).r, 230);
    EXPECT_GT(At(px, 64, 62, 2).g, 230);

    cam.ClearBackdrop();
    EXPECT_GT(At(Frame(), 64, 1, 1).b, 230) << "back to the background colour";
}

TEST_F(GlRenderBackendTest, MirroringFlipsWhichSideFacesTheCamera) {
    auto unlit = std::make_shared<Material>("Unlit");
    unlit->SetColor({1, 0, 0, 1});
    auto& left = rt.CreateGameObject("left");
    left.GetTransform().SetLocalPosition({-0.6f, 0, 3});
    left.AddComponent<MeshRenderer>(Square(), unlit);
    // Mirrored in z, like a popped dome: its outside now faces away, so only its back is seen.
    auto& right = rt.CreateGameObject("right");
    right.GetTransform().SetLocalPosition({0.6f, 0, 3});
    right.GetTransform().SetLocalScale({1, 1, -1});
    auto& mirrored = right.AddComponent<MeshRenderer>(Square(), unlit);
    auto px = Frame();
    // The corner lies outside both squares and shows the background, which proves that the frame
    // was cleared and drawn.
    Rgba corner = At(px, 64, 1, 1);
    EXPECT_LT(corner.r, 20);
    EXPECT_GT(corner.b, 230);
    // Columns 22 and 42 lie ten pixels either side of the centre column, one on each square.
    Rgba l = At(px, 64, 22, 48), r = At(px, 64, 42, 48);
    EXPECT_GT(l.r, 230);
    EXPECT_LT(l.b, 20);
    EXPECT_LT(r.r, 20) << "the mirrored square's back is culled";
    mirrored.OwnMaterial().SetDoubleSided(true);
    r = At(Frame(), 64, 42, 48);
    EXPECT_GT(r.r, 230);
    EXPECT_EQ(RenderSystem::Get().LastStats().drawCalls, 2);
}

TEST_F(GlRenderBackendTest, BackFacesAreCulledUnlessDoubleSided) {
    auto unlit = std::make_shared<Material>("Unlit");
    unlit->SetColor({0, 1, 0, 1});
    auto& away = rt.CreateGameObject("away");
    away.GetTransform().SetLocalPosition({0, 0, 3});
    // Half a turn about y points the face along +z, away from the camera. The centre pixel then
    // keeps the background, which has no green, until the material is double-sided.
    away.GetTransform().SetLocalEulerAngles({0, 180, 0});
    auto& r = away.AddComponent<MeshRenderer>(Square(), unlit);
    EXPECT_LT(At(Frame(), 64, 32, 48).g, 20);
    r.OwnMaterial().SetDoubleSided(true);
    EXPECT_GT(At(Frame(), 64, 32, 48).g, 230);
}

TEST_F(GlRenderBackendTest, LitSurfaceIsBrighterFacingTheLight) {
    auto lit = std::make_shared<Material>("Lit");
    lit->SetColor({0.8f, 0.3f, 0.5f, 1});
    auto& sq = rt.CreateGameObject("sq");
    sq.GetTransform().SetLocalPosition({0, 0, 3});
    sq.AddComponent<MeshRenderer>(Square(), lit);
    auto& light = rt.CreateGameObject("light");
    light.AddComponent<Light>();
    light.GetTransform().SetLocalEulerAngles({0, 0, 0});  // shining along +z, onto the square's face
    Rgba facing = At(Frame(), 64, 32, 48);
    light.GetTransform().SetLocalEulerAngles({0, 180, 0});  // from behind
    Rgba behind = At(Frame(), 64, 32, 48);
    // Comparing two readings of the same pixel tests the effect of direction without fixing the
    // exact brightness.
    EXPECT_GT(facing.r, behind.r + 40);
    EXPECT_GT(facing.r, facing.g) << "the material's colour shows";
}

TEST_F(GlRenderBackendTest, UiPassDrawsOnTopInPixels) {
    auto unlit = std::make_shared<Material>("Unlit");
    unlit->SetColor({1, 0, 0, 1});
    auto& sq = rt.CreateGameObject("sq");
    sq.GetTransform().SetLocalPosition({0, 0, 3});
    sq.GetTransform().SetLocalScale(glm::vec3(4));
    sq.AddComponent<MeshRenderer>(Square(), unlit);
    auto ui = std::make_shared<Material>("Unlit");
    ui->SetColor({0, 1, 0, 1});
    // Keeps culling from hiding the quad, whichever way round the UI pass sees it.
    ui->SetDoubleSided(true);
    auto quad = Square();
    // The lambda holds quad and ui by reference, so the source has to be removed before they go
    // out of scope.
    int source = RenderSystem::Get().AddBatchSource([&](RenderFrame& f) {
        DrawBatch& b = f.AddUiBatch();
        b.mesh = quad;
        b.material = ui;
        // A 20x20 pixel square centred 16 px from the left and 20 px from the bottom.
        b.instances.push_back(glm::scale(glm::translate(glm::mat4(1), {16, 20, 0}), {20, 20, 1}));
        b.uvTransforms.emplace_back(1, 1, 0, 0);
    });
    auto px = Frame();
    RenderSystem::Get().RemoveBatchSource(source);
    // UI positions count up from the bottom and At counts down from the top, so y = 20 is row 95 -
    // 20 = 75. The UI square spans x from 6 to 26, which leaves column 40 to the red square.
    Rgba inUi = At(px, 64, 16, 95 - 20), outside = At(px, 64, 40, 48);
    EXPECT_GT(inUi.g, 230);
    EXPECT_LT(inUi.r, 20);
    EXPECT_GT(outside.r, 230) << "the 3D square is still drawn under the UI";
}

}  // namespace
