#include <gtest/gtest.h>

#include <limits>

#include "gameplay/PolygonOps.h"

namespace {

using Engine::Bounds2D;
using Engine::Outline2D;

// A U opening upwards: two prongs 1 wide and 3 tall on a base 1 tall, 3 wide in all.
Outline2D U() {
    return Outline2D({{0, 0}, {3, 0}, {3, 4}, {2, 4}, {2, 1}, {1, 1}, {1, 4}, {0, 4}});
}

float TotalArea(const std::vector<Outline2D>& parts) {
    float a = 0;
    for (const auto& p : parts) a += p.Area();
    return a;
}

TEST(PolygonOpsTest, ClippingAConcaveOutlineGivesEachComponentApart) {
    auto prongs = PolygonOps::ClipAxis(U(), 1, 2.0f, true);
    ASSERT_TRUE(prongs.has_value());
    ASSERT_EQ(prongs->size(), 2u);
    for (const Outline2D& prong : *prongs) {
        EXPECT_GT(prong.SignedArea(), 0.0f);
        EXPECT_NEAR(prong.Area(), 2.0f, 1e-5f);
        EXPECT_TRUE(prong.IsSimple());
    }
    auto base = PolygonOps::ClipAxis(U(), 1, 2.0f, false);
    ASSERT_TRUE(base.has_value());
    ASSERT_EQ(base->size(), 1u);
    EXPECT_NEAR(base->front().Area(), 5.0f, 1e-5f);

    struct Case {
        Bounds2D rect;
        std::size_t parts;
        float area;
    };
    const Case cases[] = {
        {{{-1, -1}, {5, 5}}, 1, 9.0f},      // all of it
        {{{5, 5}, {6, 6}}, 0, 0.0f},        // none of it
        {{{-1, 0.5f}, {5, 3}}, 1, 5.5f},    // the base and the prongs' feet
        {{{0.5f, 2}, {2.5f, 3}}, 2, 1.0f},  // across the gap: two bits
    };
    for (const Case& c : cases) {
        auto parts = PolygonOps::ClipToRect(U(), c.rect);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->size(), c.parts);
        EXPECT_NEAR(TotalArea(*parts), c.area, 1e-5f);
    }
}

TEST(PolygonOpsTest, MergeGluesPartsAlongSharedCutsEvenWhereCornersMeetMidEdge) {
    // Region 0: a 2x2 square made of a 2x1 strip below and two 1x1 cells above (their shared
    // corner lies in the middle of the strip's top edge). Region 1: a 1x2 strip on its right.
    const std::vector<std::vector<Outline2D>> regions = {
        {Outline2D::Rectangle({2, 1}, {1, 0.5f}), Outline2D::Rectangle({1, 1}, {0.5f, 1.5f}),
         Outline2D::Rectangle({1, 1}, {1.5f, 1.5f})},
        {Outline2D::Rectangle({1, 2}, {2.5f, 1})},
    };
    const RegionMerge merge = PolygonOps::Merge(regions);
    ASSERT_EQ(merge.loops[0].size(), 1u);
    EXPECT_NEAR(merge.loops[0][0].SignedArea(), 4.0f, 1e-5f);
    EXPECT_EQ(PolygonOps::WithoutCollinear(merge.loops[0][0]).Size(), 4u);
    EXPECT_NEAR(merge.shared[0][1], 2.0f, 1e-5f);
    EXPECT_NEAR(merge.shared[1][0], 2.0f, 1e-5f);
    EXPECT_FALSE(merge.pinched[0]);
}

TEST(PolygonOpsTest, MergeReportsBitsHolesAndCornerJoins) {
    const Outline2D a = Outline2D::Rectangle({1, 1}, {0.5f, 0.5f});
    // Apart: two loops.
    EXPECT_EQ(PolygonOps::Merge({{a, Outline2D::Rectangle({1, 1}, {3.5f, 0.5f})}}).loops[0].size(), 2u);
    // Eight cells round an empty middle: an outline and a hole.
    std::vector<Outline2D> ring;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x != 1 || y != 1) ring.push_back(Outline2D::Rectangle({1, 1}, {x + 0.5f, y + 0.5f}));
        }
    }
    const RegionMerge rings = PolygonOps::Merge({ring});
    ASSERT_EQ(rings.loops[0].size(), 2u);
    int holes = 0;
    for (const Outline2D& loop : rings.loops[0]) holes += loop.SignedArea() < 0 ? 1 : 0;
    EXPECT_EQ(holes, 1);
    // Two cells touching only at a corner.
    EXPECT_TRUE(PolygonOps::Merge({{a, Outline2D::Rectangle({1, 1}, {1.5f, 1.5f})}}).pinched[0]);
}

