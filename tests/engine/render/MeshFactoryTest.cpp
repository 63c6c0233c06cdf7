#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/Log.h"

namespace {

using Engine::Mesh;
using Engine::MeshFactory;
using Engine::Outline2D;
using Engine::UvMapping;

constexpr float kPi = glm::pi<float>();

// --- Checks shared by the meshes -------------------------------------------------------------

glm::vec3 Corner(const Mesh& m, int t, int k) {
    return m.positions[m.indices[3 * t + k]];
}
// Twice the area, along the side the front face looks to.
glm::vec3 FaceCross(const Mesh& m, int t) {
    glm::vec3 a = Corner(m, t, 0);
    return glm::cross(Corner(m, t, 1) - a, Corner(m, t, 2) - a);
}
glm::vec3 Centroid(const Mesh& m, int t) {
    return (Corner(m, t, 0) + Corner(m, t, 1) + Corner(m, t, 2)) / 3.0f;
}

::testing::AssertionResult WellFormed(const Mesh& m) {
    if (m.positions.empty() || m.indices.empty()) return ::testing::AssertionFailure() << "empty";
    if (m.normals.size() != m.positions.size() || m.uvs.size() != m.positions.size())
        return ::testing::AssertionFailure() << "attribute streams differ in length";
    if (m.indices.size() % 3 != 0) return ::testing::AssertionFailure() << "indices not in triples";
    for (auto i : m.indices)
        if (i >= m.positions.size()) return ::testing::AssertionFailure() << "index " << i << " out of range";
    for (std::size_t i = 0; i < m.normals.size(); ++i)
        if (std::abs(glm::length(m.normals[i]) - 1) > 1e-4f)
            return ::testing::AssertionFailure() << "normal " << i << " is not unit";
    for (int t = 0; t < m.TriangleCount(); ++t)
        if (glm::length(FaceCross(m, t)) < 1e-10f)
            return ::testing::AssertionFailure() << "triangle " << t << " is degenerate";
    return ::testing::AssertionSuccess();
}

// The winding agrees with the shading: every triangle's front looks the way its vertex normals do.
::testing::AssertionResult WindingMatchesNormals(const Mesh& m) {
    for (int t = 0; t < m.TriangleCount(); ++t) {
        glm::vec3 n = glm::normalize(FaceCross(m, t));
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(n, m.normals[m.indices[3 * t + k]]) <= 0)
                return ::testing::AssertionFailure() << "triangle " << t << " faces against its normals";
        }
    }
    return ::testing::AssertionSuccess();
}

// Closed and consistently wound: each edge, matched by position (rims and faces have their own
// vertices), is run once in each direction. Together with a positive volume, every face is outward.
::testing::AssertionResult Closed(const Mesh& m) {
    using Key = std::tuple<long, long, long>;
    auto key = [](glm::vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (int t = 0; t < m.TriangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) ++edges[{key(Corner(m, t, k)), key(Corner(m, t, (k + 1) % 3))}];
    }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        int reverse = back == edges.end() ? 0 : back->second;
        if (count != reverse)
            return ::testing::AssertionFailure() << "an edge is open or wound twice the same way";
    }
    return ::testing::AssertionSuccess();
}

float Volume(const Mesh& m) {
    float v = 0;
    for (int t = 0; t < m.TriangleCount(); ++t) v += glm::dot(Corner(m, t, 0), FaceCross(m, t)) / 6.0f;
    return v;
}

// --- Plates --------------------------------------------------------------------------------

struct Shape {
    std::string name;
    Outline2D outline;
};

std::vector<Shape> PlateShapes() {
    return {
        {"Square", Outline2D::Rectangle({2, 2})},
        {"LShape", Outline2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})},
        {"Star", Outline2D::Star(5, 1.0f, 0.45f)},
        {"Heart", Outline2D::Heart({2.0f, 1.8f})},
        {"RoundedHeart", Outline2D::Heart({2.0f, 1.8f}).RoundCorners(0.08f, 3)},
        {"RoundedRect", Outline2D::RoundedRectangle({3, 2}, 0.4f, 4)},
        {"Circle", Outline2D::Circle(1.0f, 32)},
        {"RoundedL", Outline2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).RoundCorners(0.2f, 3)},
    };
}

TEST(MeshFactoryPlateTest, IsAClosedOutwardSolidOfTheOutlinesFootprint) {
    const float thickness = 0.2f, bevel = 0.04f;
    for (const auto& shape : PlateShapes()) {
        SCOPED_TRACE(shape.name);
        auto plate = MeshFactory::ExtrudedPlate(shape.outline);
        ASSERT_TRUE(WellFormed(*plate));
        EXPECT_TRUE(Closed(*plate));
        EXPECT_TRUE(WindingMatchesNormals(*plate));
        EXPECT_LE(plate->TriangleCount(), 500);

        // The bevel only shaves the rim: the volume is a little under the extruded area.
        float full = shape.outline.Area() * thickness;
        float v = Volume(*plate);
        EXPECT_LT(v, full);
        EXPECT_GT(v, full - 2 * shape.outline.Perimeter() * bevel * bevel);

        const auto& b = plate->GetBounds();
        EXPECT_NEAR(b.Size().z, thickness, 1e-5f);
        EXPECT_NEAR(b.Min().z, -thickness / 2, 1e-6f);
        Engine::Bounds2D footprint = shape.outline.Bounds();
        EXPECT_NEAR(b.Min().x, footprint.min.x, 1e-5f);
        EXPECT_NEAR(b.Max().x, footprint.max.x, 1e-5f);
        EXPECT_NEAR(b.Min().y, footprint.min.y, 1e-5f);
        EXPECT_NEAR(b.Max().y, footprint.max.y, 1e-5f);
    }
}

