#include "effects/UIGradient.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "effects/UiGradientUtils.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kBlack{0, 0, 0, 1};

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* where) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << where << " channel " << i;
}

TEST(UiGradientUtilsTest, TheMatrixPlacesPointsAlongTheDirection) {
    const glm::vec2 up = UiGradientUtils::RotationDir(0);
    EXPECT_FLOAT_EQ(up.x, 1.0f);
    EXPECT_FLOAT_EQ(up.y, 0.0f);
    const glm::vec2 right = UiGradientUtils::RotationDir(90);
    EXPECT_NEAR(right.x, 0.0f, 1e-6f);
    EXPECT_NEAR(right.y, 1.0f, 1e-6f);

    // An off-centre rectangle: x from 10 to 210, y from -20 to 30.
    const Engine::UiRect rect{10, -20, 200, 50};
    for (float angle : {0.0f, 30.0f, 90.0f, 135.0f, 270.0f}) {
        SCOPED_TRACE(angle);
        const glm::vec2 dir = UiGradientUtils::RotationDir(angle);
        const auto m = UiGradientUtils::LocalPositionMatrix(rect, dir);
        for (glm::vec2 uw : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0.5f, 0.5f), glm::vec2(0.25f, 1)}) {
            const glm::vec2 p(rect.x + uw.x * rect.width, rect.y + uw.y * rect.height);
            const float expected = dir.y * (uw.x - 0.5f) + dir.x * (uw.y - 0.5f) + 0.5f;
            EXPECT_NEAR((m * p).y, expected, 1e-5f);
        }
    }

    // The first row subtracts its y term.
    const UiGradientUtils::Matrix2x3 m(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(m * glm::vec2(10, 100), glm::vec2(10 - 200 + 3, 40 + 500 + 6));

    // (0.8 * 100 / 200, 0.6) normalised.
    const glm::vec2 corrected = UiGradientUtils::CompensateAspectRatio({0, 0, 200, 100}, {0.8f, 0.6f});
    EXPECT_NEAR(corrected.x, 0.4f / 0.7211103f, 1e-5f);
    EXPECT_NEAR(corrected.y, 0.6f / 0.7211103f, 1e-5f);
}

// An image with the gradient beside it, past its first frame (which whitens the gradient).
class UIGradientTest : public ::testing::Test {
protected:
    UIGradientTest()
        : rect(Engine::RectTransform::Create("background")),
          image(rect.GetGameObject().AddComponent<Engine::Image>()),
          gradient(rect.GetGameObject().AddComponent<UIGradient>()) {
        rect.SetSizeDelta({200, 100});
        rt.Step(kFrame);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) rt.Step(kFrame);
    }

    // Colours of the image's quad: bottom-left, top-left, top-right, bottom-right.
    std::vector<glm::vec4> Corners() {
        std::vector<glm::vec4> out;
        for (const Engine::UiVertex& v : image.GetMesh().quads.at(0).corners) out.push_back(v.color);
        return out;
    }

    // Quarter-second frames add up exactly.
    static constexpr float kFrame = 0.25f;
    Engine::Runtime rt;
    Engine::RectTransform& rect;
    Engine::Image& image;
    UIGradient& gradient;
};