TEST(PolygonOpsTest, DistanceIsTheGapOrZeroWhenOutlinesMeet) {
    const Outline2D square = Outline2D::Rectangle({2, 2});
    struct Case {
        Outline2D other;
        float distance;
    };
    const Case cases[] = {
        {Outline2D::Rectangle({2, 2}, {3.5f, 0}), 1.5f},          // beside it
        {Outline2D::Rectangle({2, 2}, {1.5f, 0.5f}), 0.0f},       // overlapping
        {Outline2D::Rectangle({0.5f, 0.5f}, {0, 0}), 0.0f},       // inside it
        {Outline2D::Rectangle({10, 10}, {0, 0}), 0.0f},           // round it
        {Outline2D::Rectangle({2, 2}, {3, 3}), std::sqrt(2.0f)},  // off a corner
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PolygonOps::Distance(square, c.other), c.distance, 1e-5f);
        EXPECT_NEAR(PolygonOps::Distance(c.other, square), c.distance, 1e-5f);
    }
}

TEST(PolygonOpsTest, SimplifyKeepsTheCornersOfAShape) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) pts.push_back({i * 0.2f, 0.0f});
    for (int i = 0; i < 10; ++i) pts.push_back({2.0f, i * 0.2f});
    for (int i = 0; i < 10; ++i) pts.push_back({2.0f - i * 0.2f, 2.0f});
    for (int i = 0; i < 10; ++i) pts.push_back({0.0f, 2.0f - i * 0.2f});
    const Outline2D simple = PolygonOps::Simplify(Outline2D(pts), 1e-3f);
    EXPECT_EQ(simple.Size(), 4u);
    EXPECT_NEAR(simple.Area(), 4.0f, 1e-5f);
}

// The nearest point of `polygon` to `p`.
float NearestPoint(const Outline2D& polygon, glm::vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (glm::vec2 q : polygon.Points()) best = std::min(best, glm::distance(p, q));
    return best;
}