TEST(MeshFactoryPlateTest, FrontFacesTheCameraAndBackFacesAway) {
    const float half = 0.1f;
    for (const auto& shape : PlateShapes()) {
        SCOPED_TRACE(shape.name);
        auto plate = MeshFactory::ExtrudedPlate(shape.outline);
        float frontArea = 0, backArea = 0;
        for (int t = 0; t < plate->TriangleCount(); ++t) {
            glm::vec3 c = FaceCross(*plate, t);
            bool front = true, back = true;
            for (int k = 0; k < 3; ++k) {
                front = front && std::abs(Corner(*plate, t, k).z + half) < 1e-6f;
                back = back && std::abs(Corner(*plate, t, k).z - half) < 1e-6f;
            }
            if (front) {
                EXPECT_LT(c.z, 0) << "front triangle " << t;
                frontArea += 0.5f * glm::length(c);
            }
            if (back) {
                EXPECT_GT(c.z, 0) << "back triangle " << t;
                backArea += 0.5f * glm::length(c);
            }
        }
        // Each face is the outline inset by the bevel, in one piece.
        float inset = shape.outline.Normalized().Offset(-0.04f).Area();
        EXPECT_NEAR(frontArea, inset, 1e-3f * inset);
        EXPECT_NEAR(backArea, inset, 1e-3f * inset);
    }
}

TEST(MeshFactoryPlateTest, RimShadesRoundedAndCreasesAtSharpCorners) {
    auto plate = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({2, 2}), 0.2f, 0.04f, 2);
    int wall = 0;
    for (int i = 0; i < plate->VertexCount(); ++i) {
        glm::vec3 p = plate->positions[i], n = plate->normals[i];
        if (std::abs(p.z) < 0.1f - 0.04f + 1e-6f) {
            // The side wall faces straight out of one side of the square: the corner is creased,
            // not smoothed into a diagonal.
            ++wall;
            EXPECT_NEAR(n.z, 0.0f, 1e-5f);
            EXPECT_NEAR(std::max(std::abs(n.x), std::abs(n.y)), 1.0f, 1e-5f);
        } else if (std::abs(std::abs(p.z) - 0.1f) < 1e-6f) {
            // Where the bevel meets a face it shades like the face.
            EXPECT_NEAR(n.z, p.z > 0 ? 1.0f : -1.0f, 1e-5f);
        }
    }
    EXPECT_EQ(wall, 4 * 2 * 2) << "each corner: two wall vertices for each of the two sides";
    // On a round outline the bevel shades smoothly: one column per outline point.
    auto disc = MeshFactory::ExtrudedPlate(Outline2D::Circle(1.0f, 32), 0.2f, 0.04f, 2);
    EXPECT_EQ(disc->VertexCount(), 2 * 32 + 32 * 6);

    // Without a bevel the rim is a straight wall.
    auto sharp = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({2, 2}), 0.2f, 0.0f);
    EXPECT_TRUE(Closed(*sharp));
    EXPECT_NEAR(Volume(*sharp), 4 * 0.2f, 1e-5f);
}

// The textbook trigonometric heart: cusps at the notch and the tip, with points bunched up
// around them, where any inset folds the outline over itself.
Outline2D CuspedHeart() {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 40; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / 40, s = std::sin(t);
        pts.emplace_back(
            -s * s * s,
            (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 16);
    }
    return Outline2D(std::move(pts));
}

