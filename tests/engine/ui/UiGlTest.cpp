/*
 * Draws UI canvases through the GL backend into an off-screen picture and checks the colours that
 * come out, so layout, camera mapping, blending and text are tested together. A test builds
 * canvases in the runtime, calls Frame to step once and copy the picture into pixels, and then
 * reads colours with At. Objects have to be set up before Frame, since At looks at that copy and
 * not at the live surface. The blue background has no red in it, so red shows where UI was drawn.
 */
#include <gtest/gtest.h>

#include "support/OffscreenGl.h"

#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;

struct Rgb {
    int r, g, b;
};

// Renders off-screen on the CPU rasteriser, 64 x 96, one canvas unit per pixel.
class UiGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(gl.Open(64, 96));
        camera = &rt.CreateGameObject("Main Camera").AddComponent<Camera>();
        camera->SetBackgroundColor({0, 0, 1, 1});
        // Off the origin and turned, so a camera canvas reaches its expected pixels only when its
        // placement follows the camera.
        camera->GetTransform().SetPosition({2, 3, -7});
        camera->GetTransform().SetEulerAngles({12, -25, 0});
    }

    Canvas& MakeCanvas(const char* name) {
        auto& c = rt.CreateGameObject(name).AddComponent<Canvas>();
        c.SetReferenceResolution({64, 96});
        return c;
    }
    Image& Square(Canvas& canvas, glm::vec2 at, glm::vec4 color) {
        auto& rect = RectTransform::Create("square", canvas.GetRectTransform());
        rect.SetSizeDelta({16, 16});
        rect.SetAnchoredPosition(at);
        auto& image = rect.GetGameObject().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    // x and y in pixels from the bottom-left.
    Rgb At(int x, int y) {
        // The buffer starts with the top row and holds four bytes a pixel, hence the flip: (16,
        // 48) is in row 47, at byte (47 * 64 + 16) * 4 = 12096.
        const std::size_t i = (static_cast<std::size_t>(95 - y) * 64 + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void Frame() {
        rt.Step(0.016f);
        pixels = gl.ReadPixels();
    }

    Runtime rt;
    TestSupport::OffscreenGl gl;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(UiGlTest, CameraAndOverlayCanvasesLandOnTheirPixels) {
    auto& onCamera = MakeCanvas("camera canvas");
    onCamera.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    onCamera.SetRenderCamera(camera);
    Square(onCamera, {-16, 0}, {1, 0, 0, 1});  // centred at pixel (16, 48)
    auto& overlay = MakeCanvas("overlay");
    Square(overlay, {16, 0}, {0, 1, 0, 1});                // (48, 48)
    auto& faded = Square(overlay, {0, 30}, {1, 1, 1, 1});  // (32, 78), half see-through
    faded.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Frame();

    const Rgb red = At(16, 48), green = At(48, 48), half = At(32, 78), clear = At(32, 10);
    EXPECT_GT(red.r, 230);
    EXPECT_LT(red.b, 20);
    EXPECT_GT(green.g, 230);
    EXPECT_LT(green.b, 20);
    // White at half alpha over blue: red is 0.5 * 255, about 128, while blue is full in both
    // layers and stays at 255.
    EXPECT_NEAR(half.r, 128, 8);
    EXPECT_GT(half.b, 240);
    EXPECT_LT(clear.r, 20);
    // Edges where the layout puts them: the red square spans x 8..24.
    EXPECT_GT(At(9, 48).r, 230);
    EXPECT_LT(At(6, 48).r, 20);
    EXPECT_GT(At(22, 48).r, 230);
    EXPECT_LT(At(26, 48).r, 20);
}

TEST_F(UiGlTest, TextIsDrawnInItsRect) {
    auto& overlay = MakeCanvas("overlay");
    auto& rect = RectTransform::Create("label", overlay.GetRectTransform());
    rect.SetSizeDelta({60, 30});
    auto& text = rect.GetGameObject().AddComponent<Text>();
    text.SetText(u8"关卡 12");
    text.SetFontSize(14);
    text.SetColor({1, 1, 0, 1});
    Frame();
    int inked = 0, outside = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool lit = At(x, y).r > 128;
            // The 60 x 30 rect is centred at (32, 48), so it covers x 2..62 and y 33..63, with the
            // upper ends left out.
            const bool inRect = x >= 2 && x < 62 && y >= 33 && y < 63;
            (inRect ? inked : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(outside, 0);
}

}  // namespace
