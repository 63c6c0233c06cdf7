#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

// Signed distance functions in the plane, for drawing UI sprites that stay crisp at any size.
// A shape gives, for a point, its distance to the shape's edge: negative inside, positive
// outside, zero on the edge. Units are whatever the caller works in (the canvas uses pixels),
// y up, angles in radians counter-clockwise from +x.
//
// The primitives are exact distances. The boolean operations are exact on the edge and inside
// a bound elsewhere, which is all antialiasing needs (it only looks within a pixel of the edge).
namespace Engine::Sdf {

using Shape = std::function<float(glm::vec2)>;

// Per-corner radii for RoundedBox, counter-clockwise from the bottom left.
struct CornerRadii {
    float bottomLeft = 0.0f;
    float bottomRight = 0.0f;
    float topRight = 0.0f;
    float topLeft = 0.0f;
};

Shape Circle(glm::vec2 center, float radius);
// Exact on the edge; inside and outside the value is scaled by the shorter radius, close
// enough for the pixel or two that antialiasing and soft edges look at.
Shape Ellipse(glm::vec2 center, glm::vec2 radii);
// Radii are clamped to the box's half size, so an over-large radius gives a pill.
Shape RoundedBox(glm::vec2 center, glm::vec2 halfSize, float radius);
Shape RoundedBox(glm::vec2 center, glm::vec2 halfSize, CornerRadii radii);
// A capsule around the segment a-b; radius 0 gives the plain distance to the segment (no inside).
Shape Segment(glm::vec2 a, glm::vec2 b, float radius = 0.0f);
// A stroke of round-capped segments through the points, as one shape (no overlap seams).
Shape Polyline(std::vector<glm::vec2> points, float radius);
// A closed polygon, either winding; self-touching outlines follow the even-odd rule.
Shape Polygon(std::vector<glm::vec2> vertices);
// `points` tips on outerRadius alternating with notches on innerRadius, the first tip turned
// `rotation` from straight up.
Shape Star(glm::vec2 center, int points, float outerRadius, float innerRadius, float rotation = 0.0f);
// Two round lobes over a point, centred on `center` with the given height (width is ~1.09x).
Shape Heart(glm::vec2 center, float height);
// A round-capped stroke along a circle from startAngle through `sweep` (either sign).
Shape Arc(glm::vec2 center, float radius, float thickness, float startAngle, float sweep);
Shape Ring(glm::vec2 center, float radius, float thickness);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
// `from` with `cut` taken out.
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// Union with a fillet of about `k` where the shapes meet (k <= 0 is a plain union).
Shape SmoothUnion(Shape a, Shape b, float k);

Shape Translate(Shape shape, glm::vec2 offset);
Shape Rotate(Shape shape, float angle, glm::vec2 pivot = {0.0f, 0.0f});
// Uniform scale about the pivot; distances scale with it.
Shape Scale(Shape shape, float factor, glm::vec2 pivot = {0.0f, 0.0f});
// `count` copies of the shape turned evenly about `center`; the shape is the copy that sits
// straight up from the centre (within half a step either side), as a gear tooth or a petal.
// Costs one evaluation of the shape, not `count`.
Shape Repeat(Shape shape, int count, glm::vec2 center);
// Grows the shape by `amount` (negative shrinks); growing a sharp shape rounds its corners.
Shape Inflate(Shape shape, float amount);
// A band of the given thickness centred on the shape's edge.
Shape Shell(Shape shape, float thickness);

}  // namespace Engine::Sdf