TEST(MeshFactoryPlateTest, BevelShrinksToWhatTheShapeAndThicknessAllow) {
    struct Case {
        const char* name;
        Outline2D outline;
        float thickness, bevel;
    };
    const Case cases[] = {
        {"bar thinner than two bevels", Outline2D::Rectangle({0.05f, 1.0f}), 0.2f, 0.04f},
        {"bevel deeper than half the plate", Outline2D::Circle(0.5f, 24), 0.2f, 0.5f},
        {"needle star", Outline2D::Star(8, 0.5f, 0.05f), 0.1f, 0.04f},
        {"cusps", CuspedHeart(), 0.2f, 0.04f},
        // Two squares joined by a neck narrower than two bevels: the neck's sides would cross.
        {"narrow neck",
         Outline2D({{-1.25f, -0.5f},
                    {-0.25f, -0.5f},
                    {-0.25f, -0.03f},
                    {0.25f, -0.03f},
                    {0.25f, -0.5f},
                    {1.25f, -0.5f},
                    {1.25f, 0.5f},
                    {0.25f, 0.5f},
                    {0.25f, 0.03f},
                    {-0.25f, 0.03f},
                    {-0.25f, 0.5f},
                    {-1.25f, 0.5f}}),
         0.2f, 0.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plate = MeshFactory::ExtrudedPlate(c.outline, c.thickness, c.bevel, 3);
        ASSERT_TRUE(WellFormed(*plate));
        EXPECT_TRUE(Closed(*plate));
        EXPECT_TRUE(WindingMatchesNormals(*plate));
        EXPECT_GT(Volume(*plate), 0);
        EXPECT_NEAR(plate->GetBounds().Size().z, c.thickness, 1e-5f);
    }
}

TEST(MeshFactoryPlateTest, ClockwiseAndUntidyOutlinesGiveTheSamePlate) {
    auto tidy = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({2, 1}));
    auto untidy = MeshFactory::ExtrudedPlate(
        Outline2D({{-1, -0.5f}, {-1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {1, -0.5f}, {-1, -0.5f}}));
    ASSERT_TRUE(WellFormed(*untidy));
    EXPECT_TRUE(Closed(*untidy));
    EXPECT_EQ(untidy->TriangleCount(), tidy->TriangleCount());
    EXPECT_NEAR(Volume(*untidy), Volume(*tidy), 1e-6f);
}

TEST(MeshFactoryPlateTest, UvsLandInTheMappedPartOfTheSkin) {
    // The outline's own bounds onto a quarter of the texture.
    UvMapping quarter{.uvMin = {0.25f, 0.5f}, .uvMax = {0.5f, 0.75f}};
    auto plate = MeshFactory::ExtrudedPlate(Outline2D::Heart({2, 2}), 0.2f, 0.04f, 2, quarter);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto uv : plate->uvs) {
        lo = glm::min(lo, uv);
        hi = glm::max(hi, uv);
    }
    EXPECT_NEAR(lo.x, 0.25f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hi.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hi.y, 0.75f, 1e-5f);

    // A piece centred on its own pivot that sits at (1, 1) in a toy spanning (-2,-2)..(2,2).
    UvMapping toy{
        .uvMin = {0, 0}, .uvMax = {1, 1}, .worldMin = {-2, -2}, .worldMax = {2, 2}, .worldOffset = {1, 1}};
    auto piece = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({1, 1}), 0.2f, 0.04f, 2, toy);
    for (int i = 0; i < piece->VertexCount(); ++i) {
        glm::vec2 uv = piece->uvs[i];
        EXPECT_GE(uv.x, 0.625f - 1e-6f);
        EXPECT_LE(uv.x, 0.875f + 1e-6f);
        EXPECT_GE(uv.y, 0.625f - 1e-6f);
        EXPECT_LE(uv.y, 0.875f + 1e-6f);
        // Every vertex takes the UV right under it in the toy.
        glm::vec2 expected = (glm::vec2(piece->positions[i]) + glm::vec2(1) + glm::vec2(2)) / 4.0f;
        EXPECT_NEAR(uv.x, expected.x, 1e-5f);
        EXPECT_NEAR(uv.y, expected.y, 1e-5f);
    }
}

TEST(MeshFactoryPlateTest, OutlinesWithoutAreaGiveAnEmptyMeshAndAWarning) {
    struct Case {
        const char* name;
        Outline2D outline;
        float thickness;
    };
    const Case cases[] = {
        {"two points", Outline2D({{0, 0}, {1, 0}}), 0.2f},
        {"a line", Outline2D({{0, 0}, {1, 0}, {2, 0}}), 0.2f},
        {"no thickness", Outline2D::Rectangle({1, 1}), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture cap;
        auto plate = MeshFactory::ExtrudedPlate(c.outline, c.thickness);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->TriangleCount(), 0);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "Plate"));
    }
}

// --- Plates with holes ----------------------------------------------------------------------

using Engine::PlateHole;

// A grid of holes centred on `at`, as bubbles sit on a piece.
std::vector<PlateHole> HoleGrid(int columns, int rows, float pitch, float radius, glm::vec2 at = {0, 0}) {
    std::vector<PlateHole> holes;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            holes.push_back(
                {at + pitch * glm::vec2(x - 0.5f * (columns - 1), y - 0.5f * (rows - 1)), radius});
    return holes;
}

// The demo's piece: a rounded square with a 3 x 3 grid of bubbles.
Outline2D PieceOutline() {
    return Outline2D::RoundedRectangle({2.24f, 2.24f}, 0.38f, 6);
}

float PolygonArea(int segments, float radius) {
    return 0.5f * static_cast<float>(segments) * radius * radius *
           std::sin(2 * kPi / static_cast<float>(segments));
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
        return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Triangles of the mesh that a ray from the camera side along +z through `xy` passes through.
int RayHits(const Mesh& m, glm::vec2 xy) {
    int hits = 0;
    for (int t = 0; t < m.TriangleCount(); ++t)
        if (InTriangle(xy, Corner(m, t, 0), Corner(m, t, 1), Corner(m, t, 2)) && FaceCross(m, t).z != 0)
            ++hits;
    return hits;
}

struct HoledCase {
    const char* name;
    Outline2D outline;
    std::vector<PlateHole> holes;
    float bevel;
    int bevelSegments;
};

std::vector<HoledCase> HoledPlates() {
    return {
        {"one hole in a disc", Outline2D::Circle(1.0f, 32), {{{0.1f, -0.05f}, 0.4f}}, 0.04f, 2},
        {"four holes in a heart", Outline2D::Heart({2.4f, 2.2f}), HoleGrid(2, 2, 0.6f, 0.22f, {0, 0.1f}),
         0.04f, 2},
        {"nine holes in the piece", PieceOutline(), HoleGrid(3, 3, 0.68f, 0.27f), 0.06f, 3},
        {"nine holes, square edges", PieceOutline(), HoleGrid(3, 3, 0.68f, 0.27f), 0.0f, 2},
        {"nine holes, fine bevel", PieceOutline(), HoleGrid(3, 3, 0.68f, 0.27f), 0.06f, 6},
        {"holes in an L",
         Outline2D({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).RoundCorners(0.2f, 3),
         {{{0.5f, 1.5f}, 0.3f, 16}, {{1.5f, 0.5f}, 0.3f, 16}, {{0.5f, 0.5f}, 0.3f, 8}},
         0.04f,
         2},
    };
}

TEST(MeshFactoryHoledPlateTest, IsAClosedOutwardSolidWithABorePerHole) {
    const float thickness = 0.2f;
    for (const auto& c : HoledPlates()) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture cap;
        auto plate = MeshFactory::ExtrudedPlate(c.outline, thickness, c.bevel, c.bevelSegments, {}, c.holes);
        EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 0);
        ASSERT_TRUE(WellFormed(*plate));
        EXPECT_TRUE(Closed(*plate));
        EXPECT_TRUE(WindingMatchesNormals(*plate));

        // Each bore takes its prism out of the plate, the lip a little more around its mouth.
        auto solid = MeshFactory::ExtrudedPlate(c.outline, thickness, c.bevel, c.bevelSegments);
        float bores = 0, lips = 0;
        for (const auto& h : c.holes) {
            bores += PolygonArea(h.segments, h.radius) * thickness;
            float lip = 0.5f * c.bevel;
            lips += 2 * kPi * (h.radius + lip) * lip * lip;
        }
        float v = Volume(*plate);
        EXPECT_LT(v, Volume(*solid) - bores + 1e-5f);
        EXPECT_GT(v, Volume(*solid) - bores - lips);

        // Straight through every hole's middle, and its bounds those of the plate without holes.
        for (const auto& h : c.holes) EXPECT_EQ(RayHits(*plate, h.center), 0) << "hole at " << h.center.x;
        EXPECT_NEAR(glm::distance(plate->GetBounds().Min(), solid->GetBounds().Min()), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(plate->GetBounds().Max(), solid->GetBounds().Max()), 0.0f, 1e-6f);
    }
}

