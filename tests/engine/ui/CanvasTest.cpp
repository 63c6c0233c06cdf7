/*
 * Checks how a canvas maps its own units to screen pixels, both as an overlay and when placed in
 * front of a camera. The tests set the screen size and canvas mode, lay out elements under the
 * fixture's root rect, and compare world corners, projected pixels or hit tests with positions
 * computed by hand. Most numbers come from one rule: canvas units times the scale factor are
 * pixels, with a factor of 1 at 1080 x 1920. The remaining tests cover a canvas that loses its
 * camera and one nested in another.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"

namespace {

using namespace Engine;
using UiTest::UiFixture;

class CanvasTest : public UiFixture {};

// Match 0 follows the width and match 1 the height: 2340 / 1920 = 1.21875 in the tall case. In
// between, the ratios blend as powers and not as a plain average: 2160 x 1920 at 0.5 has ratios 2
// and 1, giving the square root of 2 and not 1.5.
TEST_F(CanvasTest, ScaleFactorFollowsTheScreenFromTheReferenceResolution) {
    struct Case {
        int width, height;
        float match;
        float scale;
    } cases[] = {
        {1080, 1920, 0, 1.0f},           {540, 960, 0, 0.5f},   {540, 960, 1, 0.5f},
        {540, 960, 0.5f, 0.5f},          {1080, 2340, 0, 1.0f}, {1080, 2340, 1, 1.21875f},
        {2160, 1920, 0.5f, 1.41421356f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::Get().SetSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->Size().x, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(Root().Size().y, c.height / c.scale, 1e-2f)
            << "the canvas rect is the screen in canvas units";
    }
}

TEST_F(CanvasTest, OverlayCanvasUnitsAreScreenPixelsTimesTheScale) {
    // Half of the reference in both directions, so the scale is 0.5 whatever the match is.
    Screen::Get().SetSize(540, 960);
    auto& badge = Element("badge", Root(), {100, 40});
    badge.SetAnchors({1, 1}, {1, 1});  // the top-right corner
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({-20, -30});
    glm::vec3 c[4];
    badge.GetWorldCorners(c);
    // Corner 2 is the top right and corner 0 the bottom left. The offset (-20, -30) becomes 10 and
    // 15 pixels in from the screen corner, and the 100 x 40 size becomes 50 x 20.
    EXPECT_NEAR(c[2].x, 540 - 10, 1e-3f);
    EXPECT_NEAR(c[2].y, 960 - 15, 1e-3f);
    EXPECT_NEAR(c[0].x, 540 - 10 - 50, 1e-3f);
    EXPECT_NEAR(c[0].y, 960 - 15 - 20, 1e-3f);
}

// The icon sits at the top-left of the canvas; its corners project onto the same pixels in both
// resolutions, scaled.
TEST_F(CanvasTest, CameraCanvasElementsHaveWorldPositionsTheCameraProjectsToTheirPixels) {
    auto& cam = AddCamera();
    // An off-centre, tilted camera makes the canvas plane oblique to the world axes, so a mix-up
    // of world and camera space would show.
    cam.GetTransform().SetPosition({3, 8, -12});
    cam.GetTransform().SetEulerAngles({35, 10, 0});
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetRenderCamera(&cam);
    canvas->SetPlaneDistance(6);
    auto& icon = Element("icon", Root(), {120, 80});
    icon.SetAnchors({0, 1}, {0, 1});
    icon.SetPivot({0, 1});
    icon.SetAnchoredPosition({40, -60});

    for (int factor : {1, 2}) {
        const float w = 1080.0f / factor, h = 1920.0f / factor, s = 1.0f / factor;
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Screen::Get().SetSize(static_cast<int>(w), static_cast<int>(h));
        glm::vec3 c[4];
        icon.GetWorldCorners(c);
        // In the order bottom left, top left, top right, bottom right. The icon spans 40 to 160
        // units from the left and 60 to 140 down from the top, while screen y counts up from the
        // bottom.
        const glm::vec2 expected[4] = {
            {40 * s, h - 140 * s}, {40 * s, h - 60 * s}, {160 * s, h - 60 * s}, {160 * s, h - 140 * s}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 px = cam.WorldToScreenPoint(c[i]);
            EXPECT_NEAR(px.x, expected[i].x, 0.05f) << "corner " << i;
            EXPECT_NEAR(px.y, expected[i].y, 0.05f) << "corner " << i;
            EXPECT_NEAR(px.z, 6.0f, 1e-3f) << "on the canvas plane";
        }
    }

    // The canvas follows the camera.
    cam.GetTransform().SetPosition({-5, 0, 2});
    glm::vec3 c[4];
    // No frame runs between moving the camera and this read, so the corners must follow the new
    // pose by themselves. The screen is still 540 x 960 from the last pass, which puts the top
    // left at (20, 930).
    icon.GetWorldCorners(c);
    const glm::vec3 px = cam.WorldToScreenPoint(c[1]);
    EXPECT_NEAR(px.x, 20, 0.05f);
    EXPECT_NEAR(px.y, 960 - 30, 0.05f);
}

TEST_F(CanvasTest, ACameraCanvasWithoutALiveCameraDrawsAsAnOverlay) {
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->EffectiveCamera(), nullptr);
    auto& cam = AddCamera();
    canvas->SetRenderCamera(&cam);
    EXPECT_EQ(canvas->EffectiveCamera(), &cam);
    rt.Destroy(cam.GetGameObject());
    // Lets the destruction take effect; after it the canvas must report no camera instead of a
    // stale pointer.
    rt.Step(0.016f);
    EXPECT_EQ(canvas->RenderCamera(), nullptr);
    canvas->UpdatePlacement();
    // Back as an overlay, the canvas is centred on the 1080 x 1920 screen.
    EXPECT_NEAR(canvasObject->GetTransform().Position().x, 540, 1e-3f);
    EXPECT_NEAR(canvasObject->GetTransform().Position().y, 960, 1e-3f);
}

// A nested canvas neither registers with the UiSystem as a root nor resizes itself to the screen.
// It keeps its 200 width and its offset of 10 from the centre, 540 + 10 = 550.
TEST_F(CanvasTest, ACanvasInsideAnotherIsPartOfIt) {
    auto& inner = Element("inner", Root(), {200, 100}, {10, 0});
    auto& innerCanvas = inner.GetGameObject().AddComponent<Canvas>();
    EXPECT_FALSE(innerCanvas.IsRootCanvas());
    EXPECT_EQ(UiSystem::Get().Canvases().size(), 1u);
    UiSystem::Get().UpdateCanvases();
    EXPECT_FLOAT_EQ(inner.Rect().width, 200) << "laid out as a plain rect";
    EXPECT_NEAR(inner.GetTransform().Position().x, 550, 1e-3f);
    EXPECT_EQ(inner.RootCanvas(), canvas);
}

TEST_F(CanvasTest, ScreenPointsMapBackOntoTheRectOfEitherKindOfCanvas) {
    auto& button = Element("button", Root(), {100, 60}, {200, -300});
    button.GetTransform().SetLocalEulerAngles({0, 0, 90});  // turned a quarter: 60 wide, 100 tall
    auto& cam = AddCamera();
    cam.GetTransform().SetPosition({1, 2, -8});
    cam.GetTransform().SetEulerAngles({15, -20, 0});
    for (auto mode : {CanvasRenderMode::ScreenSpaceOverlay, CanvasRenderMode::ScreenSpaceCamera}) {
        SCOPED_TRACE(static_cast<int>(mode));
        canvas->SetRenderMode(mode);
        canvas->SetRenderCamera(&cam);
        const glm::vec2 center{540 + 200, 960 - 300};
        glm::vec2 local;
        // After the quarter turn the button's local x axis points up the screen, so 40 pixels
        // above the centre is local (40, 0).
        ASSERT_TRUE(button.ScreenPointToLocalPoint(center + glm::vec2(0, 40), local));
        EXPECT_NEAR(local.x, 40, 1e-2f);
        EXPECT_NEAR(local.y, 0, 1e-2f);
        // On screen the button reaches 30 pixels sideways and 50 up and down: (25, 45) is inside,
        // while 35 across and 55 up are outside.
        EXPECT_TRUE(button.ContainsScreenPoint(center + glm::vec2(25, 45)));
        EXPECT_FALSE(button.ContainsScreenPoint(center + glm::vec2(35, 0)));
        EXPECT_FALSE(button.ContainsScreenPoint(center + glm::vec2(0, 55)));
    }
    // A camera canvas behind its camera is never hit.
    canvas->SetPlaneDistance(-5);
    // The point is the button's centre on screen, and the canvas is still in camera mode from the
    // last pass, so only the negative distance can make this miss.
    EXPECT_FALSE(button.ContainsScreenPoint({740, 660}));
}

}  // namespace
