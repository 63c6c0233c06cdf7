/*
 * Follows a two-colour gradient from the UI component to what is drawn, once through the batches
 * given to a render backend and once through pixels read back from an offscreen surface. Both
 * tests build the same scene, finish their own setup of screen, backend or GL surface, and only
 * then call Start, which runs the frames. The gradient must be coloured between the two frames,
 * since the first one resets it to white.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "effects/UIGradient.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/OffscreenGl.h"

namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};

// Keeps a copy of the corner colours of every UI batch it is handed.
class RecordingBackend final : public Engine::RenderBackend {
public:
    // The vector belongs to the caller and has to outlive the backend, which writes to it on every
    // rendered frame.
    explicit RecordingBackend(std::vector<glm::vec4>& out) : m_out(out) {}
    void Render(const Engine::RenderFrame& frame, Engine::RenderStats&) override {
        // Cleared each time, so after several frames only the colours of the latest one remain.
        m_out.clear();
        for (std::size_t i = 0; i < frame.uiCount; ++i) {
            const auto& b = frame.ui[i];
            m_out.insert(m_out.end(), b.cornerColors.begin(), b.cornerColors.end());
        }
    }

private:
    std::vector<glm::vec4>& m_out;
};

// A full-canvas image on an overlay canvas, red at the top fading to blue at the bottom, past the
// first frame (which whitens a gradient).
struct GradientScene {
    explicit GradientScene(glm::vec2 size) {
        auto& canvas = rt.CreateGameObject("Canvas").AddComponent<Engine::Canvas>();
        // The canvas resolution and the image size are the same, so the image fills the canvas
        // exactly and its corners are the canvas corners.
        canvas.SetReferenceResolution(size);
        auto& rect = Engine::RectTransform::Create("background", canvas.GetRectTransform());
        rect.SetSizeDelta(size);
        image = &rect.GetGameObject().AddComponent<Engine::Image>();
        gradient = &rect.GetGameObject().AddComponent<UIGradient>();
    }
    void Start() {
        rt.Step(1 / 60.0f);
        // Set any earlier, these colours would be overwritten with white by the first step. The
        // second step is the one that draws them.
        gradient->SetColors(kRed, kBlue, 0);
        rt.Step(1 / 60.0f);
    }

    Engine::Runtime rt;
    Engine::Image* image = nullptr;
    UIGradient* gradient = nullptr;
};

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* where) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << where << " channel " << i;
}

TEST(UIGradientRenderTest, TheBackendReceivesEachCornersOwnColour) {
    GradientScene scene({1080, 1920});
    Engine::Screen::Get().SetSize(1080, 1920);
    std::vector<glm::vec4> corners;
    Engine::RenderSystem::Get().SetBackend(std::make_unique<RecordingBackend>(corners));
    scene.image->GetGameObject().AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    scene.Start();

    // One image gives one quad with four corners. Any other count would make the indices below
    // point at the wrong corners.
    ASSERT_EQ(corners.size(), 4u);
    // The group's alpha of 0.5 scales only the fourth channel, 1 * 0.5, and leaves red and blue at
    // full strength.
    const glm::vec4 halfRed{1, 0, 0, 0.5f}, halfBlue{0, 0, 1, 0.5f};
    ExpectColor(corners[0], halfBlue, "bottom-left");
    ExpectColor(corners[1], halfRed, "top-left");
    ExpectColor(corners[2], halfRed, "top-right");
    ExpectColor(corners[3], halfBlue, "bottom-right");
    // The backend refers to a local vector of this test, so it is taken out before that vector
    // goes away.
    Engine::RenderSystem::Get().SetBackend(nullptr);
}

TEST(UIGradientRenderTest, TheGradientRunsAcrossTheDrawnPixels) {
    GradientScene scene({64, 96});
    TestSupport::OffscreenGl gl;
    // A fatal check inside a helper ends only the helper, so this wrapper is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(gl.Open(64, 96));
    scene.Start();
    const std::vector<std::uint8_t> pixels = gl.ReadPixels();
    // y in pixels from the bottom.
    const auto at = [&](int x, int y) {
        // Rows are stored from the top with four bytes per pixel, so y is flipped first. For (32,
        // 2) the row is 95 - 2 = 93 and the index is (93 * 64 + 32) * 4 = 23936.
        const std::size_t i = (static_cast<std::size_t>(95 - y) * 64 + static_cast<std::size_t>(x)) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    };
    // Sampled a little inside the edges, where the blend is not quite pure: the centre of row 2
    // lies at 2.5 / 96, about 0.026 of the way up, so red is near 7 and blue near 248. The limits
    // of 25 and 230 leave room for that.
    const glm::ivec3 bottom = at(32, 2), middle = at(32, 48), top = at(32, 93);
    EXPECT_GT(bottom.b, 230);
    EXPECT_LT(bottom.r, 25);
    EXPECT_GT(top.r, 230);
    EXPECT_LT(top.b, 25);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
    EXPECT_EQ(at(2, 48), middle) << "a vertical gradient is flat across a row";
}

}  // namespace