TEST(MeshFactoryHoledPlateTest, FrontFaceIsTheOutlineLessTheHoles) {
    const float half = 0.1f, bevel = 0.06f, lip = 0.5f * bevel;
    const auto holes = HoleGrid(3, 3, 0.68f, 0.27f);
    auto plate = MeshFactory::ExtrudedPlate(PieceOutline(), 2 * half, bevel, 3, {}, holes);
    float area = 0;
    std::vector<int> front;
    for (int t = 0; t < plate->TriangleCount(); ++t) {
        bool onFront = true;
        for (int k = 0; k < 3; ++k) onFront = onFront && std::abs(Corner(*plate, t, k).z + half) < 1e-6f;
        if (!onFront) continue;
        front.push_back(t);
        EXPECT_LT(FaceCross(*plate, t).z, 0) << "front triangle " << t;
        area += 0.5f * glm::length(FaceCross(*plate, t));
    }
    // Exactly: the face inset by the bevel less each hole's mouth (the bore widened by the lip).
    float expected = PieceOutline().Offset(-bevel).Area() - 9 * PolygonArea(24, 0.27f + lip);
    EXPECT_NEAR(area, expected, 1e-4f * expected);
    // Roughly: the outline less round holes, what the bevel and lip shave off aside.
    float rough = PieceOutline().Area() - 9 * kPi * 0.27f * 0.27f;
    EXPECT_NEAR(area, rough, PieceOutline().Perimeter() * bevel + 9 * 2 * kPi * 0.3f * lip);

    // No front triangle covers a hole's centre, and a point of the web between two holes is
    // covered once.
    for (const auto& h : holes) {
        for (int t : front) {
            EXPECT_FALSE(
                InTriangle(h.center, Corner(*plate, t, 0), Corner(*plate, t, 1), Corner(*plate, t, 2)))
                << "front triangle " << t << " covers the hole at " << h.center.x << ", " << h.center.y;
        }
    }
    glm::vec2 web(0.34f, 0.01f);
    int covering = 0;
    for (int t : front)
        covering += InTriangle(web, Corner(*plate, t, 0), Corner(*plate, t, 1), Corner(*plate, t, 2));
    EXPECT_EQ(covering, 1);
}

TEST(MeshFactoryHoledPlateTest, HoleWallsFaceTheAxisAndTheLipRoundsTheFrontRim) {
    const float half = 0.1f, bevel = 0.06f, lip = 0.5f * bevel, radius = 0.27f;
    const PlateHole hole{{0.2f, -0.1f}, radius};
    // Four bevel steps give the lip two: one ring of points halfway round it.
    auto plate = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({2, 2}), 2 * half, bevel, 4, {}, {hole});
    int wall = 0, lipPoints = 0;
    for (int i = 0; i < plate->VertexCount(); ++i) {
        glm::vec3 p = plate->positions[i], n = plate->normals[i];
        glm::vec2 fromAxis = glm::vec2(p) - hole.center;
        float d = glm::length(fromAxis);
        // Not in the hole, or shading like a face (the faces' openings and the lip's mouth).
        if (d > radius + lip + 1e-4f || std::abs(n.z) > 1 - 1e-5f) continue;
        if (d < radius + 1e-5f) {
            // The bore: straight down, facing the axis.
            ++wall;
            EXPECT_NEAR(d, radius, 1e-5f);
            EXPECT_NEAR(n.z, 0.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(glm::vec2(n), fromAxis / d), -1.0f, 1e-5f);
        } else {
            // The lip, between the front face and the bore: towards the camera and the axis.
            ++lipPoints;
            EXPECT_LT(p.z, -half + lip);
            EXPECT_LT(n.z, -0.1f);
            EXPECT_LT(glm::dot(glm::vec2(n), fromAxis / d), -0.1f);
        }
    }
    EXPECT_EQ(wall, 2 * 24) << "the lip's foot and the back edge";
    EXPECT_EQ(lipPoints, 24);
    // The mouth meets the front face flat, so the lip shades into it without a crease.
    int mouth = 0;
    for (int i = 0; i < plate->VertexCount(); ++i) {
        glm::vec3 p = plate->positions[i];
        if (std::abs(p.z + half) < 1e-6f &&
            std::abs(glm::distance(glm::vec2(p), hole.center) - radius - lip) < 1e-5f) {
            ++mouth;
            EXPECT_NEAR(plate->normals[i].z, -1.0f, 1e-5f);
        }
    }
    EXPECT_EQ(mouth, 2 * 24) << "the front face's and the lip's";
}

