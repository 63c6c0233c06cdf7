#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// Axis-aligned rectangle in the x-y plane.
struct Bounds2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Empty() const { return !(max.x > min.x && max.y > min.y); }
};

// A closed polygon in the x-y plane, counter-clockwise (positive signed area) by convention; the
// last point connects back to the first. The shape makers below all produce counter-clockwise
// outlines; anything built by hand can be fixed with Normalized().
class Outline2D {
public:
    Outline2D() = default;
    explicit Outline2D(std::vector<glm::vec2> points) : m_points(std::move(points)) {}

    // Shapes, centred on `center`. Counts are clamped to the fewest that make a closed shape.
    static Outline2D Rectangle(glm::vec2 size, glm::vec2 center = {0, 0});
    // The radius is clamped to half the shorter side; 0 gives a plain rectangle.
    static Outline2D RoundedRectangle(glm::vec2 size, float radius, int cornerSegments = 4,
                                      glm::vec2 center = {0, 0});
    // First vertex on +x.
    static Outline2D Circle(float radius, int segments = 32, glm::vec2 center = {0, 0});
    // First vertex straight up (+y), turned by `rotation` radians counter-clockwise.
    static Outline2D RegularPolygon(int sides, float radius, float rotation = 0, glm::vec2 center = {0, 0});
    // `points` tips on outerRadius, alternating with notches on innerRadius; first tip up (+y).
    static Outline2D Star(int points, float outerRadius, float innerRadius, float rotation = 0,
                          glm::vec2 center = {0, 0});
    // A heart whose bounds are exactly `size`, centred on `center`: two round lobes with a notch
    // between them at the top, straight flanks down to the tip; about `segments` points.
    static Outline2D Heart(glm::vec2 size, int segments = 32, glm::vec2 center = {0, 0});

    const std::vector<glm::vec2>& Points() const { return m_points; }
    std::size_t Size() const { return m_points.size(); }
    bool Empty() const { return m_points.empty(); }
    const glm::vec2& operator[](std::size_t i) const { return m_points[i]; }

    // Positive for counter-clockwise outlines.
    float SignedArea() const;
    float Area() const;
    float Perimeter() const;
    Bounds2D Bounds() const;
    // Even-odd rule; points exactly on an edge may fall either way.
    bool Contains(glm::vec2 point) const;
    // No two edges cross or touch (repeated points count as one). O(n^2): for checking built
    // shapes, not per frame.
    bool IsSimple() const;

    // Without repeated consecutive points (nor a closing copy of the first one), counter-clockwise.
    Outline2D Normalized() const;
    Outline2D Reversed() const;
    Outline2D Translated(glm::vec2 by) const;
    Outline2D Scaled(glm::vec2 by) const;

    // Replaces every corner with a circular arc tangent to both of its edges, whether the corner
    // is convex or concave, in `segments` edges per quarter turn (a square corner gets `segments`,
    // a sharper one more). The radius shrinks at a corner whose edges are too short for it (each
    // corner may use up to half of an edge). Corners turning less than one step, such as the
    // points of an arc, stay as they are, so rounding a curved shape does not multiply its points.
    Outline2D RoundCorners(float radius, int segments = 4) const;

    // Moves every edge outwards by `distance` (inwards when negative), keeping the point count, with
    // mitred corners (the miters of growing spikes capped at 4 x distance). Where a feature is
    // smaller than the distance (a fillet tighter than an inset), its points collapse onto one,
    // so the result repeats points rather than folding over. Exact for convex shapes; for
    // concave ones good while the distance is small next to the shape as a whole.
    Outline2D Offset(float distance) const;

    // Ear clipping: index triples into Points(), each triangle counter-clockwise in x-y whatever
    // the outline's orientation. Handles concave outlines and collinear or repeated points;
    // points on straight runs are corners of triangles too, so every outline point is a vertex of
    // the mesh (no T-junctions). A simple polygon of n distinct points gives n - 2 triangles.
    // Empty for fewer than three points.
    std::vector<std::uint32_t> Triangulate() const;
    // The same for the region inside this outline and outside every hole: indices into Points()
    // followed by each hole's points in turn (holes of fewer than three points count for none).
    // Each hole is joined to the outer boundary by a slit to a vertex it can see, then the whole
    // is ear-clipped, so triangles have only outline and hole points as corners. Holes may wind
    // either way but must lie inside the outline and apart from each other, which is not checked
    // here. n distinct points in all and h holes give n + 2h - 2 triangles.
    std::vector<std::uint32_t> Triangulate(const std::vector<Outline2D>& holes) const;

private:
    std::vector<glm::vec2> m_points;
};

}  // namespace Engine
