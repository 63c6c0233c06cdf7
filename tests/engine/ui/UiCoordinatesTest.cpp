/*
 * Converts points between screen pixels, canvas units and the world, and checks that they come
 * back to where they started. The parameterised tests run on five screens, some with an overlay
 * canvas and some with a canvas shown through a camera. SetUp resizes the screen and picks the
 * mode, ScreenPoints supplies the samples, and the tests compare the canvas, the camera and the
 * gathered frame. The last test uses the plain fixture and follows renderers marked as drawn above
 * the UI into a batch list of their own.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace {

using namespace Engine;

struct ScreenCase {
    const char* name;
    int width, height;
    bool cameraMode;
};

// A camera as the game's: at (0, 0, -11), 60 degrees, keeping the 9:16 width on taller screens.
class UiCoordinatesTest : public UiTest::UiFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The base constructor has already made the canvas on a 1080x1920 screen, so this resizes the
    // screen under an existing canvas. The camera is added in both modes, because the world round
    // trip needs one even when the canvas is an overlay.
    void SetUp() override {
        const ScreenCase& c = GetParam();
        Screen::Get().SetSize(c.width, c.height);
        // A notch and a home bar.
        Screen::Get().SetSafeArea({0.0f, 0.04f * c.height, static_cast<float>(c.width), 0.9f * c.height});
        camera = &AddCamera();
        camera->GetTransform().SetPosition({0, 0, -11});
        // 9/16 is 0.5625. The 1080x2340 and 540x1170 screens have an aspect of about 0.46, below
        // this minimum, while 1080x1920 sits exactly on it.
        camera->SetMinimumAspect(9.0f / 16.0f);
        if (c.cameraMode) {
            canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
            canvas->SetRenderCamera(camera);
            canvas->SetPlaneDistance(5.0f);
        }
    }
    // Corners, centre and safe-area corners, then one point off both axes of symmetry, about (896,
    // 134) at 1080x1920, where a flip made in only one direction would show.
    std::vector<glm::vec2> ScreenPoints() const {
        const ScreenCase& c = GetParam();
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const Screen::Rect safe = Screen::Get().SafeArea();
        return {{0, 0},
                {w, 0},
                {0, h},
                {w, h},
                {w / 2, h / 2},
                {safe.x, safe.y},
                {safe.x + safe.width, safe.y + safe.height},
                {w * 0.83f, h * 0.07f}};
    }

    Camera* camera = nullptr;
};

TEST_P(UiCoordinatesTest, ScreenCanvasAndWorldPointsRoundTrip) {
    const float eps = 0.02f;  // pixels
    for (const glm::vec2& screen : ScreenPoints()) {
        glm::vec2 onCanvas;
        ASSERT_TRUE(canvas->ScreenToCanvasPoint(screen, onCanvas));
        const glm::vec2 back = canvas->CanvasToScreenPoint(onCanvas);
        EXPECT_NEAR(back.x, screen.x, eps);
        EXPECT_NEAR(back.y, screen.y, eps);

        // Into the world in front of the camera, as a gem flying to the counter, and back.
        const glm::vec3 world = canvas->CanvasToWorldPoint(*camera, onCanvas, 4.0f);
        // x and y are pixels; z is the depth, which must come back as the 4 given to
        // CanvasToWorldPoint.
        const glm::vec3 seen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(seen.x, screen.x, eps);
        EXPECT_NEAR(seen.y, screen.y, eps);
        EXPECT_NEAR(seen.z, 4.0f, 1e-4f);
        glm::vec2 again;
        ASSERT_TRUE(canvas->WorldToCanvasPoint(*camera, world, again));
        // A distance cannot be negative, so this is an upper bound, in canvas units rather than
        // pixels.
        EXPECT_NEAR(glm::distance(again, onCanvas), 0.0f, 0.02f);
    }
}

TEST_P(UiCoordinatesTest, TheCanvasCoversTheWholeScreen) {
    // The screen's corners are the canvas's corners, in either mode and on either screen shape.
    const glm::vec2 half = canvas->Size() * 0.5f;
    glm::vec2 corner;
    ASSERT_TRUE(canvas->ScreenToCanvasPoint({0, 0}, corner));
    EXPECT_NEAR(corner.x, -half.x, 0.02f);
    EXPECT_NEAR(corner.y, -half.y, 0.02f);
    const glm::vec2 w = Screen::Get().Size();
    ASSERT_TRUE(canvas->ScreenToCanvasPoint(w, corner));
    EXPECT_NEAR(corner.x, half.x, 0.02f);
    EXPECT_NEAR(corner.y, half.y, 0.02f);

    // And an element stretched over the canvas is drawn over every pixel.
    auto& full = Element("full", Root(), {0, 0});
    // The element was created with zero size; stretching it is what gives it the canvas's extent.
    full.SetStretched();
    full.GetGameObject().AddComponent<Image>();
    const RenderFrame& f = Gather();
    ASSERT_EQ(f.uiCount, 1u);
    const UiTest::PixelBox box = UiTest::OnScreen(f, f.ui[0].instances[0]);
    EXPECT_NEAR(box.min.x, 0.0f, 0.05f);
    EXPECT_NEAR(box.min.y, 0.0f, 0.05f);
    EXPECT_NEAR(box.max.x, w.x, 0.05f);
    EXPECT_NEAR(box.max.y, w.y, 0.05f);
}

TEST_P(UiCoordinatesTest, AnElementsScreenCentreIsWhereItIsDrawn) {
    auto& counter = Element("counter", Root(), {200, 80});
    // Anchored to the top right corner: on the 1080x1920 screen the centre is at (1080 - 150, 1920
    // - 100) = (930, 1820).
    counter.SetPointAnchored({1, 1}, {200, 80}, {-150, -100});
    const std::optional<glm::vec2> centre = counter.ScreenCenter();
    ASSERT_TRUE(centre);
    EXPECT_TRUE(counter.ContainsScreenPoint(*centre));
    glm::vec2 local;
    ASSERT_TRUE(counter.ScreenPointToLocalPoint(*centre, local));
    // Compared with the rect's own centre rather than with zero, so the check does not depend on
    // where the pivot lies.
    EXPECT_NEAR(glm::length(local - counter.Rect().Center()), 0.0f, 0.01f);
}

// The names become part of the test names, where gtest allows no dots, hence 19_5. CameraSmall has
// the shape of 1080x2340 at half the resolution, which separates canvas units from pixels.
INSTANTIATE_TEST_SUITE_P(Screens, UiCoordinatesTest,
                         ::testing::Values(ScreenCase{"Overlay9x16", 1080, 1920, false},
                                           ScreenCase{"Overlay9x19_5", 1080, 2340, false},
                                           ScreenCase{"Camera9x16", 1080, 1920, true},
                                           ScreenCase{"Camera9x19_5", 1080, 2340, true},
                                           ScreenCase{"CameraSmall", 540, 1170, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class AboveUiTest : public UiTest::UiFixture {};

TEST_F(AboveUiTest, AMarkedRendererIsDrawnAfterTheUiWithTheScenesCamera) {
    AddCamera().GetTransform().SetPosition({0, 0, -11});
    Element("hud", Root(), {100, 100}).GetGameObject().AddComponent<Image>();
    auto gem = MeshFactory::Sphere(0.3f);
    auto material = std::make_shared<Material>("Lit");
    auto& flying = rt.CreateGameObject("gem").AddComponent<MeshRenderer>(gem, material);
    // Shares the mesh and material of the other two but is left unmarked, so only the mark can
    // keep it out of their batch.
    rt.CreateGameObject("table gem").AddComponent<MeshRenderer>(gem, material);
    auto& second = rt.CreateGameObject("gem 2").AddComponent<MeshRenderer>(gem, material);
    flying.SetDrawnAboveUi(true);
    second.SetDrawnAboveUi(true);
    second.GetTransform().SetPosition({1, 0, 0});
    const RenderFrame& f = Gather();
    ASSERT_EQ(f.opaqueCount, 1u);
    EXPECT_EQ(f.opaque[0].instances.size(), 1u) << "the gem on the table stays in the scene";
    ASSERT_EQ(f.aboveUiCount, 1u) << "the flying ones share a batch";
    EXPECT_EQ(f.aboveUi[0].instances.size(), 2u);

    // Only one of the two is unmarked: the scene batch grows from one instance to two, and the
    // batch above the UI remains for the other.
    flying.SetDrawnAboveUi(false);
    const RenderFrame& g = Gather();
    EXPECT_EQ(g.opaque[0].instances.size(), 2u) << "landed, it goes back among the others";
    EXPECT_EQ(g.aboveUiCount, 1u);
}

}  // namespace