TEST(MeshFactoryHoledPlateTest, HolesThatDoNotFitAreSkippedWithAWarning) {
    const Outline2D square = Outline2D::Rectangle({2, 2});
    const PlateHole good{{-0.4f, 0.0f}, 0.3f};
    struct Case {
        const char* name;
        PlateHole bad;
        const char* why;
    };
    // The faces end at the bevel (0.04) in from the edge; the mouth is 0.02 wider than the bore.
    const Case cases[] = {
        {"too close to the edge", {{0.6f, 0.0f}, 0.34f}, "edge"},
        {"across the edge", {{0.95f, 0.5f}, 0.2f}, "edge"},
        {"outside the plate", {{3.0f, 0.0f}, 0.2f}, "edge"},
        {"overlapping another hole", {{0.15f, 0.0f}, 0.3f}, "another hole"},
        {"no radius", {{0.5f, 0.5f}, 0.0f}, "size"},
    };
    auto expected = MeshFactory::ExtrudedPlate(square, 0.2f, 0.04f, 2, {}, {good});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture cap;
        auto plate = MeshFactory::ExtrudedPlate(square, 0.2f, 0.04f, 2, {}, {good, c.bad});
        EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 1);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "hole 1"));
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, c.why));
        // The good hole is still cut, and the plate is whole.
        ASSERT_TRUE(WellFormed(*plate));
        EXPECT_TRUE(Closed(*plate));
        EXPECT_EQ(plate->TriangleCount(), expected->TriangleCount());
        EXPECT_NEAR(Volume(*plate), Volume(*expected), 1e-6f);
    }
    // Just clear of the edge is fine.
    Engine::LogCapture cap;
    auto snug = MeshFactory::ExtrudedPlate(square, 0.2f, 0.04f, 2, {}, {{{0.6f, 0.0f}, 0.3f}});
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(RayHits(*snug, {0.6f, 0.0f}), 0);
}

TEST(MeshFactoryHoledPlateTest, TriangleCountStaysModest) {
    // The faces gain each hole's points and two more triangles per slit; each bore is a band
    // for the wall and one for the lip.
    auto plate = MeshFactory::ExtrudedPlate(Outline2D::RoundedRectangle({2.2f, 2.2f}, 0.35f, 4), 0.2f, 0.04f,
                                            2, {}, HoleGrid(3, 3, 0.68f, 0.27f));
    EXPECT_LE(plate->TriangleCount(), 1600);
    auto piece = MeshFactory::ExtrudedPlate(PieceOutline(), 0.2f, 0.06f, 3, {}, HoleGrid(3, 3, 0.68f, 0.27f));
    EXPECT_LE(piece->TriangleCount(), 1800);
}

TEST(MeshFactoryHoledPlateTest, DomeSeatedInAHoleClosesItAndPoppedStaysInside) {
    // A bubble on a holed plate: the dome's base ring is the bore's top ring, the unpopped dome
    // covers the hole and the popped one hangs inside the bore without reaching the back.
    const float thickness = 0.2f, half = 0.5f * thickness, radius = 0.27f, bevel = 0.06f;
    const PlateHole hole{{0.3f, 0.2f}, radius, 24};
    auto plate = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({2, 2}), thickness, bevel, 3, {}, {hole});
    const float seat = MeshFactory::HoleSeatDepth(thickness, bevel, 3, radius);
    EXPECT_NEAR(seat, 0.5f * bevel, 1e-6f);
    EXPECT_EQ(MeshFactory::HoleSeatDepth(thickness, 0.0f, 3, radius), 0.0f);
    const float height = MeshFactory::MaxPoppedDomeHeight(thickness, seat);
    EXPECT_GE(height, 0.16f) << "deep enough for the demo's bubbles";
    auto dome = MeshFactory::Dome(radius, height, hole.segments, 5, 0.0f);
    ASSERT_TRUE(WellFormed(*dome));
    const glm::vec3 pivot(hole.center, -half + seat);

    // The bore's top: where the lip's quarter round ends and the straight wall begins.
    std::vector<glm::vec3> boreTop;
    for (auto p : plate->positions)
        if (std::abs(p.z - pivot.z) < 1e-6f &&
            std::abs(glm::distance(glm::vec2(p), hole.center) - radius) < 1e-5f)
            boreTop.push_back(p);
    ASSERT_FALSE(boreTop.empty());
    int onBore = 0;
    for (auto p : dome->positions) {
        glm::vec3 unpopped = pivot + p, popped = pivot + glm::vec3(p.x, p.y, -p.z);
        if (std::abs(p.z) < 1e-6f) {
            bool matched = false;
            for (auto b : boreTop) matched = matched || glm::distance(b, unpopped) < 1e-5f;
            onBore += matched;
        } else {
            // Clear of the bore's facets (they lie nearer the axis than its points).
            EXPECT_LE(glm::length(glm::vec2(p)), radius * std::cos(kPi / 24) + 1e-5f);
        }
        // Popped: from the bore's top to short of the back face.
        EXPECT_GE(popped.z, pivot.z - 1e-6f);
        EXPECT_LT(popped.z, half);
    }
    EXPECT_EQ(onBore, 24) << "every point of the dome's base ring is a point of the bore";
    // Unpopped, it rises out of the front face and covers the hole.
    EXPECT_LT(dome->GetBounds().Min().z + pivot.z, -half);
    EXPECT_GT(RayHits(*dome, {0, 0}), 0);
}