TEST_F(UIGradientTest, TintsTheVerticesAlongTheAngle) {
    struct Case {
        float angle;
        bool ignoreRatio;
        // Share of color1 at each corner: bottom-left, top-left, top-right, bottom-right.
        std::vector<float> t;
    };
    const float k = 0.4472136f;  // (0.5, 1) normalised: 45 degrees on a 2:1 rectangle
    const std::vector<Case> cases = {
        {0, true, {0, 1, 1, 0}},
        {90, true, {0, 0, 1, 1}},
        {180, true, {1, 0, 0, 1}},
        {45, true, {0, 0.5f, 1, 0.5f}},
        {45, false, {0, 0.5f - k / 2, 1, 0.5f + k / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + (c.ignoreRatio ? "" : " corrected"));
        gradient.SetIgnoreRatio(c.ignoreRatio);
        gradient.SetColors(kRed, kBlue, c.angle);
        const std::vector<glm::vec4> corners = Corners();
        for (int i = 0; i < 4; ++i) ExpectColor(corners[i], glm::mix(kBlue, kRed, c.t[i]), "corner");
    }
}

TEST_F(UIGradientTest, MultipliesTheVertexColoursAndBlendsEvenlyAtTheCentre) {
    gradient.SetColors(kRed, kBlack, 0);
    image.SetColor({0.5f, 1, 1, 0.5f});
    ExpectColor(Corners()[1], {0.5f, 0, 0, 0.5f}, "top");
    ExpectColor(Corners()[0], {0, 0, 0, 0.5f}, "bottom");

    Engine::UiMesh mesh;
    mesh.AddQuad({-10, -10}, {10, 10}, {0, 0}, {1, 1}, kWhite);
    gradient.ModifyMesh(mesh);
    // The quad sits around the centre of the 200 x 100 rectangle: 10 units is a tenth of its height.
    ExpectColor(mesh.quads[0].corners[0].color, glm::mix(kBlack, kRed, 0.4f), "lower");
    ExpectColor(mesh.quads[0].corners[1].color, glm::mix(kBlack, kRed, 0.6f), "upper");

    // Disabled, it leaves the graphic alone.
    gradient.SetEnabled(false);
    ExpectColor(Corners()[1], {0.5f, 1, 1, 0.5f}, "disabled");
}

TEST_F(UIGradientTest, TheFirstFrameWhitensTheGradient) {
    auto& other = Engine::RectTransform::Create("other").GetGameObject();
    other.AddComponent<Engine::Image>();
    auto& fresh = other.AddComponent<UIGradient>();
    fresh.SetColors(kRed, kBlue, 30);
    rt.Step(kFrame);
    EXPECT_EQ(fresh.Color1(), kWhite);
    EXPECT_EQ(fresh.Color2(), kWhite);
    EXPECT_EQ(fresh.Angle(), 0.0f);
    EXPECT_EQ(fresh.lerpTime, 5.0f);
    EXPECT_TRUE(fresh.IgnoreRatio());
}

// Stands in for the gradient list asset.
struct FakeGradientData {
    glm::vec4 startColor;
    glm::vec4 endColor;
    float angle;
};
struct FakeGradientConfig {
    std::vector<FakeGradientData> gradients;
    float lerpDuration;
    const std::vector<FakeGradientData>& Gradients() const { return gradients; }
    float LerpDuration() const { return lerpDuration; }
};

TEST_F(UIGradientTest, CyclesThroughTheListBlendingFromEachEntryToTheNext) {
    const FakeGradientConfig config{{{kRed, kBlue, 0}, {kGreen, kBlack, 90}}, 2.0f};
    gradient.SetColors(config);
    EXPECT_EQ(gradient.lerpTime, 2.0f);
    // The first entry at once, as the colours are white.
    EXPECT_EQ(gradient.Color1(), kRed);
    EXPECT_EQ(gradient.Color2(), kBlue);
    ExpectColor(Corners()[1], kRed, "top at once");

    // Halfway through the two seconds towards the second entry, which is reached after 2 s (each
    // frame shows the blend of the time counted before it).
    Frames(4);
    ExpectColor(gradient.Color1(), glm::mix(kRed, kGreen, 0.5f), "color1 halfway");
    ExpectColor(gradient.Color2(), glm::mix(kBlue, kBlack, 0.5f), "color2 halfway");
    EXPECT_FLOAT_EQ(gradient.Angle(), 45.0f);
    ExpectColor(Corners()[2], gradient.Color1(), "top-right corner follows");

    Frames(4);
    EXPECT_EQ(gradient.Color1(), kGreen);
    EXPECT_EQ(gradient.Color2(), kBlack);
    EXPECT_EQ(gradient.Angle(), 90.0f);

    // Then back to the first, blended this time, and on without end.
    Frames(5);
    ExpectColor(gradient.Color1(), glm::mix(kGreen, kRed, 0.5f), "back halfway");
    Frames(4);
    EXPECT_EQ(gradient.Color1(), kRed);
    EXPECT_EQ(gradient.Angle(), 0.0f);
    Frames(9);
    EXPECT_EQ(gradient.Color1(), kGreen);
}

TEST_F(UIGradientTest, EndWhitensButTheCycleRunsOnUntilDisabled) {
    gradient.SetColors({{kRed, kBlue, 0}, {kGreen, kBlack, 90}}, 2.0f);
    Frames(3);
    gradient.End();
    EXPECT_EQ(gradient.Color1(), kWhite);
    EXPECT_EQ(gradient.Angle(), 0.0f);
    ExpectColor(Corners()[1], kWhite, "white after End");
    Frames(1);
    EXPECT_NE(gradient.Color1(), kWhite);

    gradient.End();
    gradient.SetEnabled(false);
    Frames(10);
    EXPECT_EQ(gradient.Color1(), kWhite);
    gradient.SetEnabled(true);
    Frames(10);
    EXPECT_EQ(gradient.Color1(), kWhite);
}

TEST_F(UIGradientTest, ANewListReplacesTheRunningCycle) {
    gradient.SetColors({{kRed, kBlue, 0}, {kGreen, kBlack, 90}}, 2.0f);
    Frames(3);
    gradient.SetColors({{kRed, kRed, 10}}, 1.0f);
    Frames(40);
    EXPECT_EQ(gradient.Color1(), kRed);
    EXPECT_EQ(gradient.Color2(), kRed);
    EXPECT_EQ(gradient.Angle(), 10.0f);
}

// A cycle that never waits would hang inside SetColors here.
TEST_F(UIGradientTest, ListsThatNeverBlendDoNotHoldUpTheFrame) {
    {
        SCOPED_TRACE("empty list: nothing starts, nothing changes");
        gradient.SetColors(std::vector<UIGradient::Entry>{}, 3.0f);
        EXPECT_EQ(gradient.lerpTime, 3.0f);
        Frames(3);
        EXPECT_EQ(gradient.Color1(), kWhite);
    }
    {
        SCOPED_TRACE("one white entry, taken at once every cycle");
        gradient.SetColors({{kWhite, kWhite, 0}}, 1.0f);
        Frames(3);
        EXPECT_EQ(gradient.Color1(), kWhite);
        // Still cycling, one step a frame: leaving white is followed at the next cycle.
        gradient.SetColors(kBlack, kBlack, 0);
        Frames(2);
        EXPECT_NE(gradient.Color1(), kBlack);
    }
    {
        SCOPED_TRACE("one coloured entry: shown at once, then held");
        gradient.End();
        gradient.SetColors({{kRed, kGreen, 60}}, 1.0f);
        EXPECT_EQ(gradient.Color1(), kRed);
        Frames(12);
        EXPECT_EQ(gradient.Color1(), kRed);
        EXPECT_EQ(gradient.Color2(), kGreen);
        EXPECT_EQ(gradient.Angle(), 60.0f);
    }
}

}  // namespace
