/*
 * Checks how a level description is cut into pieces and how those pieces are laid out loose. Tests
 * describe a toy with Square, change its letter map or one setting, then call LevelGeometry::Cut
 * where only the pieces matter or Build where the starts or a rejection do. Results are measured
 * through outlines and PolygonOps, with small tolerances for float rounding. Faults arrive as
 * AssetError, read by location and detail. Letter rows run from the toy's top to its bottom, and
 * piece A has index 0, B index 1 and so on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/assets/AssetError.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelScatter.h"
#include "gameplay/PolygonOps.h"

namespace {

using Engine::Bounds2D;
using Engine::Outline2D;

// A rounded square toy 3.8 across: six rows of six cells at pitch 0.64 cover it, the outer
// cells centred well inside it.
LevelDescription Square(std::vector<std::string> rows, float size = 3.8f) {
    // Six cells of 0.64 span 3.84, so the grid reaches 0.02 past either edge of a 3.8 toy. The
    // outer cell centres lie at 2.5 x 0.64 = 1.6, which is 0.3 inside the edge at 1.9.
    LevelDescription d;
    d.SetName("Test Square");
    d.SetShape("square", {size, size});
    d.SetBubbles(BubbleLayout::Grid, 0.64f, 0.2f);
    d.SetRows(std::move(rows));
    // One crystal needs a bubble to sit in, so a test whose toy is too thin for domes sets this
    // back to 0.
    d.SetCrystals(1);
    // Fixed, so that building the same description twice can be expected to give the same starts.
    d.SetSeed(7);
    return d;
}

// The order is kept, so the exact vector comparisons below also demand ascending indices without
// repeats. The index is not checked here and must be below the number of pieces.
std::vector<int> NeighboursOf(const LevelGeometry& g, int piece) {
    return g.pieces[static_cast<std::size_t>(piece)].neighbours;
}

TEST(LevelGeometryTest, NeighboursAreThePiecesSharingACut) {
    // A and B share the upper half and C takes the lower one, so each of the three borders the
    // other two.
    const LevelGeometry quarters =
        LevelGeometry::Cut(Square({"AAABBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"}));
    ASSERT_EQ(quarters.pieces.size(), 3u);
    EXPECT_EQ(NeighboursOf(quarters, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(NeighboursOf(quarters, 1), (std::vector<int>{0, 2}));
    EXPECT_EQ(NeighboursOf(quarters, 2), (std::vector<int>{0, 1}));

    // Stripes: the outer two never meet.
    const LevelGeometry stripes = LevelGeometry::Cut(Square(std::vector<std::string>(6, "AABBCC")));
    EXPECT_EQ(NeighboursOf(stripes, 0), (std::vector<int>{1}));
    EXPECT_EQ(NeighboursOf(stripes, 1), (std::vector<int>{0, 2}));
    EXPECT_EQ(NeighboursOf(stripes, 2), (std::vector<int>{1}));
}

TEST(LevelGeometryTest, PiecesCoverTheToyAndTheirBubblesLeaveRoomForTheDomes) {
    const LevelGeometry g =
        LevelGeometry::Cut(Square({"AAABBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"}));
    // Outlines are summed, not plates: plates stand a seam apart and would add up to less than the
    // toy.
    float area = 0;
    for (const LevelPiece& piece : g.pieces) area += piece.outline.Area();
    EXPECT_NEAR(area, g.toy.Area(), 1e-3f);

    // The distance a dome of radius 0.2 must keep from the edge. It is held against the plate,
    // whose edge is set back from the cut, and not against the outline.
    const float clearance = LevelGeometry::BubbleClearance(0.2f);
    int bubbles = 0;
    for (const LevelPiece& piece : g.pieces) {
        EXPECT_GT(piece.BubbleCount(), 0);
        for (const LevelPart& part : piece.parts) {
            for (glm::vec2 b : part.bubbles) {
                // Counted part by part, to be compared with the geometry's own total below.
                ++bubbles;
                EXPECT_TRUE(part.outline.Contains(b));
                EXPECT_GE(PolygonOps::DistanceToBoundary(piece.plate, b), clearance - 1e-5f);
            }
        }
    }
    // The inner four of each row and column hold a dome; the rim cells are cut by the corners.
    EXPECT_EQ(bubbles, g.BubbleCount());
    // A lower bound: the inner 4 x 4 cells give 16, and rim cells with enough room may add to it.
    EXPECT_GE(bubbles, 16);
}

TEST(LevelGeometryTest, PivotOfAnLShapedPieceStandsOnThePieceItself) {
    // A's centroid lies in B's corner; its pivot must not.
    const LevelGeometry g =
        LevelGeometry::Cut(Square({"ABBBBB", "ABBBBB", "ABBBBB", "ABBBBB", "ABBBBB", "AAAAAA"}));
    // A fills column 0 and the bottom row, 11 cells in all. Their mean column is 15/11, about 1.4,
    // and their mean row 40/11, about 3.6, so the centroid falls in column 1 of row 4, which is a
    // B cell.
    const LevelPiece& l = g.pieces[0];
    EXPECT_TRUE(g.pieces[1].outline.Contains(PolygonOps::Centroid(l.outline)));
    EXPECT_TRUE(l.plate.Contains(l.pivot));
    // Strict on all four sides, so a pivot lying on the joint between two parts counts as inside
    // neither and fails the test.
    auto inside = [](const Bounds2D& b, glm::vec2 p) {
        return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y;
    };
    EXPECT_TRUE(std::any_of(l.parts.begin(), l.parts.end(),
                            [&](const LevelPart& part) { return inside(part.outline.Bounds(), l.pivot); }));
    for (const LevelPart& part : g.pieces[1].parts) EXPECT_FALSE(inside(part.outline.Bounds(), l.pivot));
}

TEST(LevelGeometryTest, FaultyDescriptionsNameTheFieldAndTheFault) {
    // The location has to match exactly, while the detail is only searched for within the message,
    // so the wording around it is free to change.
    struct Case {
        const char* what;
        LevelDescription description;
        const char* location;
        const char* detail;
    };
    // Takes the description by value, so a case alters its own copy and can still be written as
    // one expression in the table.
    auto with = [](LevelDescription d, auto change) {
        change(d);
        return d;
    };
    // A valid map of three pieces. Cases built on it change settings only, so the fault reported
    // must come from those.
    const std::vector<std::string> thirds = {"AAABBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"};
    // Rows and columns are counted from 0: the b of "AAAbBB" is column 3 of pieces[0]. A fault
    // within one row names that row, while one about a piece's whole shape or a missing letter
    // names just "pieces". For the cell off the toy, seven centred columns put column 6 between
    // 1.60 and 2.24, past the edge at 1.5; column 0 lies as far out, but its dots claim no cell
    // there.
    const Case cases[] = {
        {"ragged rows", Square({"AAABBB", "AAABB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"}), "pieces[1]",
         "every row needs 6 like the first"},
        {"bad letter", Square({"AAAbBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"}), "pieces[0]",
         "'b' in column 3 is neither a piece letter"},
        {"letter left out", Square({"AAACCC", "AAACCC", "AAACCC", "CCCCCC", "CCCCCC", "CCCCCC"}), "pieces",
         "B is missing"},
        {"hole in the toy", Square({"AAABBB", "AAABBB", "AA.BBB", "CCCCCC", "CCCCCC", "CCCCCC"}), "pieces[2]",
         "column 2 lies on the toy but belongs to no piece"},
        {"cell off the toy", Square({".AABBBB", ".AABBBB", ".AABBBB", ".CCCCC.", ".CCCCC.", ".CCCCC."}, 3.0f),
         "pieces[0]", "column 6 is off the toy"},
        {"piece in two bits", Square({"AABBAA", "AABBAA", "AABBAA", "CCCCCC", "CCCCCC", "CCCCCC"}), "pieces",
         "piece A falls apart into 2 bits"},
        {"piece round a hole", Square({"AAAAAA", "ABBBBA", "ABBBBA", "ABBBBA", "ABBBBA", "AAAAAA"}), "pieces",
         "piece A closes round a hole"},
        {"band per piece",
         with(Square(thirds),
              [](LevelDescription& d) {
                  // A single band, where the pieces A, B and C need three.
                  d.SetSkinPieces({{0, 0.1f}});
              }),
         "skin.bands", "needs one band per piece (3)"},
        {"more crystals than bubbles", with(Square(thirds), [](LevelDescription& d) { d.SetCrystals(99); }),
         "crystals", "bubbles for 99 crystals"},
        {"turntable without crystals",
         with(Square(thirds),
              [](LevelDescription& d) {
                  // Square already gives one crystal, so it has to be taken away again for the
                  // turntable to be at fault.
                  d.SetTurntable(true);
                  d.SetCrystals(0);
              }),
         "crystals", "a turntable level needs at least one crystal"},
        {"toy too big",
         with(Square(thirds),
              [](LevelDescription& d) {
                  // Only the width breaks the limit: 5.0 is over 4.60, while 4.0 is under 4.40.
                  d.SetShape("square", {5.0f, 4.0f});
              }),
         "outline", "must fit within 4.60 x 4.40"},
        {"domes too big",
         with(Square(thirds), [](LevelDescription& d) { d.SetBubbles(BubbleLayout::Grid, 0.64f, 0.4f); }),
         "bubbles.radius", "need a pitch of at least"},
        {"crossed outline",
         with(Square(thirds),
              [](LevelDescription& d) {
                  // The first and third edges are the two diagonals of the unit square and cross
                  // at (0.5, 0.5).
                  d.SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
              }),
         "outline", "must be a simple closed shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failure after Build is reached only when nothing was thrown. An exception of another
        // type is not caught here and ends the test with the remaining cases untried.
        try {
            LevelGeometry::Build(c.description);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::AssetError& e) {
            EXPECT_EQ(e.Location(), c.location);
            EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << e.Detail();
        }
    }
}

TEST(LevelGeometryTest, PiecesJoinedOnlyAtACornerAreRejected) {
    try {
        // A's two cells, row 0 column 0 and row 1 column 1, share a point but no edge. B stays in
        // one bit, since its cell left of the second A hangs on row 2.
        LevelGeometry::Cut(Square({"ABBBBB", "BABBBB", "BBBBBB", "CCCCCC", "CCCCCC", "CCCCCC"}));
        ADD_FAILURE() << "accepted";
    } catch (const Engine::AssetError& e) {
        EXPECT_EQ(e.Location(), "pieces");
        EXPECT_NE(e.Detail().find("piece A"), std::string::npos) << e.Detail();
    }
}

TEST(LevelGeometryTest, ScatterLaysPiecesClearOfZonesAndEachOtherTheSameWayForTheSameSeed) {
    const LevelDescription d = Square({"AAABBB", "AAABBB", "AAABBB", "CCDDEE", "CCDDEE", "CCDDEE"});
    const LevelGeometry g = LevelGeometry::Build(d);
    ASSERT_EQ(g.starts.size(), g.pieces.size());

    std::vector<Outline2D> placed;
    std::vector<Outline2D> zones;
    for (const Bounds2D& b : g.ZoneBoxes()) {
        // Zone boxes are relative to the toy, so the toy's centre is added to bring them into the
        // frame the starts use.
        zones.push_back(Outline2D::Rectangle(b.Size(), b.Center() + LevelLayout::ToyCenter()));
    }
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        // A start places the pivot, so the outline is first moved to have its pivot at the origin;
        // the start's angle then turns the piece about that point.
        const Outline2D world =
            LevelScatter::Placed(g.pieces[k].outline.Translated(-g.pieces[k].pivot), g.starts[k]);
        const Bounds2D b = world.Bounds();
        // The box is taken after turning, so the limits hold for the piece as it lies and not just
        // for its pivot.
        EXPECT_GE(b.min.x, LevelLayout::kLooseMinX - 1e-4f);
        EXPECT_LE(b.max.x, LevelLayout::kLooseMaxX + 1e-4f);
        EXPECT_GE(b.min.y, LevelLayout::kLooseMinY - 1e-4f);
        EXPECT_LE(b.max.y, LevelLayout::kLooseMaxY + 1e-4f);
        EXPECT_LE(std::abs(g.starts[k].angle), LevelLayout::kLooseMaxAngle);
        for (const Outline2D& zone : zones)
            EXPECT_GE(PolygonOps::Distance(world, zone), LevelLayout::kLooseClearance - 1e-4f);
        // Comparing with the pieces placed so far tests each pair once: five pieces make 0 + 1 + 2
        // + 3 + 4 = 10 comparisons.
        for (const Outline2D& other : placed)
            EXPECT_GE(PolygonOps::Distance(world, other), LevelLayout::kLooseClearance - 1e-4f);
        placed.push_back(world);
    }

    const LevelGeometry again = LevelGeometry::Build(d);
    LevelDescription reseeded = d;
    reseeded.SetSeed(8);
    const LevelGeometry other = LevelGeometry::Build(reseeded);
    bool moved = false;
    for (std::size_t k = 0; k < g.starts.size(); ++k) {
        EXPECT_EQ(again.starts[k].position, g.starts[k].position);
        EXPECT_EQ(again.starts[k].angle, g.starts[k].angle);
        // One piece lying elsewhere is enough to show that the seed matters.
        moved = moved || other.starts[k].position != g.starts[k].position;
    }
    EXPECT_TRUE(moved);
}

TEST(LevelGeometryTest, ScatterGivesUpWhenThePiecesCannotFit) {
    // With no zones given, only the slabs themselves can be what does not fit. Giving up shows as
    // an empty optional, not as a layout with overlaps.
    const std::vector<Outline2D> slabs(3, Outline2D::Rectangle({9.0f, 4.0f}));
    EXPECT_FALSE(LevelScatter::Scatter(slabs, {}, 1).has_value());
}

TEST(LevelGeometryTest, NarrowPartsFindSliversTailsAndArmsButNotTheToysOwnShape) {
    // A bar of a toy, thinner than the width asked about all along.
    LevelDescription bar = Square({"AAABBB", "AAABBB"});
    // The bar is 0.9 high and the width asked about is 1.5 x 0.64 = 0.96, so all of it would count
    // as narrow if the toy's own shape were not left out.
    bar.SetPoints({{-1.9f, -0.45f}, {1.9f, -0.45f}, {1.9f, 0.45f}, {-1.9f, 0.45f}});
    // Its two rows are centred 0.32 from the middle, so a dome of radius 0.2 would reach 0.52,
    // past the edge at 0.45. No bubble is left to hold a crystal.
    bar.SetCrystals(0);
    struct Case {
        const char* what;
        LevelDescription description;
        float width;                 // in pitches
        float minShare, maxShare;    // of piece A's area
        float minLength, maxLength;  // in pitches
    };
    // As both bounds it demands an infinite length, which is what a piece narrow all over reports.
    const float inf = std::numeric_limits<float>::infinity();
    // The strip is 0.62 wide, since the toy's edge trims its cell: below 1.5 pitches (0.96) but
    // above 0.9 pitches (0.576), hence the two opposite results. The tail is 2 of A's 20 cells, a
    // share of 0.1, and 2 pitches long.
    const Case cases[] = {
        {"halves", Square(std::vector<std::string>(6, "AAABBB")), 1.5f, 0.0f, 0.05f, 0.0f, 0.5f},
        {"a strip one cell wide", Square(std::vector<std::string>(6, "ABBBBB")), 1.5f, 0.9f, 1.2f, inf, inf},
        {"the strip is no sliver, bar its rounded ends", Square(std::vector<std::string>(6, "ABBBBB")), 0.9f,
         0.0f, 0.2f, 0.0f, 0.8f},
        {"a tail", Square({"AAAAAA", "AAAAAA", "AAAAAA", "BBABBB", "BBABBB", "BBBBBB"}), 1.5f, 0.05f, 0.2f,
         1.5f, 2.5f},
        {"a cross", Square({"BBABBB", "BAAABB", "BBABBB", "BBBBBB", "BBBBBB", "BBBBBB"}), 1.5f, 0.9f, 1.2f,
         inf, inf},
        {"a thin toy", bar, 1.5f, 0.0f, 0.05f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelGeometry g = LevelGeometry::Cut(c.description);
        // The result is indexed by piece, and A is the piece each case is about.
        const LevelGeometry::Narrowness n = g.NarrowParts(c.width * 0.64f)[0];
        const float share = n.area / g.pieces[0].outline.Area();
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
        EXPECT_GE(n.length / 0.64f, c.minLength);
        EXPECT_LE(n.length / 0.64f, c.maxLength);
    }
}

TEST(LevelGeometryTest, PlatesRoundConvexAndConcaveCutCornersAlikeAndKeepAnEvenSeam) {
    // B is an L round A's block: where the cut turns, A has a convex corner and B a concave one.
    const LevelGeometry g =
        LevelGeometry::Cut(Square({"AAABBB", "AAABBB", "AAABBB", "BBBBBB", "BBBBBB", "BBBBBB"}));
    ASSERT_EQ(g.pieces.size(), 2u);
    const LevelPiece& a = g.pieces[0];
    const LevelPiece& b = g.pieces[1];
    const float radius = LevelGeometry::CornerRadius(0.64f);
    // Keeps the seam small beside the rounding, so that the point tested below falls clearly on
    // one side of both arcs.
    ASSERT_GT(radius, 4.0f * LevelLayout::kSeam);
    // The first row is the top one and y grows upwards, so A's block at the top left turns its
    // lower right corner to B: greatest x, least y.
    const glm::vec2 turn{a.outline.Bounds().max.x, a.outline.Bounds().min.y};
    // Just inside A's square corner: rounded off A, and filled in on B.
    const glm::vec2 nearTurn = turn + 0.2f * radius * glm::normalize(glm::vec2(-1.0f, 1.0f));
    // Rounding with radius r clears about 0.41 r along the diagonal from a square corner. A point
    // 0.2 r in is therefore still in A's outline but beyond its arc.
    ASSERT_TRUE(a.outline.Contains(nearTurn));
    EXPECT_FALSE(a.plate.Contains(nearTurn));
    EXPECT_TRUE(b.plate.Contains(nearTurn));
    // The two arcs share a centre, so the seam is as wide round the turn as along the cut.
    EXPECT_NEAR(PolygonOps::Distance(a.plate, b.plate), LevelLayout::kSeam, 0.1f * LevelLayout::kSeam);
    for (const LevelPiece& piece : g.pieces) {
        EXPECT_TRUE(piece.plate.IsSimple());
        EXPECT_GT(piece.plate.Size(), piece.outline.Size());
    }
}

TEST(LevelGeometryTest, AHornBesideADipInTheToyGoesToThePieceAcrossTheCutAndTheToyKeepsItsOutline) {
    // The toy's top dips to a point just left of the cut between the halves, so the left half
    // would end in a horn between the rising edge and the cut.
    LevelDescription d = Square(std::vector<std::string>(6, "AAABBB"));
    // The edge rising from the dip climbs 1.0 over 0.75, so it meets the cut at x = 0 at a height
    // of 0.9 + 0.15 / 0.75 = 1.1. At x = -0.03 it stands at 1.06, so the point (-0.03, 1.0) tested
    // below is on the toy, left of the cut and inside the horn.
    d.SetPoints({{-1.9f, -1.9f},
                 {1.9f, -1.9f},
                 {1.9f, 1.9f},
                 {0.6f, 1.9f},
                 {-0.15f, 0.9f},
                 {-0.9f, 1.9f},
                 {-1.9f, 1.9f}});
    const LevelGeometry g = LevelGeometry::Cut(d);
    ASSERT_EQ(g.pieces.size(), 2u);
    const glm::vec2 inHorn{-0.03f, 1.0f};
    ASSERT_TRUE(g.toy.Contains(inHorn));
    EXPECT_FALSE(g.pieces[0].outline.Contains(inHorn));
    EXPECT_FALSE(g.pieces[0].plate.Contains(inHorn));
    EXPECT_TRUE(g.pieces[1].outline.Contains(inHorn));
    EXPECT_TRUE(g.pieces[1].plate.Contains(inHorn));
    // Neither half is left thin: the cut turns to meet the edge where the horn was wide enough.
    for (const auto& n : g.NarrowParts(0.4f * 0.64f)) EXPECT_LE(n.length, 0.3f * 0.64f);
    // The halves still tile the whole toy, no notch bitten out of it, a seam apart.
    float area = 0;
    for (const LevelPiece& piece : g.pieces) {
        area += piece.outline.Area();
        EXPECT_TRUE(piece.plate.IsSimple());
        // Many corners of a piece lie exactly on the toy's edge, where rounding may put them on
        // either side; those within 1e-4 are accepted.
        for (glm::vec2 q : piece.outline.Points())
            EXPECT_TRUE(g.toy.Contains(q) || PolygonOps::DistanceToBoundary(g.toy, q) < 1e-4f);
    }
    EXPECT_NEAR(area, g.toy.Area(), 1e-3f);
    EXPECT_NEAR(PolygonOps::Distance(g.pieces[0].plate, g.pieces[1].plate), LevelLayout::kSeam,
                0.1f * LevelLayout::kSeam);
}

TEST(LevelGeometryTest, CutLengthCountsEachCutOnce) {
    // Adding up the cut edges of each piece would count a cut from both sides and give 7.6 for the
    // halves instead of 3.8.
    const LevelGeometry halves = LevelGeometry::Cut(Square(std::vector<std::string>(6, "AAABBB")));
    const LevelGeometry stripes = LevelGeometry::Cut(Square(std::vector<std::string>(6, "AABBCC")));
    // One cut from the toy's top to its bottom, then two.
    EXPECT_NEAR(halves.CutLength(), 3.8f, 1e-3f);
    EXPECT_NEAR(stripes.CutLength(), 7.6f, 1e-3f);
}

}  // namespace