TEST(MeshFactoryHoledPlateTest, BackLipMakesThePlateTheSameFromBothFaces) {
    // A toy popped from both sides: each hole's back rim is the front lip mirrored, so the whole
    // plate is its own mirror image through the middle plane, vertex for vertex.
    const float thickness = 0.2f, bevel = 0.06f, lip = 0.5f * bevel;
    for (int bevelSegments : {1, 3, 6}) {
        SCOPED_TRACE(bevelSegments);
        std::vector<PlateHole> holes = HoleGrid(3, 3, 0.68f, 0.27f);
        const auto oneSided =
            MeshFactory::ExtrudedPlate(PieceOutline(), thickness, bevel, bevelSegments, {}, holes);
        for (auto& h : holes) h.backLip = true;
        Engine::LogCapture cap;
        auto plate = MeshFactory::ExtrudedPlate(PieceOutline(), thickness, bevel, bevelSegments, {}, holes);
        EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 0);
        ASSERT_TRUE(WellFormed(*plate));
        EXPECT_TRUE(Closed(*plate));
        EXPECT_TRUE(WindingMatchesNormals(*plate));

        using Key = std::tuple<long, long, long, long, long, long>;
        auto key = [](glm::vec3 p, glm::vec3 n) {
            return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f),
                       std::lround(n.x * 1e3f), std::lround(n.y * 1e3f), std::lround(n.z * 1e3f)};
        };
        std::map<Key, int> seen, mirrored;
        for (int i = 0; i < plate->VertexCount(); ++i) {
            glm::vec3 p = plate->positions[i], n = plate->normals[i];
            ++seen[key(p, n)];
            ++mirrored[key({p.x, p.y, -p.z}, {n.x, n.y, -n.z})];
        }
        EXPECT_EQ(seen, mirrored);

        // The back opens at the mouth, as the front does: each hole takes a second lip's worth.
        float lips = 0;
        for (const auto& h : holes) lips += 2 * kPi * (h.radius + lip) * lip * lip;
        EXPECT_LT(Volume(*plate), Volume(*oneSided));
        EXPECT_GT(Volume(*plate), Volume(*oneSided) - lips);
        for (const auto& h : holes) EXPECT_EQ(RayHits(*plate, h.center), 0);
    }
    // With square edges there is no lip to mirror.
    std::vector<PlateHole> holes = HoleGrid(3, 3, 0.68f, 0.27f);
    const auto square = MeshFactory::ExtrudedPlate(PieceOutline(), thickness, 0.0f, 3, {}, holes);
    for (auto& h : holes) h.backLip = true;
    const auto squareBack = MeshFactory::ExtrudedPlate(PieceOutline(), thickness, 0.0f, 3, {}, holes);
    EXPECT_EQ(squareBack->positions, square->positions);
    EXPECT_EQ(squareBack->indices, square->indices);
}

TEST(MeshFactoryHoledPlateTest, StemmedDomeOnTheMiddlePlaneStandsOutOfEitherFace) {
    // A bubble of a plate seen from both sides: pivot on the middle plane, a stem up to the bore's
    // top edge, then the cap. The stem's rings are the bore's points, so no gap shows past it from
    // either face, and popped it is the unpopped dome mirrored out of the back.
    const float thickness = 0.2f, half = 0.5f * thickness, radius = 0.27f, bevel = 0.06f, height = 0.14f;
    const PlateHole hole{{0.3f, 0.2f}, radius, 24, true};
    auto plate = MeshFactory::ExtrudedPlate(Outline2D::Rectangle({2, 2}), thickness, bevel, 3, {}, {hole});
    const float seat = MeshFactory::HoleSeatDepth(thickness, bevel, 3, radius), stem = half - seat;
    auto dome = MeshFactory::Dome(radius, height, hole.segments, 5, 0.0f, stem);
    ASSERT_TRUE(WellFormed(*dome));
    EXPECT_TRUE(WindingMatchesNormals(*dome));
    EXPECT_NEAR(dome->GetBounds().Min().z, -(stem + height), 1e-6f);
    EXPECT_NEAR(dome->GetBounds().Max().z, 0.0f, 1e-6f);
    for (int t = 0; t < dome->TriangleCount(); ++t) {
        EXPECT_GT(glm::dot(FaceCross(*dome, t), Centroid(*dome, t)), 0) << "triangle " << t << " faces in";
    }

    // The bore's points, seen down its axis; its top ring where the lip ends.
    std::vector<glm::vec3> boreTop;
    std::vector<glm::vec2> boreXy;
    for (auto p : plate->positions) {
        if (std::abs(glm::distance(glm::vec2(p), hole.center) - radius) > 1e-5f) continue;
        boreXy.push_back(glm::vec2(p));
        if (std::abs(p.z + half - seat) < 1e-6f) boreTop.push_back(p);
    }
    ASSERT_EQ(boreTop.size(), 24u);
    auto onBore = [&](glm::vec2 xy) {
        for (auto b : boreXy)
            if (glm::distance(b, xy) < 1e-5f) return true;
        return false;
    };
    int base = 0, foot = 0;
    for (int i = 0; i < dome->VertexCount(); ++i) {
        glm::vec3 p = dome->positions[i];
        glm::vec2 at = glm::vec2(p) + hole.center;
        if (p.z < -stem - 1e-6f) {
            EXPECT_LE(glm::length(glm::vec2(p)), radius * std::cos(kPi / 24) + 1e-5f)
                << "cap clear of the bore";
            continue;
        }
        // The stem: a wall on the bore, shading as one.
        EXPECT_TRUE(onBore(at)) << "vertex " << i;
        EXPECT_NEAR(dome->normals[i].z, 0.0f, 1e-6f);
        base += std::abs(p.z) < 1e-6f;
        if (std::abs(p.z + stem) < 1e-6f) {
            ++foot;
            bool matched = false;
            for (auto b : boreTop) matched = matched || glm::distance(b, glm::vec3(at, p.z)) < 1e-5f;
            EXPECT_TRUE(matched) << "the cap's foot is the bore's top ring, vertex " << i;
        }
    }
    EXPECT_EQ(base, 24);
    EXPECT_EQ(foot, 24);
    // Unpopped the apex stands out of the front face by the cap less the seat; popped, as far out
    // of the back.
    EXPECT_NEAR(-half - dome->GetBounds().Min().z, height - seat, 1e-6f);
    EXPECT_GT(height - seat, 0.1f);
    EXPECT_GT(RayHits(*dome, {0, 0}), 0);
}