TEST(PolygonOpsTest, SharpCornersAreRoundedConvexOrConcaveEvenWhereASideIsAFineCurve) {
    const float radius = 0.2f;
    // An L: five convex corners and one concave, at (1, 1).
    const Outline2D l({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    const Outline2D roundL = PolygonOps::RoundSharpCorners(l, radius, 25.0f);
    EXPECT_TRUE(roundL.IsSimple());
    EXPECT_GT(roundL.SignedArea(), 0.0f);
    for (glm::vec2 corner : l.Points()) EXPECT_GT(NearestPoint(roundL, corner), 0.25f * radius);
    EXPECT_TRUE(roundL.Contains({1.0f + 0.1f * radius, 1.0f + 0.1f * radius})) << "the concave corner filled";
    EXPECT_FALSE(roundL.Contains({0.1f * radius, 0.1f * radius})) << "a convex corner cut";
    // Away from the corners the sides stay where they were.
    EXPECT_NEAR(PolygonOps::DistanceToBoundary(roundL, {0.5f, 0.0f}), 0.0f, 1e-5f);

    // Half a finely traced disc: where the cut meets the curve it is rounded as much as anywhere,
    // though the curve's points lie closer together than the radius; the curve's own points stay.
    auto halves = PolygonOps::ClipAxis(Outline2D::Circle(2.0f, 144), 1, 0.0f, true);
    ASSERT_TRUE(halves && halves->size() == 1u);
    const Outline2D half = halves->front();
    const Outline2D roundHalf = PolygonOps::RoundSharpCorners(half, radius, 25.0f);
    EXPECT_TRUE(roundHalf.IsSimple());
    EXPECT_GT(NearestPoint(roundHalf, {2.0f, 0.0f}), 0.25f * radius);
    EXPECT_GT(NearestPoint(roundHalf, {-2.0f, 0.0f}), 0.25f * radius);
    EXPECT_LT(NearestPoint(roundHalf, {0.0f, 2.0f}), 1e-5f);
    EXPECT_NEAR(roundHalf.Area(), half.Area(), 2.0f * radius * radius);

    // Nothing sharp, nothing changed.
    const Outline2D circle = Outline2D::Circle(1.0f, 72);
    EXPECT_EQ(PolygonOps::RoundSharpCorners(circle, radius, 25.0f).Size(), circle.Size());
}
TEST(PolygonOpsTest, SpikesWhereACutMeetsTheRimAreTrimmedButCornersAndTheRimsOwnPointsStay) {
    struct Case {
        const char* what;
        Outline2D rim;
        int axis;
        float value;
        bool keepAbove;
        bool trimmed;
        glm::vec2 gone;  // inside the spike (when trimmed)
        glm::vec2 kept;  // well inside the piece
    };
    const Case cases[] = {
        // The rim dips to a point at the origin and rises steeply again; a cut just right of the
        // dip leaves the left piece a horn between the rising rim and the cut.
        {"a horn beside a dip",
         Outline2D({{-2, -2}, {2, -2}, {2, 2}, {1, 2}, {0, 0}, {-1, 2}, {-2, 2}}),
         0,
         0.2f,
         false,
         true,
         {0.18f, 0.3f},
         {-1.0f, -1.0f}},
        // The rim runs just above a cut for a long way, then slants across it.
        {"a flange along the rim",
         Outline2D({{-2, -2}, {1.7f, -2}, {1.6f, -0.05f}, {1.4f, 0.05f}, {0, 0.05f}, {0, 2}, {-2, 2}}),
         1,
         0.0f,
         true,
         true,
         {1.0f, 0.025f},
         {-1.0f, 1.0f}},
        {"square corners", Outline2D::Rectangle({4.0f, 4.0f}), 0, 0.5f, false, false, {}, {0.4f, 1.9f}},
        // A diamond's own points, halved by the cut: the toy's shape, not spikes.
        {"the rim's own points",
         Outline2D({{0, -2}, {1, 0}, {0, 2}, {-1, 0}}),
         0,
         0.0f,
         true,
         false,
         {},
         {0.01f, -1.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parts = PolygonOps::ClipAxis(c.rim, c.axis, c.value, c.keepAbove);
        ASSERT_TRUE(parts && parts->size() == 1u);
        const Outline2D& piece = parts->front();
        std::vector<Outline2D> cutOff;
        const Outline2D trimmed = PolygonOps::TrimSpikes(piece, 0.3f, 50.0f, c.rim, &cutOff);
        EXPECT_TRUE(trimmed.IsSimple());
        // What is cut off is handed back whole, so a neighbour can take it: nothing is lost.
        float tips = 0;
        for (const Outline2D& tip : cutOff) {
            EXPECT_GT(tip.SignedArea(), 0.0f);
            tips += tip.Area();
        }
        EXPECT_NEAR(trimmed.Area() + tips, piece.Area(), 1e-4f);
        EXPECT_EQ(cutOff.empty(), !c.trimmed);
        EXPECT_GT(trimmed.SignedArea(), 0.0f);
        EXPECT_TRUE(trimmed.Contains(c.kept));
        // Only ever cut back, never grown past the piece, so neighbours keep their seams.
        for (glm::vec2 q : trimmed.Points()) {
            EXPECT_TRUE(piece.Contains(q) || PolygonOps::DistanceToBoundary(piece, q) < 1e-4f)
                << q.x << ", " << q.y;
        }
        if (!c.trimmed) {
            EXPECT_NEAR(trimmed.Area(), piece.Area(), 1e-5f);
            continue;
        }
        ASSERT_TRUE(piece.Contains(c.gone));
        EXPECT_FALSE(trimmed.Contains(c.gone));
        // The spike goes, not the piece: a notch about the width across.
        EXPECT_LT(piece.Area() - trimmed.Area(), 0.2f);
    }
}

}  // namespace
