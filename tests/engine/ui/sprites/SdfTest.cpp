#include "engine/ui/sprites/Sdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

namespace Sdf = Engine::Sdf;
using glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;

struct PointCase {
    std::string what;
    Sdf::Shape shape;
    vec2 point;
    float expected;
};

// Distances at points whose answer is known by construction: inside negative, outside
// positive, on the edge zero.
TEST(SdfTest, DistancesAtKnownPoints) {
    const Sdf::Shape unitSquare = Sdf::Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const Sdf::Shape clockwiseSquare = Sdf::Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const Sdf::Shape box = Sdf::RoundedBox({10, 10}, {6, 4}, 2.0f);
    const Sdf::Shape star = Sdf::Star({0, 0}, 5, 10.0f, 4.0f);
    const Sdf::Shape heart = Sdf::Heart({0, 0}, 20.0f);
    const Sdf::Shape arc = Sdf::Arc({0, 0}, 10.0f, 2.0f, 0.0f, kPi * 0.5f);
    const PointCase cases[] = {
        {"circle centre", Sdf::Circle({3, 4}, 5.0f), {3, 4}, -5.0f},
        {"circle edge", Sdf::Circle({3, 4}, 5.0f), {8, 4}, 0.0f},
        {"circle outside", Sdf::Circle({3, 4}, 5.0f), {3, 12}, 3.0f},
        {"ellipse edge on the long axis", Sdf::Ellipse({0, 0}, {8, 2}), {8, 0}, 0.0f},
        {"ellipse edge on the short axis", Sdf::Ellipse({0, 0}, {8, 2}), {0, -2}, 0.0f},
        {"rounded box centre", box, {10, 10}, -4.0f},
        {"rounded box side", box, {16, 10}, 0.0f},
        {"rounded box beyond the top", box, {10, 17}, 3.0f},
        // The corner circle's centre is at (14, 12); the corner point is sqrt(8) from it.
        {"rounded box past the rounded corner", box, {16, 14}, std::sqrt(8.0f) - 2.0f},
        {"over-large radius gives a pill", Sdf::RoundedBox({0, 0}, {10, 3}, 50.0f), {-10, 0}, 0.0f},
        {"per-corner radius, square corner",
         Sdf::RoundedBox({0, 0}, {5, 5}, Sdf::CornerRadii{0, 0, 4, 4}),
         {6, -6},
         std::sqrt(2.0f)},
        {"per-corner radius, round corner",
         Sdf::RoundedBox({0, 0}, {5, 5}, Sdf::CornerRadii{0, 0, 4, 4}),
         {6, 6},
         std::sqrt(50.0f) - 4.0f},
        {"capsule middle", Sdf::Segment({0, 0}, {10, 0}, 2.0f), {5, 0}, -2.0f},
        {"capsule cap", Sdf::Segment({0, 0}, {10, 0}, 2.0f), {13, 0}, 1.0f},
        {"bare segment", Sdf::Segment({0, 0}, {10, 0}), {5, 3}, 3.0f},
        {"polyline corner", Sdf::Polyline({{0, 0}, {10, 0}, {10, 10}}, 1.0f), {10, 0}, -1.0f},
        {"polyline beside the second leg", Sdf::Polyline({{0, 0}, {10, 0}, {10, 10}}, 1.0f), {13, 6}, 2.0f},
        {"polygon inside", unitSquare, {0.5f, 0.25f}, -0.25f},
        {"polygon outside", unitSquare, {2, 0.5f}, 1.0f},
        {"polygon either winding", clockwiseSquare, {0.5f, 0.25f}, -0.25f},
        {"polygon vertex", unitSquare, {1, 1}, 0.0f},
        {"star tip straight up", star, {0, 10}, 0.0f},
        {"star notch", star, {4.0f * std::cos(kPi * 0.7f), 4.0f * std::sin(kPi * 0.7f)}, 0.0f},
        {"heart point", heart, {0, -10}, 0.0f},
        {"heart lobe top", heart, {20.0f / (0.75f + std::sqrt(2.0f) / 4) * 0.25f, 10}, 0.0f},
        {"arc middle", arc, {10.0f * std::cos(kPi / 4), 10.0f * std::sin(kPi / 4)}, -1.0f},
        {"arc round cap", arc, {10, -3}, 2.0f},
        {"arc from the open side", arc, {-10, 0}, std::sqrt(200.0f) - 1.0f},
        {"ring", Sdf::Ring({0, 0}, 5.0f, 2.0f), {0, 0}, 4.0f},
    };
    for (const PointCase& c : cases) EXPECT_NEAR(c.shape(c.point), c.expected, 1e-4f) << c.what;
}

TEST(SdfTest, SignsInsideAndOut) {
    const Sdf::Shape star = Sdf::Star({0, 0}, 5, 10.0f, 4.0f);
    const Sdf::Shape heart = Sdf::Heart({0, 0}, 20.0f);
    EXPECT_LT(star({0, 0}), 0.0f);
    EXPECT_LT(star({0, 8}), 0.0f);   // inside the top tip
    EXPECT_GT(star({0, -8}), 0.0f);  // between the two lower tips
    EXPECT_LT(heart({0, 0}), 0.0f);
    EXPECT_LT(heart({-5, 5}), 0.0f);    // left lobe
    EXPECT_GT(heart({0, 9.5f}), 0.0f);  // in the notch between the lobes
    EXPECT_GT(heart({9, -8}), 0.0f);
    // Degenerate inputs give shapes with no inside rather than garbage.
    EXPECT_GT(Sdf::Polygon({{0, 0}, {1, 1}})({0.5f, 0.5f}), 0.0f);
    EXPECT_GT(Sdf::Union(std::vector<Sdf::Shape>{})({0, 0}), 0.0f);
}