// --- Domes ---------------------------------------------------------------------------------

TEST(MeshFactoryDomeTest, PivotSitsOnTheBaseAndTheApexFacesTheCamera) {
    const float radius = 0.3f, height = 0.15f;
    struct Case {
        const char* name;
        float skirtFraction, backZ;
    };
    const Case cases[] = {{"with skirt", 0.25f, 0.25f * height}, {"without skirt", 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dome = MeshFactory::Dome(radius, height, 20, 4, c.skirtFraction);
        ASSERT_TRUE(WellFormed(*dome));
        EXPECT_TRUE(WindingMatchesNormals(*dome));
        EXPECT_LE(dome->TriangleCount(), 200);
        const auto& b = dome->GetBounds();
        EXPECT_NEAR(b.Min().z, -height, 1e-6f);
        EXPECT_NEAR(b.Max().z, c.backZ, 1e-6f);
        EXPECT_NEAR(b.Max().x, radius, 1e-6f);
        EXPECT_NEAR(b.Min().y, -radius, 1e-6f);
        // Convex around its pivot: every face looks away from it.
        for (int t = 0; t < dome->TriangleCount(); ++t) {
            EXPECT_GT(glm::dot(FaceCross(*dome, t), Centroid(*dome, t)), 0) << "triangle " << t;
        }
    }
}

TEST(MeshFactoryDomeTest, NormalsAndUvs) {
    const float radius = 0.3f, height = 0.15f;
    auto dome = MeshFactory::Dome(radius, height, 16, 3);
    for (int i = 0; i < dome->VertexCount(); ++i) {
        glm::vec3 p = dome->positions[i], n = dome->normals[i];
        if (p.z <= -height + 1e-6f) {
            EXPECT_NEAR(n.z, -1.0f, 1e-6f) << "apex";
        }
        // The base and the skirt shade as a vertical wall, so the two meet without a crease.
        if (p.z >= -1e-6f) {
            EXPECT_NEAR(n.z, 0.0f, 1e-6f) << "base or skirt, vertex " << i;
        }
        // UVs are the footprint: a disc in the unit square.
        glm::vec2 uv = dome->uvs[i];
        EXPECT_NEAR(uv.x, 0.5f + 0.5f * p.x / radius, 1e-6f);
        EXPECT_NEAR(uv.y, 0.5f + 0.5f * p.y / radius, 1e-6f);
        EXPECT_LE(glm::length(uv - glm::vec2(0.5f)), 0.5f + 1e-6f);
    }
}

TEST(MeshFactoryDomeTest, PoppedDomeStillMeetsThePlate) {
    // Popping mirrors z; the skirt then rises in front of the plate around the pressed-in bowl,
    // closing the ring where a flat-based bowl would leave the plate's hole edge bare.
    const float radius = 0.3f, height = 0.15f;
    auto dome = MeshFactory::Dome(radius, height, 20, 4, 0.25f);
    float frontMost = 0;
    int onRim = 0;
    for (auto p : dome->positions) {
        frontMost = std::min(frontMost, -p.z);  // mirrored
        if (std::abs(glm::length(glm::vec2(p)) - radius) < 1e-6f && p.z >= 0) ++onRim;
    }
    EXPECT_NEAR(frontMost, -0.25f * height, 1e-6f);
    EXPECT_EQ(onRim, 2 * 20) << "base ring and skirt ring, both on the radius";
}

TEST(MeshFactoryDomeTest, BadSizesGiveAnEmptyMeshAndAWarning) {
    Engine::LogCapture cap;
    EXPECT_EQ(MeshFactory::Dome(0.0f, 0.1f)->TriangleCount(), 0);
    EXPECT_EQ(MeshFactory::Dome(0.3f, -0.1f)->TriangleCount(), 0);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 2);
}

// --- Zones and the table ---------------------------------------------------------------------

