#include "engine/ui/sprites/SdfCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::BottomEdge;
using Engine::DropShadow;
using Engine::OutlineStyle;
using Engine::SdfCanvas;
using Engine::ShapeStyle;
using Engine::VerticalGradient;
namespace Sdf = Engine::Sdf;
using glm::vec2;
using glm::vec4;

// Straight RGBA bytes of pixel (x, y), y counted from the bottom row.
glm::ivec4 Byte(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(SdfCanvasTest, CoverageIsASmoothPixelWideStep) {
    EXPECT_FLOAT_EQ(SdfCanvas::Coverage(-0.5f), 1.0f);
    EXPECT_FLOAT_EQ(SdfCanvas::Coverage(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(SdfCanvas::Coverage(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(SdfCanvas::Coverage(-3.0f), 1.0f);
    EXPECT_FLOAT_EQ(SdfCanvas::Coverage(3.0f), 0.0f);
    float last = 1.0f;
    for (float d = -0.5f; d <= 0.5f; d += 0.05f) {
        const float c = SdfCanvas::Coverage(d);
        EXPECT_LE(c, last);
        last = c;
    }
    // Wider steps for soft edges.
    EXPECT_GT(SdfCanvas::Coverage(1.0f, 4.0f), 0.0f);
}

class SdfCanvasDiscTest : public testing::TestWithParam<int> {};

// A disc is opaque inside, clear outside, partly covered on its rim, and the rim keeps the
// fill colour instead of fading towards black; so do the clear pixels around it.
TEST_P(SdfCanvasDiscTest, EdgesAreAntialiasedWithoutDarkFringes) {
    SdfCanvas canvas(32, 32, GetParam());
    ShapeStyle style;
    style.fill = vec4(1.0f, 0.5f, 0.25f, 1.0f);
    canvas.Draw(Sdf::Circle({16, 16}, 10.0f), style);
    const auto rgba = canvas.ToRgba();
    ASSERT_EQ(rgba.size(), 32u * 32u * 4u);
    int partial = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const glm::ivec4 p = Byte(rgba, 32, x, y);
            const float r = glm::length(vec2(x + 0.5f, y + 0.5f) - vec2(16.0f));
            if (r < 9.0f) {
                EXPECT_EQ(p.a, 255) << x << "," << y;
            }
            if (r > 11.0f) {
                EXPECT_EQ(p.a, 0) << x << "," << y;
            }
            if (p.a > 0 && p.a < 255) ++partial;
            EXPECT_NEAR(p.r, 255, 1) << x << "," << y;
            EXPECT_NEAR(p.g, 128, 1) << x << "," << y;
            EXPECT_NEAR(p.b, 64, 1) << x << "," << y;
        }
    }
    EXPECT_GT(partial, 20);
    // The covered area matches the disc's, so the edge is neither swollen nor thinned.
    float area = 0.0f;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) area += canvas.Pixel(x, y).a;
    EXPECT_NEAR(area, 3.14159265f * 100.0f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Supersampling, SdfCanvasDiscTest, testing::Values(1, 3));

TEST(SdfCanvasTest, SupersamplingResolvesThinStrokes) {
    // A vertical line 0.3 px wide centred on a pixel: one sample sees only the distance at the
    // centre; more samples recover the true coverage.
    auto coverageOf = [](int supersample) {
        SdfCanvas canvas(5, 5, supersample);
        canvas.Draw(Sdf::Segment({2.5f, -10.0f}, {2.5f, 20.0f}, 0.15f));
        return canvas.Pixel(2, 2).a;
    };
    EXPECT_GT(std::abs(coverageOf(1) - 0.3f), 0.2f);
    EXPECT_NEAR(coverageOf(4), 0.3f, 0.1f);
}

TEST(SdfCanvasTest, RowsRunBottomToTop) {
    SdfCanvas canvas(8, 8);
    canvas.Draw(Sdf::RoundedBox({4, 1}, {4, 1}, 0.0f));  // the two lowest rows
    const auto rgba = canvas.ToRgba();
    EXPECT_EQ(rgba[3], 255);              // first stored pixel: bottom left
    EXPECT_EQ(rgba[(7 * 8) * 4 + 3], 0);  // first pixel of the last stored row: top left
    EXPECT_EQ(canvas.ToTexture("rows")->Pixels(), rgba);
}

TEST(SdfCanvasTest, LayersCompositeOverOneAnother) {
    SdfCanvas canvas(4, 4);
    const Sdf::Shape all = Sdf::RoundedBox({2, 2}, {10, 10}, 0.0f);
    ShapeStyle red;
    red.fill = vec4(1, 0, 0, 1);
    ShapeStyle halfBlue;
    halfBlue.fill = vec4(0, 0, 1, 0.5f);
    canvas.Draw(all, red);
    canvas.Draw(all, halfBlue);
    const vec4 p = canvas.Pixel(1, 1);
    EXPECT_NEAR(p.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.b, 0.5f, 1e-5f);
    EXPECT_NEAR(p.a, 1.0f, 1e-5f);
    // Half-transparent over nothing stays half transparent, in its own colour.
    SdfCanvas clear(4, 4);
    clear.Draw(all, halfBlue);
    EXPECT_NEAR(clear.Pixel(1, 1).a, 0.5f, 1e-5f);
    EXPECT_NEAR(clear.Pixel(1, 1).b, 1.0f, 1e-5f);
    EXPECT_EQ(clear.Pixel(-1, 0), vec4(0.0f));
}

TEST(SdfCanvasTest, OutlineSitsInsideTheEdge) {
    SdfCanvas plain(40, 40), outlined(40, 40);
    const Sdf::Shape disc = Sdf::Circle({20, 20}, 15.0f);
    ShapeStyle style;
    style.fill = vec4(1.0f);
    plain.Draw(disc, style);
    style.outline = OutlineStyle{3.0f, vec4(0, 0, 0, 1)};
    outlined.Draw(disc, style);
    EXPECT_EQ(outlined.Pixel(20, 20), vec4(1.0f));  // centre keeps the fill
    const vec4 rim = outlined.Pixel(20, 33);        // 1.5 px inside the edge
    EXPECT_LT(rim.r, 0.01f);
    EXPECT_FLOAT_EQ(rim.a, 1.0f);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) EXPECT_FLOAT_EQ(outlined.Pixel(x, y).a, plain.Pixel(x, y).a);
}

TEST(SdfCanvasTest, BottomEdgeDarkensTheLowestPixelsOnly) {
    SdfCanvas canvas(40, 40);
    ShapeStyle style;
    style.fill = vec4(1.0f);
    style.bottomEdge = BottomEdge{3.0f, vec4(0.5f, 0.5f, 0.5f, 1.0f)};
    canvas.Draw(Sdf::RoundedBox({20, 20}, {15, 10}, 6.0f), style);
    // The box spans y 10..30: rows 10..12 are the edge, from 13 up the face; the top is face.
    EXPECT_NEAR(canvas.Pixel(20, 10).r, 0.5f, 1e-4f);
    EXPECT_NEAR(canvas.Pixel(20, 11).r, 0.5f, 1e-4f);
    EXPECT_NEAR(canvas.Pixel(20, 14).r, 1.0f, 1e-4f);
    EXPECT_NEAR(canvas.Pixel(20, 29).r, 1.0f, 1e-4f);
    // At the side the band follows the rounded bottom: the straight side above it is face.
    EXPECT_NEAR(canvas.Pixel(5, 20).r, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(canvas.Pixel(20, 10).a, 1.0f);
}

TEST(SdfCanvasTest, VerticalGradientRunsBottomToTop) {
    SdfCanvas canvas(4, 20);
    ShapeStyle style;
    style.gradient = VerticalGradient{vec4(0, 0, 0, 1), vec4(1, 1, 1, 1), 0.0f, 20.0f};
    canvas.Draw(Sdf::RoundedBox({2, 10}, {10, 20}, 0.0f), style);
    EXPECT_NEAR(canvas.Pixel(1, 0).r, 0.025f, 1e-4f);
    EXPECT_NEAR(canvas.Pixel(1, 10).r, 0.525f, 1e-4f);
    EXPECT_NEAR(canvas.Pixel(1, 19).r, 0.975f, 1e-4f);
}

TEST(SdfCanvasTest, ShadowFallsBelowTheShapeAndUnderIt) {
    SdfCanvas canvas(40, 40);
    ShapeStyle style;
    style.fill = vec4(1.0f);
    style.shadow = DropShadow{{0.0f, -4.0f}, 4.0f, vec4(0, 0, 0, 0.5f)};
    canvas.Draw(Sdf::Circle({20, 20}, 10.0f), style);
    const vec4 below = canvas.Pixel(20, 8);  // 2 px under the disc, inside its shadow
    EXPECT_GT(below.a, 0.2f);
    EXPECT_LE(below.a, 0.5f);
    EXPECT_LT(below.r, 0.01f);
    EXPECT_EQ(canvas.Pixel(20, 32).a, 0.0f);  // above the disc nothing
    EXPECT_EQ(canvas.Pixel(20, 20), vec4(1.0f));
}

TEST(SdfCanvasTest, FieldsAndPaint) {
    SdfCanvas canvas(10, 10);
    canvas.DrawField([](vec2 p) { return p.x / 10.0f; }, vec4(0, 1, 0, 1));
    EXPECT_NEAR(canvas.Pixel(0, 3).a, 0.05f, 1e-5f);
    EXPECT_NEAR(canvas.Pixel(9, 3).a, 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(canvas.Pixel(5, 3).g, 1.0f);

    SdfCanvas painted(10, 10);
    ShapeStyle style;
    style.paint = [](vec2 p) { return p.x < 5.0f ? vec4(1, 0, 0, 1) : vec4(0, 0, 1, 1); };
    painted.Draw(Sdf::RoundedBox({5, 5}, {10, 10}, 0.0f), style);
    EXPECT_EQ(painted.Pixel(2, 2), vec4(1, 0, 0, 1));
    EXPECT_EQ(painted.Pixel(7, 2), vec4(0, 0, 1, 1));
}

}  // namespace
