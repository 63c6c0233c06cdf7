#include "engine/render/Outline2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

namespace {

using Engine::Outline2D;

constexpr float kPi = glm::pi<float>();

Outline2D LShape() {
    return Outline2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}

// A comb: three teeth pointing up, so ears must be found between deep notches.
Outline2D Comb() {
    return Outline2D(
        {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
}

struct Shape {
    std::string name;
    Outline2D outline;
};

std::vector<Shape> Shapes() {
    return {
        {"Square", Outline2D::Rectangle({2, 2})},
        {"LShape", LShape()},
        {"Comb", Comb()},
        {"Star", Outline2D::Star(5, 1.0f, 0.4f)},
        {"Heart", Outline2D::Heart({2.0f, 1.8f})},
        {"RoundedRect", Outline2D::RoundedRectangle({3, 2}, 0.4f, 4)},
        {"Circle", Outline2D::Circle(1.0f, 48)},
        {"RoundedL", LShape().RoundCorners(0.2f, 3)},
        {"RoundedStar", Outline2D::Star(6, 1.0f, 0.6f).RoundCorners(0.1f, 2)},
    };
}

float TriangleArea(const Outline2D& o, const std::vector<std::uint32_t>& t, std::size_t i) {
    glm::vec2 u = o[t[i + 1]] - o[t[i]], v = o[t[i + 2]] - o[t[i]];
    return 0.5f * (u.x * v.y - u.y * v.x);
}

// The triangles tile the outline: each is counter-clockwise and inside, and together they have
// the outline's area, so none overlaps or is missing.
void ExpectTiles(const Outline2D& outline, const std::vector<std::uint32_t>& tris) {
    ASSERT_EQ(tris.size() % 3, 0u);
    float sum = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        float a = TriangleArea(outline, tris, i);
        EXPECT_GT(a, 0) << "triangle " << i / 3 << " is clockwise or degenerate";
        glm::vec2 centroid = (outline[tris[i]] + outline[tris[i + 1]] + outline[tris[i + 2]]) / 3.0f;
        EXPECT_TRUE(outline.Contains(centroid)) << "triangle " << i / 3 << " lies outside";
        sum += a;
    }
    EXPECT_NEAR(sum, outline.Area(), 1e-4f * outline.Area());
}

TEST(Outline2DTest, EarClippingTilesConvexAndConcaveShapes) {
    for (const auto& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        ASSERT_GT(shape.outline.SignedArea(), 0) << "shape makers give counter-clockwise outlines";
        EXPECT_TRUE(shape.outline.IsSimple());
        auto tris = shape.outline.Triangulate();
        ExpectTiles(shape.outline, tris);
        EXPECT_EQ(tris.size() / 3, shape.outline.Size() - 2);
    }
}

TEST(Outline2DTest, EarClippingOfClockwiseOutlinesGivesCounterClockwiseTriangles) {
    for (const auto& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        Outline2D cw = shape.outline.Reversed();
        ASSERT_LT(cw.SignedArea(), 0);
        ExpectTiles(cw, cw.Triangulate());
    }
}

TEST(Outline2DTest, EarClippingSkipsCollinearAndRepeatedPoints) {
    // A rectangle with points along its edges, one repeated, and a closing copy of the first.
    Outline2D o({{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0.5f}, {0, 0}});
    auto tris = o.Triangulate();
    ExpectTiles(o, tris);
    // Points on the straight runs are still corners of triangles: no crack where a triangle edge
    // would pass by one.
    for (std::uint32_t i : {1u, 5u, 7u}) EXPECT_NE(std::find(tris.begin(), tris.end(), i), tris.end()) << i;
}

TEST(Outline2DTest, DegenerateOutlinesGiveNoTriangles) {
    EXPECT_TRUE(Outline2D().Triangulate().empty());
    EXPECT_TRUE(Outline2D({{0, 0}, {1, 0}}).Triangulate().empty());
    EXPECT_TRUE(Outline2D({{0, 0}, {1, 0}, {2, 0}}).Triangulate().empty());
}

TEST(Outline2DTest, SelfCrossingOutlinesAreFlaggedAndStillFinish) {
    // Outlines that cross or touch themselves are flagged; clipping them must still end.
    auto pentagon = Outline2D::RegularPolygon(5, 1.0f);
    const Outline2D crossing[] = {
        Outline2D({{0, 0}, {2, 2}, {2, 0}, {0, 2}}),
        Outline2D({pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]}),
        // Two squares pinched together at a corner, and two sides folded onto one line.
        Outline2D({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}),
        Outline2D({{0, 0}, {1, 0}, {1, 0.6f}, {2, 0.6f}, {2, 2}, {1, 2}, {1, 0.4f}, {0, 0.4f}}),
    };
    for (const auto& o : crossing) {
        EXPECT_FALSE(o.IsSimple());
        auto tris = o.Triangulate();
        EXPECT_LE(tris.size() / 3, o.Size() - 2);
        for (std::size_t i = 0; i < tris.size(); i += 3) EXPECT_GT(TriangleArea(o, tris, i), 0);
    }
}

// --- Ear clipping with holes ----------------------------------------------------------------

struct Holed {
    std::string name;
    Outline2D outer;
    std::vector<Outline2D> holes;
};

std::vector<Outline2D> Grid(int columns, int rows, float pitch, float radius, int segments, glm::vec2 at) {
    std::vector<Outline2D> holes;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            holes.push_back(Outline2D::Circle(
                radius, segments, at + pitch * glm::vec2(x - 0.5f * (columns - 1), y - 0.5f * (rows - 1))));
    return holes;
}

// Holes of assorted sizes and point counts on a sunflower spiral, kept clear of the outline and
// of each other: rays from them meet holes and outline at all sorts of places.
std::vector<Outline2D> Scattered(const Outline2D& outer) {
    std::vector<Outline2D> holes;
    std::vector<std::pair<glm::vec2, float>> placed;
    const float golden = kPi * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < 60; ++i) {
        float r = 0.05f + 0.03f * static_cast<float>(i % 4);
        glm::vec2 c =
            0.16f * std::sqrt(static_cast<float>(i) + 0.5f) *
            glm::vec2(std::cos(golden * static_cast<float>(i)), std::sin(golden * static_cast<float>(i)));
        bool fits = outer.Contains(c);
        for (std::size_t k = 0; k < outer.Size() && fits; ++k) {
            glm::vec2 a = outer[k], ab = outer[(k + 1) % outer.Size()] - a;
            float t = std::clamp(glm::dot(c - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            fits = glm::distance(c, a + t * ab) > 1.1f * r;
        }
        for (const auto& [pc, pr] : placed) fits = fits && glm::distance(c, pc) > 1.1f * (r + pr);
        if (!fits) continue;
        placed.emplace_back(c, r);
        holes.push_back(Outline2D::RegularPolygon(5 + i % 7, r, 0.3f * static_cast<float>(i), c));
    }
    return holes;
}

std::vector<Holed> HoledShapes() {
    Outline2D square = Outline2D::Rectangle({1, 1}, {2, 2});
    return {
        {"one hole", Outline2D::Rectangle({4, 4}), {Outline2D::Circle(1.0f, 24)}},
        {"3x3 holes in a rounded square", Outline2D::RoundedRectangle({2.24f, 2.24f}, 0.38f, 6),
         Grid(3, 3, 0.68f, 0.3f, 24, {0, 0})},
        // The holes in a row: each one's ray meets the hole joined before it.
        {"a row of holes", Outline2D::Rectangle({6, 1}), Grid(5, 1, 1.1f, 0.4f, 12, {0, 0})},
        {"holes wound both ways",
         Outline2D::Rectangle({3, 1.5f}),
         {Outline2D::Circle(0.5f, 16, {-0.8f, 0}), Outline2D::Circle(0.5f, 16, {0.8f, 0}).Reversed()}},
        // Rays from the holes in the comb's back run into the teeth's sides; vertices of the
        // notches hide the end of the edge each one meets.
        {"comb",
         Comb(),
         {Outline2D::Circle(0.3f, 12, {0.5f, 0.5f}), Outline2D::Circle(0.3f, 12, {2.5f, 0.5f}),
          Outline2D::Circle(0.2f, 8, {4.5f, 2.0f})}},
        // The hole's rightmost point lies level with a vertex of the outline: the ray hits it.
        {"ray through a vertex",
         Outline2D({{0, 0}, {4, 0}, {4.5f, 2}, {4, 4}, {0, 4}}),
         {Outline2D::RegularPolygon(4, 1.0f, 0, {2, 2})}},
        {"L shape, a hole in each arm",
         LShape().RoundCorners(0.2f, 3),
         {Outline2D::Circle(0.3f, 16, {0.5f, 1.5f}), Outline2D::Circle(0.3f, 16, {1.5f, 0.5f}),
          Outline2D::Circle(0.25f, 16, {0.5f, 0.5f})}},
        {"square hole in a square", Outline2D::Rectangle({4, 4}, {2, 2}), {square}},
        {"holes scattered over a heart", Outline2D::Heart({2.6f, 2.4f}),
         Scattered(Outline2D::Heart({2.6f, 2.4f}))},
    };
}

TEST(Outline2DTest, EarClippingWithHolesTilesTheRegionBetween) {
    for (const auto& shape : HoledShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<glm::vec2> pts = shape.outer.Points();
        float area = shape.outer.Area();
        for (const auto& h : shape.holes) {
            pts.insert(pts.end(), h.Points().begin(), h.Points().end());
            area -= h.Area();
        }
        auto tris = shape.outer.Triangulate(shape.holes);
        ASSERT_EQ(tris.size() % 3, 0u);
        // No Steiner points and nothing lost: n points and h holes make n + 2h - 2 triangles.
        EXPECT_EQ(tris.size() / 3, pts.size() + 2 * shape.holes.size() - 2);
        float sum = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            ASSERT_LT(std::max({tris[i], tris[i + 1], tris[i + 2]}), pts.size());
            glm::vec2 a = pts[tris[i]], b = pts[tris[i + 1]], c = pts[tris[i + 2]];
            float t = 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            EXPECT_GT(t, 0) << "triangle " << i / 3 << " is clockwise or degenerate";
            glm::vec2 centroid = (a + b + c) / 3.0f;
            EXPECT_TRUE(shape.outer.Contains(centroid)) << "triangle " << i / 3 << " lies outside";
            for (const auto& h : shape.holes)
                EXPECT_FALSE(h.Contains(centroid)) << "triangle " << i / 3 << " covers a hole";
            sum += t;
        }
        // Positive triangles inside the region with its area between them: they tile it.
        EXPECT_NEAR(sum, area, 1e-4f * shape.outer.Area());
    }
}

TEST(Outline2DTest, EarClippingIgnoresHolesWithoutArea) {
    Outline2D square = Outline2D::Rectangle({2, 2});
    auto tris = square.Triangulate({Outline2D({{0, 0}, {0.1f, 0}})});
    EXPECT_EQ(tris, square.Triangulate());
}

TEST(Outline2DTest, SignedAreaFollowsOrientation) {
    struct Case {
        const char* name;
        Outline2D outline;
        float area;
    };
    const float n = 48;
    const Case cases[] = {
        {"unit square", Outline2D::Rectangle({1, 1}, {3, -2}), 1.0f},
        {"clockwise square", Outline2D::Rectangle({1, 1}).Reversed(), -1.0f},
        {"L", LShape(), 3.0f},
        {"polygon circle", Outline2D::Circle(2.0f, 48), 0.5f * n * 4.0f * std::sin(2 * kPi / n)},
        {"star", Outline2D::Star(5, 1.0f, 0.4f), 5 * 1.0f * 0.4f * std::sin(kPi / 5)},
        {"rounded rect", Outline2D::RoundedRectangle({3, 2}, 0.5f, 64), 6.0f - (4 - kPi) * 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.outline.SignedArea(), c.area, 1e-3f);
    }
}

TEST(Outline2DTest, ContainsRespectsConcaveNotches) {
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    const Case lCases[] = {{{0.5f, 0.5f}, true},  {{1.5f, 0.5f}, true},   {{0.5f, 1.5f}, true},
                           {{1.5f, 1.5f}, false}, {{-0.1f, 0.5f}, false}, {{0.5f, 2.1f}, false}};
    for (const auto& c : lCases) {
        EXPECT_EQ(LShape().Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    Outline2D star = Outline2D::Star(5, 1.0f, 0.4f);
    EXPECT_TRUE(star.Contains({0, 0}));
    EXPECT_TRUE(star.Contains({0, 0.9f}));  // inside the top tip
    float between = 0.5f * kPi + kPi / 5;   // the direction of the first notch
    EXPECT_FALSE(star.Contains(0.8f * glm::vec2(std::cos(between), std::sin(between))));
}

TEST(Outline2DTest, ShapesFillTheirBounds) {
    auto heart = Outline2D::Heart({2.0f, 1.6f}, 40, {1, -1});
    EXPECT_NEAR(heart.Bounds().Size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(heart.Bounds().Size().y, 1.6f, 1e-5f);
    EXPECT_NEAR(heart.Bounds().Center().x, 1.0f, 1e-5f);
    EXPECT_NEAR(heart.Bounds().Center().y, -1.0f, 1e-5f);
    EXPECT_TRUE(heart.Contains({1.0f, -1.0f}));
    // The notch dips into the top edge between the lobes.
    EXPECT_FALSE(heart.Contains({1.0f, -1.0f + 0.79f}));

    auto rr = Outline2D::RoundedRectangle({3, 2}, 0.5f, 4, {1, 1});
    EXPECT_NEAR(rr.Bounds().min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(rr.Bounds().max.y, 2.0f, 1e-5f);
    EXPECT_EQ(rr.Size(), 20u);
    // A radius too big for the short side makes a stadium, with no repeated points.
    auto stadium = Outline2D::RoundedRectangle({3, 1}, 5.0f, 4);
    EXPECT_EQ(stadium.Size(), 18u);
    EXPECT_NEAR(stadium.Bounds().Size().y, 1.0f, 1e-5f);

    auto star = Outline2D::Star(5, 1.0f, 0.4f);
    EXPECT_NEAR(star.Bounds().max.y, 1.0f, 1e-6f);
    EXPECT_EQ(star.Size(), 10u);
}

TEST(Outline2DTest, OffsetMovesEdgesByTheDistance) {
    auto square = Outline2D::Rectangle({2, 2});
    EXPECT_NEAR(square.Offset(0.25f).Area(), 2.5f * 2.5f, 1e-5f);
    EXPECT_NEAR(square.Offset(-0.25f).Area(), 1.5f * 1.5f, 1e-5f);
    // Clockwise outlines grow outwards too.
    EXPECT_NEAR(square.Reversed().Offset(0.25f).Area(), 2.5f * 2.5f, 1e-5f);

    // Concave corner: the inset L is the L with every arm 0.1 thinner.
    auto inset = LShape().Offset(-0.1f);
    const glm::vec2 expected[] = {{0.1f, 0.1f}, {1.9f, 0.1f}, {1.9f, 0.9f},
                                  {0.9f, 0.9f}, {0.9f, 1.9f}, {0.1f, 1.9f}};
    ASSERT_EQ(inset.Size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(inset[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(inset[i].y, expected[i].y, 1e-5f) << i;
    }

    // Edges of a regular polygon stay at their apothem plus the distance.
    auto hex = Outline2D::RegularPolygon(6, 1.0f);
    auto grown = hex.Offset(0.1f);
    float apothem = std::cos(kPi / 6);
    glm::vec2 mid = 0.5f * (grown[0] + grown[1]);
    EXPECT_NEAR(glm::length(mid), apothem + 0.1f, 1e-5f);
}

TEST(Outline2DTest, OffsetCollapsesFeaturesSmallerThanTheDistance) {
    // Fillets tighter than the distance vanish into sharp corners instead of folding over:
    // convex ones moving in, concave ones moving out. Fillets on the other side just grow.
    const float d = 0.2f, r = 0.05f;
    const float grownFillet = (1 - kPi / 4) * (r + d) * (r + d);  // short of a square corner
    auto pentagon = Outline2D::RegularPolygon(5, 1.0f);
    struct Case {
        const char* name;
        Outline2D source;
        float distance;
        Outline2D sharp;  // the same offset of the outline without fillets
        float areaChange;
    };
    const Case cases[] = {
        {"rounded square inset", Outline2D::RoundedRectangle({2, 2}, r, 8), -d,
         Outline2D::Rectangle({1.6f, 1.6f}), 0},
        {"rounded pentagon inset", pentagon.RoundCorners(r, 8), -d, pentagon.Offset(-d), 0},
        {"rounded L outset", LShape().RoundCorners(r, 8), d, LShape().Offset(d), -5 * grownFillet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto offset = c.source.Offset(c.distance);
        EXPECT_EQ(offset.Size(), c.source.Size());
        EXPECT_TRUE(offset.IsSimple());
        EXPECT_NEAR(offset.Area(), c.sharp.Area() + c.areaChange, 2e-3f * c.sharp.Area());
        EXPECT_NEAR(offset.Bounds().min.x, c.sharp.Bounds().min.x, 1e-4f);
        EXPECT_NEAR(offset.Bounds().max.y, c.sharp.Bounds().max.y, 1e-4f);
    }
}

TEST(Outline2DTest, RoundCornersFilletsConvexAndConcaveCorners) {
    const float r = 0.2f;
    const float cornerLoss = (1 - kPi / 4) * r * r;  // between a square corner and its fillet

    auto square = Outline2D::Rectangle({2, 2}).RoundCorners(0.5f, 64);
    EXPECT_NEAR(square.Area(), 4.0f - 4 * (1 - kPi / 4) * 0.25f, 1e-3f);

    // The L has five convex corners (material lost) and one concave corner (material added).
    auto l = LShape().RoundCorners(r, 64);
    EXPECT_GT(l.SignedArea(), 0);
    EXPECT_NEAR(l.Area(), 3.0f - 5 * cornerLoss + cornerLoss, 1e-3f);
    EXPECT_TRUE(l.Contains({1.02f, 1.02f})) << "the concave fillet fills the inner corner";
    EXPECT_FALSE(l.Contains({1.98f, 0.98f})) << "the convex fillet cuts the outer corner";
    Engine::Bounds2D b = l.Bounds();
    EXPECT_NEAR(b.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 2.0f, 1e-5f);

    // Edges too short for the radius: each corner takes at most half an edge, so a thin bar
    // becomes a stadium rather than folding over.
    auto bar = Outline2D::Rectangle({2, 0.2f}).RoundCorners(0.5f, 64);
    EXPECT_NEAR(bar.Area(), 0.4f - (4 - kPi) * 0.01f, 1e-3f);
    auto tris = bar.Triangulate();
    EXPECT_EQ(tris.size() / 3, bar.Size() - 2);

    // Points of an arc are not corners: a circle keeps its points, a heart gains arcs only at
    // its notch and tip.
    EXPECT_EQ(Outline2D::Circle(1.0f, 32).RoundCorners(0.1f, 4).Size(), 32u);
    auto heart = Outline2D::Heart({2, 2}, 32);
    auto roundHeart = heart.RoundCorners(0.1f, 4);
    EXPECT_GT(roundHeart.Size(), heart.Size());
    EXPECT_LT(roundHeart.Size(), heart.Size() + 2 * 12);
    EXPECT_LT(roundHeart.Bounds().min.y, -1.0f + 0.1f) << "the rounded tip stays near the bottom";

    // Clockwise outlines round the same way.
    EXPECT_NEAR(LShape().Reversed().RoundCorners(r, 64).Area(), l.Area(), 1e-4f);
}

TEST(Outline2DTest, NormalizedDropsRepeatsAndTurnsCounterClockwise) {
    Outline2D o({{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    auto n = o.Normalized();
    EXPECT_EQ(n.Size(), 4u);
    EXPECT_NEAR(n.SignedArea(), 1.0f, 1e-6f);
    // A mirror keeps the orientation.
    EXPECT_GT(Outline2D::Heart({1, 1}).Scaled({-1, 1}).SignedArea(), 0);
}

}  // namespace