TEST(MeshFactoryZoneTest, CellIsABandAroundTheOutlineFacingTheCamera) {
    const float width = 0.1f;
    for (const auto& shape : PlateShapes()) {
        SCOPED_TRACE(shape.name);
        auto cell = MeshFactory::ZoneCell(shape.outline, width);
        ASSERT_TRUE(WellFormed(*cell));
        EXPECT_TRUE(WindingMatchesNormals(*cell));
        for (int t = 0; t < cell->TriangleCount(); ++t)
            EXPECT_LT(FaceCross(*cell, t).z, 0) << "triangle " << t;
        EXPECT_NEAR(cell->GetBounds().Size().z, 0.0f, 1e-7f);
        for (auto uv : cell->uvs) {
            EXPECT_TRUE(uv.y == 0.0f || uv.y == 1.0f);
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
        }
        EXPECT_EQ(cell->uvs.back().x, 1.0f) << "u closes the loop at 1";
    }
    // On a square the band is exactly the grown square less the shrunk one.
    auto square = MeshFactory::ZoneCell(Outline2D::Rectangle({2, 2}), width);
    float area = 0;
    for (int t = 0; t < square->TriangleCount(); ++t) area += 0.5f * glm::length(FaceCross(*square, t));
    EXPECT_NEAR(area, 2.1f * 2.1f - 1.9f * 1.9f, 1e-5f);
    // A glow grows the band outwards only.
    auto glowing = MeshFactory::ZoneCell(Outline2D::Rectangle({2, 2}), width, 0.2f);
    area = 0;
    for (int t = 0; t < glowing->TriangleCount(); ++t) area += 0.5f * glm::length(FaceCross(*glowing, t));
    EXPECT_NEAR(area, 2.5f * 2.5f - 1.9f * 1.9f, 1e-5f);
}

TEST(MeshFactoryZoneTest, FillCoversTheOutlineFacingTheCamera) {
    for (const auto& shape : PlateShapes()) {
        SCOPED_TRACE(shape.name);
        auto fill = MeshFactory::ZoneFill(shape.outline);
        ASSERT_TRUE(WellFormed(*fill));
        float area = 0;
        for (int t = 0; t < fill->TriangleCount(); ++t) {
            glm::vec3 c = FaceCross(*fill, t);
            EXPECT_LT(c.z, 0) << "triangle " << t;
            area += 0.5f * glm::length(c);
        }
        EXPECT_NEAR(area, shape.outline.Area(), 1e-4f * shape.outline.Area());
        for (auto uv : fill->uvs) {
            EXPECT_GE(uv.x, -1e-6f);
            EXPECT_LE(uv.x, 1 + 1e-6f);
            EXPECT_GE(uv.y, -1e-6f);
            EXPECT_LE(uv.y, 1 + 1e-6f);
        }
    }
}

TEST(MeshFactoryZoneTest, BadInputGivesAnEmptyMeshAndAWarning) {
    Engine::LogCapture cap;
    EXPECT_EQ(MeshFactory::ZoneCell(Outline2D::Rectangle({1, 1}), 0.0f)->TriangleCount(), 0);
    EXPECT_EQ(MeshFactory::ZoneCell(Outline2D::Rectangle({1, 1}), 0.1f, -0.1f)->TriangleCount(), 0);
    EXPECT_EQ(MeshFactory::ZoneFill(Outline2D({{0, 0}, {1, 1}}))->TriangleCount(), 0);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 3);
}

TEST(MeshFactoryPlaneTest, GridFacingTheCameraWithUnitUvs) {
    auto plane = MeshFactory::Plane({4, 6}, {2, 3});
    ASSERT_TRUE(WellFormed(*plane));
    EXPECT_EQ(plane->VertexCount(), 3 * 4);
    EXPECT_EQ(plane->TriangleCount(), 2 * 2 * 3);
    EXPECT_TRUE(WindingMatchesNormals(*plane));
    float area = 0;
    for (int t = 0; t < plane->TriangleCount(); ++t) {
        glm::vec3 c = FaceCross(*plane, t);
        EXPECT_LT(c.z, 0);
        area += 0.5f * glm::length(c);
    }
    EXPECT_NEAR(area, 24.0f, 1e-5f);
    const auto& b = plane->GetBounds();
    EXPECT_NEAR(b.Min().x, -2.0f, 1e-6f);
    EXPECT_NEAR(b.Max().y, 3.0f, 1e-6f);
    for (int i = 0; i < plane->VertexCount(); ++i) {
        glm::vec2 expected = glm::vec2(plane->positions[i]) / glm::vec2(4, 6) + 0.5f;
        EXPECT_NEAR(plane->uvs[i].x, expected.x, 1e-6f);
        EXPECT_NEAR(plane->uvs[i].y, expected.y, 1e-6f);
    }
}

TEST(MeshFactoryPrimitiveTest, BoxAndSphereAreClosedAndOutward) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 size;
        float volume, tolerance;
    };
    const float r = 0.5f;
    const Case cases[] = {
        {"box", MeshFactory::Box({1, 2, 3}), {1, 2, 3}, 6.0f, 1e-5f},
        {"sphere", MeshFactory::Sphere(r, 24), {1, 1, 1}, 4.0f / 3.0f * kPi * r * r * r, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WellFormed(*c.mesh));
        EXPECT_TRUE(Closed(*c.mesh));
        EXPECT_TRUE(WindingMatchesNormals(*c.mesh));
        for (int t = 0; t < c.mesh->TriangleCount(); ++t) {
            EXPECT_GT(glm::dot(FaceCross(*c.mesh, t), Centroid(*c.mesh, t)), 0) << "triangle " << t;
        }
        EXPECT_NEAR(Volume(*c.mesh), c.volume, c.tolerance * c.volume);
        EXPECT_NEAR(c.mesh->GetBounds().Size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(c.mesh->GetBounds().Size().y, c.size.y, 1e-5f);
        EXPECT_NEAR(c.mesh->GetBounds().Size().z, c.size.z, 1e-5f);
        for (auto uv : c.mesh->uvs) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }
    }
}

}  // namespace