TEST(SdfTest, BooleanOperations) {
    const Sdf::Shape a = Sdf::Circle({0, 0}, 4.0f);
    const Sdf::Shape b = Sdf::Circle({6, 0}, 4.0f);
    const Sdf::Shape both = Sdf::Union(a, b);
    EXPECT_LT(both({-3, 0}), 0.0f);
    EXPECT_LT(both({9, 0}), 0.0f);
    EXPECT_NEAR(Sdf::Union({a, b, Sdf::Circle({0, 20}, 1.0f)})({0, 20}), -1.0f, 1e-5f);

    const Sdf::Shape lens = Sdf::Intersect(a, b);
    EXPECT_LT(lens({3, 0}), 0.0f);
    EXPECT_GT(lens({-3, 0}), 0.0f);
    EXPECT_NEAR(lens({2, 0}), 0.0f, 1e-5f);

    const Sdf::Shape bite = Sdf::Subtract(a, b);
    EXPECT_LT(bite({-3, 0}), 0.0f);
    EXPECT_GT(bite({3, 0}), 0.0f);
    EXPECT_NEAR(bite({2, 0}), 0.0f, 1e-5f);

    // Smooth union fills in where the shapes meet, never less than the plain union, and leaves
    // points far from the seam alone.
    const Sdf::Shape apart = Sdf::Circle({10, 0}, 4.0f);
    const Sdf::Shape smooth = Sdf::SmoothUnion(a, apart, 4.0f);
    EXPECT_LT(smooth({5, 0}), Sdf::Union(a, apart)({5, 0}));
    EXPECT_NEAR(smooth({-4, 0}), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Sdf::SmoothUnion(a, apart, 0.0f)({5, 0}), 1.0f);
}

TEST(SdfTest, Transforms) {
    const Sdf::Shape bar = Sdf::RoundedBox({0, 0}, {10, 2}, 0.0f);
    EXPECT_NEAR(Sdf::Translate(bar, {5, 5})({5, 5}), -2.0f, 1e-5f);
    // Turned a quarter counter-clockwise, the bar stands upright.
    const Sdf::Shape upright = Sdf::Rotate(bar, kPi * 0.5f);
    EXPECT_NEAR(upright({0, 10}), 0.0f, 1e-4f);
    EXPECT_NEAR(upright({2, 0}), 0.0f, 1e-4f);
    // About a pivot: the bar's centre swings round to below the pivot.
    const Sdf::Shape swung = Sdf::Rotate(bar, kPi * 0.5f, {10, 0});
    EXPECT_NEAR(swung({10, -10}), -2.0f, 1e-4f);
    EXPECT_NEAR(swung({10, 0}), 0.0f, 1e-4f);
    // Scaling keeps distances in the caller's units.
    const Sdf::Shape big = Sdf::Scale(Sdf::Circle({1, 1}, 1.0f), 3.0f);
    EXPECT_NEAR(big({3, 3}), -3.0f, 1e-5f);
    EXPECT_NEAR(big({9, 3}), 3.0f, 1e-5f);
    EXPECT_NEAR(Sdf::Inflate(bar, 1.0f)({0, 3}), 0.0f, 1e-5f);
    // Four copies of a dot above the centre: one on each side, each as near as the original.
    const Sdf::Shape dots = Sdf::Repeat(Sdf::Circle({5, 15}, 2.0f), 4, {5, 5});
    for (vec2 p : {vec2(5, 15), vec2(15, 5), vec2(5, -5), vec2(-5, 5)}) EXPECT_NEAR(dots(p), -2.0f, 1e-4f);
    EXPECT_NEAR(dots({12, 12}), glm::length(vec2(7, 7) - vec2(0, 10)) - 2.0f, 1e-4f);
    EXPECT_NEAR(dots({5, 5}), 8.0f, 1e-4f);
    const Sdf::Shape band = Sdf::Shell(Sdf::Circle({0, 0}, 5.0f), 2.0f);
    EXPECT_NEAR(band({5, 0}), -1.0f, 1e-5f);
    EXPECT_NEAR(band({0, 0}), 4.0f, 1e-5f);
}

// The exact primitives must not change faster than the distance moved; a wrong scale or a
// wrong branch shows up as a jump somewhere in the plane.
TEST(SdfTest, ExactShapesAreOneLipschitz) {
    const std::pair<std::string, Sdf::Shape> shapes[] = {
        {"circle", Sdf::Circle({1, 2}, 7.0f)},
        {"rounded box", Sdf::RoundedBox({0, 0}, {9, 5}, 3.0f)},
        {"capsule", Sdf::Segment({-5, -2}, {6, 4}, 2.0f)},
        {"polygon", Sdf::Polygon({{-8, -6}, {9, -4}, {2, 9}, {-3, 1}})},
        {"star", Sdf::Star({0, 0}, 6, 10.0f, 5.0f, 0.3f)},
        {"heart", Sdf::Heart({0, 1}, 18.0f)},
        {"arc", Sdf::Arc({0, 0}, 8.0f, 3.0f, 1.0f, -4.0f)},
        {"scaled heart", Sdf::Scale(Sdf::Heart({0, 0}, 2.0f), 7.0f)},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-15.0f, 15.0f), step(-0.5f, 0.5f);
    for (const auto& [name, shape] : shapes) {
        for (int i = 0; i < 2000; ++i) {
            const vec2 p(coord(rng), coord(rng));
            const vec2 q = p + vec2(step(rng), step(rng));
            EXPECT_LE(std::abs(shape(p) - shape(q)), glm::length(p - q) + 1e-3f)
                << name << " near " << p.x << "," << p.y;
        }
    }
}

}  // namespace
